/*
 * Reads and writes the eight company address lines as fixed 51-byte fields of a fixed-size file,
 * in the code page that the country variant picks. LoadCompanyFile reads the station folder's file
 * when there is one, and otherwise the program folder's. When that read fails, it records the file
 * and the error in the context. SaveCompanyLines checks that record first. It then rebuilds the
 * whole file from the lines in the context and replaces it atomically.
 */
#include "settings/Firma.h"

#include "base/error.h"
#include "settings/binaryfile.h"
#include "settings/reportcontext.h"

#include <QFileInfo>

const char *const CompanyFileName = "Params.ini";

namespace {

// One field: the characters up to the zero byte, never more than a line may hold.
QString LineOfField(const QByteArray &file, int line, CodePage codePage) {
    QByteArray field = file.mid(line * CompanyFieldSize, CompanyLineMax);
    const int end = field.indexOf('\0');
    if (end >= 0)
        field.truncate(end);
    return FromCodePage(field, codePage);
}

QByteArray FileOfLines(const CompanyLineTexts &lines, CodePage codePage) {
    // The buffer starts as all zeros, so every byte after a line's text, and the tail from byte
    // 408 on, is written as zero.
    QByteArray bytes(CompanyFileSize, '\0');
    for (int n = 0; n < CompanyLineCount; ++n) {
        QByteArray text = ToCodePage(lines[n].left(CompanyLineMax), codePage);
        // A zero inside the text would end the line there when read; keep what it shows.
        const int zero = text.indexOf('\0');
        if (zero >= 0)
            text.truncate(zero);
        // replace writes only text.size() bytes at the field's start, so the rest of the field
        // stays zero and ends the line when it is read.
        bytes.replace(n * CompanyFieldSize, text.size(), text);
    }
    return bytes;
}

} // namespace

// The station folder is used only when it is set and its file exists, so a station without its own
// file reads the program folder's file.
QString CompanyFilePath(const ReportContext &context) {
    const QString station = context.StationFolder + QString::fromLatin1(CompanyFileName);
    if (!context.StationFolder.isEmpty() && QFileInfo::exists(station))
        return station;
    return context.ProgramFolder + QString::fromLatin1(CompanyFileName);
}

// Unlike CompanyFilePath, this does not check whether the file exists, so a set station folder
// gets its own file on the first save even when the lines came from the program folder.
QString CompanyWritePath(const ReportContext &context) {
    return (context.StationFolder.isEmpty() ? context.ProgramFolder : context.StationFolder) +
           QString::fromLatin1(CompanyFileName);
}

CodePage CompanyCodePage(const ReportContext &context) {
    switch (context.countryVariant) {
    case CountryVariant::PL:
        return CodePage::Windows1250;
    case CountryVariant::RUS:
        return CodePage::Windows1251;
    case CountryVariant::EU:
        break;
    }
    return CodePage::Windows1252;
}

void LoadCompanyFile(ReportContext &context) {
    const QString path = CompanyFilePath(context);
    if (!QFileInfo::exists(path))
        return;
    QByteArray bytes;
    try {
        // On failure the path and the message are stored before rethrowing, and the lines keep
        // their previous contents.
        bytes = ReadFixedSizeFile(path, CompanyFileSize);
    } catch (const KovaError &error) {
        context.CompanyFileUnread = path;
        context.CompanyFileError = error.text();
        throw;
    }
    const CodePage codePage = CompanyCodePage(context);
    for (int n = 0; n < CompanyLineCount; ++n)
        context.CompanyLines[n] = LineOfField(bytes, n, codePage);
    // A successful read clears any earlier failure, so saving is allowed again.
    context.CompanyFileUnread.clear();
    context.CompanyFileError.clear();
}

void SaveCompanyLines(ReportContext &context, const CompanyLineTexts &edits) {
    const QString path = CompanyWritePath(context);
    // Saving is refused only when all three hold: a failure is recorded, the write target is that
    // same file, and the file still exists.
    if (!context.CompanyFileUnread.isEmpty() &&
        QFileInfo(path) == QFileInfo(context.CompanyFileUnread) && QFileInfo::exists(path))
        throw KovaError(context.Text(txtCompanyFileNotRead).arg(context.CompanyFileError));
    // The lines change in memory before the write, so a failed write leaves the context holding
    // the edits.
    for (int n = 0; n < CompanyLineCount; ++n)
        context.CompanyLines[n] = edits[n].left(CompanyLineMax);

    WriteFileAtomically(path, FileOfLines(context.CompanyLines, CompanyCodePage(context)));
    context.CompanyFileUnread.clear();
    context.CompanyFileError.clear();
}
