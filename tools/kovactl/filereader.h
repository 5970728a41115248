// Reading a file of lane bytes a block at a time, so that memory stays the same whatever the
// file's size; a pipe (a FIFO, standard input) is read as a stream, its bytes handed on as they
// arrive.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

class ChunkedFileReader {
public:
    static constexpr qsizetype BlockSize = 64 * 1024;

    // Opens the file; a file that cannot be opened throws "<path>: <reason>".
    explicit ChunkedFileReader(const QString &path);

    // At least min(want, BlockSize) bytes ahead of the reading position, fewer only where the
    // file ends. Valid until the next call. A read error throws "<path>: <reason>".
    const char *ahead(qsizetype want, qsizetype &available);
    // Moves the reading position on by count bytes (at most the bytes ahead).
    void skip(qsizetype count);
    // No byte ahead, and the file has ended.
    bool atEnd();
    // Bytes read from the file so far.
    qint64 bytesRead() const { return m_bytesRead; }

private:
    void fill(qsizetype want);
    // Reads at most size bytes: from a pipe those that have arrived; -1 on an error.
    qint64 readSome(char *data, qint64 size);
    [[noreturn]] void fail() const;

    QString m_path;
    QFile m_file;
    QString m_readError; // of a read past QFile, from a pipe
    QByteArray m_block;
    qsizetype m_position = 0; // first unread byte of m_block
    qint64 m_bytesRead = 0;
    bool m_ended = false;
};
