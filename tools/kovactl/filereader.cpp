#include "filereader.h"

#include "base/error.h"

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

ChunkedFileReader::ChunkedFileReader(const QString &path) : m_path(path), m_file(path) {
    // Unbuffered: a pipe's bytes are read by the reader itself, as they come.
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        fail();
    m_block.reserve(BlockSize);
}

void ChunkedFileReader::fail() const {
    throw KovaError(QStringLiteral("%1: %2").arg(
        m_path, m_readError.isEmpty() ? m_file.errorString() : m_readError));
}

qint64 ChunkedFileReader::readSome(char *data, qint64 size) {
#ifdef Q_OS_UNIX
    // From a pipe, what has arrived, without waiting for the whole block.
    if (m_file.isSequential()) {
        for (;;) {
            const ssize_t got = ::read(m_file.handle(), data, size_t(size));
            if (got >= 0 || errno != EINTR) {
                if (got < 0)
                    m_readError = QString::fromLocal8Bit(std::strerror(errno));
                return got;
            }
        }
    }
#endif
    return m_file.read(data, size);
}

void ChunkedFileReader::fill(qsizetype want) {
    want = std::min(want, BlockSize);
    if (m_block.size() - m_position >= want || m_ended)
        return;
    m_block.remove(0, m_position);
    m_position = 0;
    while (m_block.size() < want && !m_ended) {
        const qsizetype have = m_block.size();
        m_block.resize(BlockSize);
        const qint64 got = readSome(m_block.data() + have, BlockSize - have);
        m_block.resize(have + std::max<qint64>(got, 0));
        if (got < 0)
            fail();
        m_bytesRead += got;
        m_ended = got == 0;
        // A pipe hands on what has arrived: the bytes are handled as they come, as from a port.
        if (m_file.isSequential())
            break;
    }
}

const char *ChunkedFileReader::ahead(qsizetype want, qsizetype &available) {
    fill(want);
    available = m_block.size() - m_position;
    return m_block.constData() + m_position;
}

void ChunkedFileReader::skip(qsizetype count) {
    m_position += std::clamp<qsizetype>(count, 0, m_block.size() - m_position);
}

bool ChunkedFileReader::atEnd() {
    fill(1);
    return m_position >= m_block.size();
}
