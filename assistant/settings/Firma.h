// The company address of the reports: eight lines kept in the binary file "Params.ini" in the
// program folder.
#pragma once

#include "base/codepage.h"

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

// The code page of the address lines in the file: the one of the station's texts, chosen by the
// country variant (Windows-1250 Polish, Windows-1251 Russian, Windows-1252 otherwise), so that a
// station's address is stored as typed and other programs of that station read it in the code
// page they expect there. The file keeps its layout.
CodePage CompanyCodePage(const ReportContext &context);

// Reads the address lines from the file (in CompanyCodePage, each up to its zero byte, at most 49
// characters). A missing file leaves the lines as they are (empty at start). A file shorter than
// 7968 bytes, or one that cannot be read, throws KovaError naming the file and leaves the lines;
// the context then keeps the file and the error (CompanyFileUnread, CompanyFileError).
void LoadCompanyFile(ReportContext &context);

// "Speichern" of the company dialog: the lines become the edits' texts cut to 49 characters, then
// the file is written atomically (all 7968 bytes, or the old file stays). A failed write throws
// KovaError; the lines in memory already hold the new texts.
// The lines in memory were never read from a file that could not be read, so such a file is
// never written over: while it is there, saving throws KovaError saying so (txtCompanyFileNotRead)
// and changes nothing. Once it is gone, or when the lines are written to another file (the
// station folder's, while the unreadable one is the program folder's), saving goes on.
void SaveCompanyLines(ReportContext &context, const CompanyLineTexts &edits);
