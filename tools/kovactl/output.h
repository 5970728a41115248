// What kovactl writes besides its errors: notices on standard error, and texts from the lane made
// safe for a terminal and for line- and tab-separated output.
#pragma once

#include "base/controltext.h"

#include <QString>

// Writes "kovactl: <text>" as one line to standard error; the command goes on.
void PrintNotice(const QString &text);

// Loading a test from a read-only database left its vehicle row as it was; says so.
void NoticeVehicleRowSkipped(const QString &databaseFile, const QString &registration);
