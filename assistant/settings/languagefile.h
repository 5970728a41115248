// Replacing texts of the language table from a file, so that a distributor can ship the texts of
// another third language (and with them its country variant) without a new build.
//
// The file is UTF-8 text: a header line, then one line per replaced row with four cells separated
// by tabs: the row's name ("txtLangThird"), its German, English and third-language text. Rows that
// the file does not name keep their texts. Cells are taken exactly as written, spaces included.
#pragma once

#include "settings/sprachen.h"

#include <QString>
#include <optional>

// "languages.tsv", looked for in the program folder.
extern const char *const LanguageFileName;

// The name of a row as the code spells it ("txtMenuFile").
const char *LangRowName(LangRow row);
// The row of this name (exact, case-sensitive); nothing when the table has no such row.
std::optional<LangRow> LangRowByName(const QString &name);

// Who reads the file, which decides what a fault in it means: the station's own file leaves the
// built-in table in use, a file named for one command stops the command.
enum class LanguageFileUse { StationFile, ForThisCall };

// The table with the rows that the file at path replaces. Any fault (the file cannot be read, a
// line is not UTF-8, has another number of cells than four, names no row of the table or a row
// named before, or the header is missing) throws KovaError naming the file and the line; the
// table is then replaced in no row at all; the text ends with what follows for use. Only a regular
// file of at most MaxLanguageFileBytes is read; a bad row name is quoted in part, escaped.
LanguageTable ReadLanguageFile(const QString &path, const LanguageTable &base,
                               LanguageFileUse use = LanguageFileUse::StationFile);
