#include "settings/Firma.h"

#include "base/codepage.h"
#include "settings/binaryfile.h"
#include "settings/reportcontext.h"

#include <QFileInfo>

const char *const CompanyFileName = "Params.ini";

namespace {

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

QString CompanyFilePath(const ReportContext &context) {
    const QString station = context.StationFolder + QString::fromLatin1(CompanyFileName);
    if (!context.StationFolder.isEmpty() && QFileInfo::exists(station))
        return station;
    return context.ProgramFolder + QString::fromLatin1(CompanyFileName);
}

QString CompanyWritePath(const ReportContext &context) {
    return (context.StationFolder.isEmpty() ? context.ProgramFolder : context.StationFolder) +
           QString::fromLatin1(CompanyFileName);
}

void LoadCompanyFile(ReportContext &context) {
    const QString path = CompanyFilePath(context);
    if (!QFileInfo::exists(path))
        return;
    const QByteArray bytes = ReadFixedSizeFile(path, CompanyFileSize);
    for (int n = 0; n < CompanyLineCount; ++n)
        context.CompanyLines[n] = LineOfField(bytes, n);
}

void SaveCompanyLines(ReportContext &context, const CompanyLineTexts &edits) {
    for (int n = 0; n < CompanyLineCount; ++n)
        context.CompanyLines[n] = edits[n].left(CompanyLineMax);

    WriteFileAtomically(CompanyWritePath(context), FileOfLines(context.CompanyLines));
}
