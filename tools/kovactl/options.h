// Reading kovactl's arguments the same way in every command: numbers, test Ids, paths the user
// typed, and the one wording of a test that is not there.
#pragma once

#include <QString>
#include <cstdint>

class KovaError;

// value as a whole number from min to max; anything else is wrong usage, worded
// "<option> takes a number from <min> to <max>, not "<value>"".
int IntegerOption(const QString &option, const QString &value, int min, int max);
// A test Id argument: a number from 1 to the largest Id the table can hold.
int32_t TestIdArgument(const QString &value);
// The error of a test Id that names no stored test, worded alike by every command.
KovaError NoSuchTest(int32_t id);
// A path typed by the user, made absolute against the folder kovactl was started in (not the
// working directory, which kovactl changes to).
QString CallerPath(const QString &callerDir, const QString &path);
