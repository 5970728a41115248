// Reading a language file: every line checked before any row is replaced.
#include "settings/languagefile.h"

#include "base/error.h"
#include "base/userfile.h"
#include "settings/say.h"

#include <QByteArrayView>
#include <QDir>
#include <QStringDecoder>
#include <set>

const char *const LanguageFileName = "languages.tsv";

namespace {

constexpr int CellCount = 4; // row name, German, English, third language

// What follows a fault, as the reader of the message needs to know it.
Said Consequence(LanguageFileUse use) {
    return Say(use == LanguageFileUse::StationFile ? txtBuiltinTableStays : txtCommandNotRun);
}

[[noreturn]] void Fail(const QString &path, int line, const Said &what, LanguageFileUse use) {
    throw KovaError(
        Say(txtLanguageFileFault, QDir::toNativeSeparators(path), line, what, Consequence(use)));
}

} // namespace

LanguageTable ReadLanguageFile(const QString &path, const LanguageTable &base,
                               LanguageFileUse use) {
    const UserFileRead read = ReadUserFile(path, MaxLanguageFileBytes);
    if (!read.ok())
        throw KovaError(Say(txtLanguageFileUnread, QDir::toNativeSeparators(path),
                            UserFileReason(read), Consequence(use)));
    QByteArrayView bytes(read.bytes);
    if (bytes.startsWith("\xEF\xBB\xBF")) // the mark some editors put before UTF-8 text
        bytes = bytes.sliced(3);

    LanguageTable table = base;
    std::set<int> named;
    bool headerSeen = false;
    // Line by line without a list of all lines: a file of nothing but line breaks costs no
    // more than its bytes.
    int lineNumber = 0;
    for (qsizetype start = 0; start < bytes.size() || lineNumber == 0;) {
        ++lineNumber;
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArrayView raw = bytes.sliced(start, end - start);
        start = end + 1;
        if (raw.endsWith('\r')) // written on Windows
            raw.chop(1);
        if (raw.isEmpty())
            continue;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(raw);
        if (decoder.hasError())
            Fail(path, lineNumber, Say(txtLineNotUtf8), use);
        const QStringList cells = text.split(QLatin1Char('\t'));
        if (cells.size() != CellCount)
            Fail(path, lineNumber, Say(txtLanguageFileCells, cells.size(), CellCount), use);
        const std::optional<LangRow> row = LangRowByName(cells[0]);
        if (!headerSeen) {
            headerSeen = true;
            if (row)
                Fail(path, lineNumber, Say(txtLanguageFileNoHeader, cells[0]), use);
            continue;
        }
        if (!row)
            Fail(path, lineNumber, Say(txtLanguageFileUnknownRow, QuotedPiece(cells[0])), use);
        if (!named.insert(*row).second)
            Fail(path, lineNumber, Say(txtLanguageFileRowTwice, cells[0]), use);
        for (int column = 1; column <= 3; ++column)
            table.setText(*row, column, cells[column]);
    }
    if (!headerSeen)
        Fail(path, 1, Say(txtLanguageFileEmpty), use);
    return table;
}
