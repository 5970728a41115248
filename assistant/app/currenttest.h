// The current test: the one test that the highlighted row, the views and the print refer to.
// Loading it always evaluates it, and so does decoding it anew from its stored texts before a view
// or print; its header lines can be refilled from its vehicle and its print data written out for
// a check.
#pragma once

#include "app/reportservice.h"
#include "evaluation/evaluate.h"

#include <QString>
#include <cstdint>
#include <optional>

class KovaDatabase;
struct AppState;

// The test that the window shows and prints, or the one test a kovactl command works on: its Id,
// registration, labels and its evaluation, always of the same test.
class CurrentTest {
public:
    CurrentTest(AppState &state, KovaDatabase &database);

    // Loads the stored test with this Id as the assistant does (see LoadTestById) and evaluates
    // it; it is the current test from then on. An Id that names no stored test gives nothing and
    // leaves the current test as it was.
    std::optional<LoadedTestInfo> load(int32_t id);
    // Decodes the current test again from its stored texts and evaluates it, before a view or a
    // print: what is shown always matches the stored test. A test deleted meanwhile stays as it
    // was loaded (false).
    bool decodeAgain();

    // 0 before any test was loaded.
    int32_t id() const { return m_id; }
    // As stored, untrimmed.
    const QString &registration() const { return m_registration; }
    const TestLabels &labels() const { return m_labels; }
    // Evaluated with the test: the views and reports read it, and keep referring to it.
    const EvaluatedTest &evaluated() const { return m_evaluated; }

private:
    AppState &m_state;
    KovaDatabase &m_database;
    int32_t m_id = 0;
    QString m_registration;
    TestLabels m_labels;
    EvaluatedTest m_evaluated;
};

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
