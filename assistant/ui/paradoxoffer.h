// The start-up offer to bring an old installation along: when the alias folder holds Paradox
// tables and no database of ours, the assistant offers their import before its windows open.
#pragma once

#include <QString>

class QWidget;

// Asks, and imports with a progress dialog that can be cancelled (cancelled: nothing is stored,
// and the next start asks again). Does nothing when the alias folder holds our database already,
// holds no Paradox tables, or the alias names a server. Errors are shown with their own text; the
// assistant then starts on an empty database.
void OfferParadoxImport(const QString &workDir, QWidget *parent = nullptr);
