// The current test of the main window's views as they reach it again: decoded anew from its stored
// texts before a view or print, its header lines refilled from its vehicle, its print data written
// out for a check.
#pragma once

#include <QString>
#include <cstdint>

class KovaDatabase;
struct AppState;

// Decodes the stored test with this Id again into the state (no reset, no vehicle class, the
// brake flags kept), so that curves the capture of a newer test wrote over are the test's own
// again. False, with the state as it was, when no test has this Id (0, or deleted meanwhile). A
// number that cannot be read throws the error naming test, section and line.
bool DecodeTestAgain(AppState &state, KovaDatabase &database, int32_t id);

// Finds the vehicle of the stored test with this Id in the vehicle table and fills the report's
// header lines again from the test and that vehicle. False when no test has this Id.
bool RefillHeaderLines(AppState &state, KovaDatabase &database, int32_t id);

// Writes the print data of the stored test with this Id to path: one line per text line, each
// ended by CR LF, in Windows-1252 as stored. The file is replaced only when written whole. Throws
// when no test has this Id or the file cannot be written, with the system's reason.
void WritePrintDataFile(KovaDatabase &database, int32_t id, const QString &path);
