// What kovactl writes besides its errors: notices on standard error, and texts from the lane made
// safe for a terminal and for line- and tab-separated output.
#pragma once

#include "base/controltext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes "kovactl: <text>" as one line to standard error; the command goes on.
void PrintNotice(const QString &text);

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
