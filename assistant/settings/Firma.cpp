#include "settings/Firma.h"

#include "appstate.h"
#include "error.h"
#include "settings/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

const char *const CompanyFileName = "Params.ini";

namespace {

QString FileError(const QString &path, const QString &what, const QString &reason) {
    return QStringLiteral("%1 \"%2\": %3").arg(what, QDir::toNativeSeparators(path), reason);
}

// One field: the characters up to the zero byte, never more than a line may hold.
QString LineOfField(const QByteArray &file, int line) {
    QByteArray field = file.mid(line * CompanyFieldSize, CompanyLineMax);
    const int end = field.indexOf('\0');
    if (end >= 0)
        field.truncate(end);
    return FromCp1252(field);
}

QByteArray FileOfLines(const CompanyLineTexts &lines) {
    QByteArray bytes(CompanyFileSize, '\0');
    for (int n = 0; n < CompanyLineCount; ++n) {
        QByteArray text = ToCp1252(lines[n].left(CompanyLineMax));
        // A zero inside the text would end the line there when read; keep what it shows.
        const int zero = text.indexOf('\0');
        if (zero >= 0)
            text.truncate(zero);
        bytes.replace(n * CompanyFieldSize, text.size(), text);
    }
    return bytes;
}

} // namespace

QString CompanyFilePath(const AppState &state) {
    return state.ProgramFolder + QString::fromLatin1(CompanyFileName);
}

void LoadCompanyFile(AppState &state) {
    const QString path = CompanyFilePath(state);
    if (!QFileInfo::exists(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KovaError(FileError(path, QStringLiteral("Cannot read"), file.errorString()));
    const QByteArray bytes = file.read(CompanyFileSize);
    if (bytes.size() != CompanyFileSize)
        throw KovaError(FileError(path, QStringLiteral("Cannot read"),
                                  QStringLiteral("the file holds %1 of %2 bytes")
                                      .arg(bytes.size())
                                      .arg(CompanyFileSize)));
    for (int n = 0; n < CompanyLineCount; ++n)
        state.CompanyLines[n] = LineOfField(bytes, n);
}

void SaveCompanyLines(AppState &state, const CompanyLineTexts &edits) {
    for (int n = 0; n < CompanyLineCount; ++n)
        state.CompanyLines[n] = edits[n].left(CompanyLineMax);

    const QByteArray bytes = FileOfLines(state.CompanyLines);
    const QString path = CompanyFilePath(state);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw KovaError(FileError(path, QStringLiteral("Cannot write"), file.errorString()));
}
