// Reading kovactl's arguments the same way in every command: numbers, test Ids, paths the user
// typed, and the one wording of a test that is not there.
#pragma once

#include "settings/sprachen.h"

#include <QString>
#include <cstdint>
#include <optional>

class KovaError;

// value as a whole number from min to max; anything else is wrong usage, worded
// "<option> takes a number from <min> to <max>, not "<value>"".
int IntegerOption(const QString &option, const QString &value, int min, int max);
// A test Id argument: a number from 1 to the largest Id the table can hold.
int32_t TestIdArgument(const QString &value);
// The error of a test Id that names no stored test, worded alike by every command.
KovaError NoSuchTest(int32_t id);
// The column of the language table that a --lang value names: "de" or "1" German, "en" or "2"
// English, "fr", "pl", "ru" or "3" the third language; 0 for anything else.
int LanguageColumnOf(const QString &code);
// The country variant whose third language a --lang value names ("pl" PL, "ru" RUS); nothing for
// the others, which any table answers.
std::optional<CountryVariant> LanguageVariantOf(const QString &code);
// A path typed by the user, made absolute against the folder kovactl was started in (not the
// working directory, which kovactl changes to).
QString CallerPath(const QString &callerDir, const QString &path);
