// Files that a person keeps and may replace by anything: the settings, the company address, the
// language texts, the engine configuration, the report pictures. Only a regular file is read, and
// never past a cap that no real one reaches, so that a FIFO, a device or a runaway file can
// neither stop the program nor fill its memory.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Caps, in bytes, well above any real file of each kind.
// The engine configuration: a few sections of a few lines; a real one holds under 2 KB.
constexpr qint64 MaxEngineConfigBytes = 1024 * 1024;
// "languages.tsv": every row of the table in three languages is some 150 KB.
constexpr qint64 MaxLanguageFileBytes = 8 * 1024 * 1024;
// A report picture: the largest, at 720 dpi, is under 2 MB.
constexpr qint64 MaxReportPictureBytes = 64 * 1024 * 1024;
// A file of ports/ naming the device of a COMn: port.
constexpr qint64 MaxPortLinkBytes = 4096;

// The kinds of file that are not read as a user's file.
enum class NonRegularFile { Fifo, Device, Folder, Socket, Other };

// What reading a user's file gave: its bytes, or why it could not be read.
struct UserFileRead {
    QByteArray bytes;
    // Empty when the file was read; else the reason in English words ("it is a FIFO, not a
    // regular file", "it holds more than 1048576 bytes, more than any such file", the system's
    // text).
    QString error;
    // The reason, for wording it in another language: the kind of file that is not regular, or
    // the cap it passed, or neither (the system's text, in error).
    std::optional<NonRegularFile> notRegular;
    qint64 passedCap = 0;
    bool ok() const { return error.isEmpty(); }
};

// Reads the regular file at path whole, at most maxBytes. Opening never waits (a FIFO is refused,
// not waited for a writer), a device or folder is refused, and a file longer than maxBytes is
// refused unless firstBytesOnly is set, which reads its first maxBytes bytes and ignores the
// rest.
UserFileRead ReadUserFile(const QString &path, qint64 maxBytes, bool firstBytesOnly = false);

// The kind of a file that is not regular, as the user would call it ("a FIFO", "a device", "a
// folder"); empty for a regular file or one that does not exist.
QString NonRegularKind(const QString &path);

// At most maxChars characters of a text from a file or the lane, for quoting in a message: control
// characters escaped (EscapeControls), and a longer text cut, with "…" and its length in
// characters after it.
QString QuotedPiece(const QString &text, int maxChars = 40);
