// The program's own texts, said as rows of the language table: Say(row, texts...) keeps the row
// and its texts, and the reader's language words it.
#pragma once

#include "base/said.h"
#include "base/userfile.h"
#include "settings/sprachen.h"

#include <QString>
#include <type_traits>

// The row's English text in the built-in table: what kovactl prints and scripts read.
const QString &BuiltinEnglish(LangRow row);

namespace SayDetail {
inline Said Arg(const Said &said) {
    return said;
}
inline Said Arg(const QString &text) {
    return Said(text);
}
template <typename Number, typename = std::enable_if_t<std::is_integral_v<Number>>>
Said Arg(Number number) {
    return Said(QString::number(number));
}
} // namespace SayDetail

// Row `row` with the texts of its places %1, %2, ...: a text, a number, or something said.
template <typename... Texts> Said Say(LangRow row, const Texts &...texts) {
    return Said(row, BuiltinEnglish(row), {SayDetail::Arg(texts)...});
}

// Why a user's file was not read, said: the kind of file it is, the cap it passed, or the
// system's own words.
Said UserFileReason(const UserFileRead &read);
// "it is a FIFO, not a regular file", and so on for each kind.
Said NotRegularReason(NonRegularFile kind);

// Worded in column languageIndex (1 German, 2 English, 3 third language) of table.
QString Worded(const Said &said, const LanguageTable &table, int languageIndex);
