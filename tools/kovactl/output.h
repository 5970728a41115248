// What kovactl writes besides its errors: notices on standard error, and texts from the lane made
// safe for a terminal and for line- and tab-separated output.
#pragma once

#include "base/controltext.h"
#include "base/said.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// What kovactl says on standard error is worded in English, which scripts read, unless --lang
// names another language; main sets the wording once the options are read.
void SetMessageWording(std::function<QString(const Said &said)> wording);
QString MessageText(const Said &said);

// Writes "kovactl: <text>" as one line to standard error; the command goes on.
void PrintNotice(const Said &said);

// Loading a test from a read-only database left its vehicle row as it was; says so.
void NoticeVehicleRowSkipped(const QString &databaseFile, const QString &registration);

// A record of a CSV file as spreadsheets read it (RFC 4180): fields separated by commas, a field
// that holds a comma, a double quote, CR or LF enclosed in double quotes with its quotes doubled,
// the record ended by CR LF; UTF-8. The text is written as it is stored, control characters
// included.
QByteArray CsvRecord(const QStringList &fields);
// A number in a CSV field or JSON member: the decimal point, the shortest text that reads back as
// the same number, whatever the locale.
QString PlainNumber(double value);
