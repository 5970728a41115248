// The company address of the reports: eight lines kept in the binary file "Params.ini" in the
// program folder.
#pragma once

#include <QString>
#include <array>

struct ReportContext;

constexpr int CompanyLineCount = 8;
constexpr int CompanyLineMax = 49;        // characters of one address line
constexpr int CompanyFieldSize = 51;      // bytes of one line in the file, zero byte included
constexpr int CompanyFileSize = 7968;     // the whole file; bytes 408 on are written as zeros
extern const char *const CompanyFileName; // "Params.ini"

using CompanyLineTexts = std::array<QString, CompanyLineCount>;

// The "Params.ini" that is read: the station folder's when it has one, else the program folder's.
QString CompanyFilePath(const ReportContext &context);
// The "Params.ini" that "Speichern" writes: in the station folder, or the program folder when no
// station folder is set.
QString CompanyWritePath(const ReportContext &context);

// Reads the address lines from the file (Windows-1252, each up to its zero byte, at most 49
// characters). A missing file leaves the lines as they are (empty at start). A file shorter than
// 7968 bytes, or one that cannot be read, throws KovaError naming the file and leaves the lines.
void LoadCompanyFile(ReportContext &context);

// "Speichern" of the company dialog: the lines become the edits' texts cut to 49 characters, then
// the file is written atomically (all 7968 bytes, or the old file stays). A failed write throws
// KovaError; the lines in memory already hold the new texts.
void SaveCompanyLines(ReportContext &context, const CompanyLineTexts &edits);
