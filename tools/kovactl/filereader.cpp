#include "filereader.h"

#include "base/error.h"

#include <algorithm>

ChunkedFileReader::ChunkedFileReader(const QString &path) : m_path(path), m_file(path) {
    if (!m_file.open(QIODevice::ReadOnly))
        fail();
    m_block.reserve(BlockSize);
}

void ChunkedFileReader::fail() const {
    throw KovaError(QStringLiteral("%1: %2").arg(m_path, m_file.errorString()));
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
        const qint64 got = m_file.read(m_block.data() + have, BlockSize - have);
        m_block.resize(have + std::max<qint64>(got, 0));
        if (got < 0)
            fail();
        m_bytesRead += got;
        m_ended = got == 0;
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
