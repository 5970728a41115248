// Whether the station prints the verification code of a test at the foot of its reports: a
// setting of the station, off unless switched on, kept in "KOVA_Journal.ini" in its working
// folder (a line "Pruefcode=1"), beside the basic settings whose 32 bytes have no room for it.
#pragma once

#include <QString>

inline const QString JournalSettingsFile = QStringLiteral("KOVA_Journal.ini");

// Whether the file of the working folder switches the code on; a missing file does not. A file
// that cannot be read throws with its own error.
bool LoadPrintVerificationCode(const QString &workDir);
// Writes the setting into the working folder (atomically); errors throw.
void SavePrintVerificationCode(const QString &workDir, bool on);

struct CodeCheck;
struct ReportContext;

// What a code check found, as the window says it, in the context's language.
QString CodeCheckText(const ReportContext &context, const CodeCheck &check, const QString &code);
