// Reading a language file: every line checked before any row is replaced.
#include "settings/languagefile.h"

#include "base/error.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <set>

const char *const LanguageFileName = "languages.tsv";

namespace {

constexpr int CellCount = 4; // row name, German, English, third language

[[noreturn]] void Fail(const QString &path, int line, const QString &what) {
    throw KovaError(QStringLiteral("%1, line %2: %3 The built-in language table stays in use.")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(line)
                        .arg(what));
}

QString CellCountText(int cells) {
    return QStringLiteral("%1 cells separated by tabs instead of %2 (row name, German, English, "
                          "third language).")
        .arg(cells)
        .arg(CellCount);
}

} // namespace

LanguageTable ReadLanguageFile(const QString &path, const LanguageTable &base) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KovaError(QStringLiteral("%1: %2 The built-in language table stays in use.")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw KovaError(QStringLiteral("%1: %2 The built-in language table stays in use.")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
    if (bytes.startsWith("\xEF\xBB\xBF")) // the mark some editors put before UTF-8 text
        bytes.remove(0, 3);

    LanguageTable table = base;
    std::set<int> named;
    bool headerSeen = false;
    const QList<QByteArray> lines = bytes.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        QByteArray raw = lines[i];
        if (raw.endsWith('\r')) // written on Windows
            raw.chop(1);
        if (raw.isEmpty())
            continue;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(raw);
        if (decoder.hasError())
            Fail(path, lineNumber, QStringLiteral("The line is not UTF-8 text."));
        const QStringList cells = text.split(QLatin1Char('\t'));
        if (cells.size() != CellCount)
            Fail(path, lineNumber, CellCountText(int(cells.size())));
        const std::optional<LangRow> row = LangRowByName(cells[0]);
        if (!headerSeen) {
            headerSeen = true;
            if (row)
                Fail(path, lineNumber,
                     QStringLiteral("The first line is the header (row, German, English, third "
                                    "language), not the row \"%1\".")
                         .arg(cells[0]));
            continue;
        }
        if (!row)
            Fail(path, lineNumber,
                 QStringLiteral("The language table has no row \"%1\".").arg(cells[0]));
        if (!named.insert(*row).second)
            Fail(path, lineNumber, QStringLiteral("The row \"%1\" is named twice.").arg(cells[0]));
        for (int column = 1; column <= 3; ++column)
            table.setText(*row, column, cells[column]);
    }
    if (!headerSeen)
        Fail(path, 1, QStringLiteral("The file is empty; it needs at least its header line."));
    return table;
}
