// The stored tests as the assistant reaches them: the database opened through the alias, a test
// loaded by its Id, and any report kind of it rendered into a file. kovactl and the windows both
// go through here.
#pragma once

#include "app/stationdatabase.h"
#include "decode/loadtest.h"
#include "reports/hprint.h"
#include "reports/reportfile.h"
#include "store/database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <cstdint>
#include <memory>
#include <optional>

struct AppState;
struct EvaluatedTest;

// Reads the employee lines from their table into the state, as the main window does when it is
// shown.
void LoadEmployeeLines(AppState &state, KovaDatabase &database);

// The stored row of a loaded test, as the lists show it.
struct StoredTestRow {
    int32_t Id = 0;
    QString Kennzeichen;
    QDate Datum;
    QTime Uhrzeit;
    QString AuftragsNr;
    QString KmText; // empty when the field is empty
    double Km = 0;
    QString HU;
    QString AU;
    QString Bearbeitet;
};

struct LoadedTestInfo {
    TestLabels labels;
    StoredTestRow row;
    // A number in the test's texts that cannot be read: the error naming the test, section and
    // line. The test stays loaded with what was decoded before that line. Nothing when the whole
    // test was decoded.
    std::optional<Said> decodeError;
};

// Loads the test with this Id as the assistant does (its vehicle row brought up to date, the
// header lines, the decoding), whether filed or not. An Id that names no stored test gives
// nothing and leaves the state as it was. A number in the test's texts that cannot be read does
// not throw: it is returned in decodeError. Engine and other conversion errors throw.
std::optional<LoadedTestInfo> LoadTestById(AppState &state, KovaDatabase &database, int32_t id);

// One report file: the kind, the curves of a curve report, the format, the resolution and where
// it goes.
struct ReportFileJob {
    ReportKind kind = ReportKind::Numeric;
    CurveSelection curves = CurveSelection::BothAxles;
    ReportFileFormat format = ReportFileFormat::Png;
    int dpi = 300;
    QString path;
    QString title; // of the PDF document, as of a print job
    // Files the report must never replace: the database in use and its side files (journal,
    // write-ahead log and its index), whether they exist at the moment or not.
    QStringList protectedFiles;
};

// The file name "Als PDF speichern…" suggests for a report of this registration: its print job
// title with ".pdf". Characters no file name may hold on Windows or Linux (control characters,
// / \ * ? : < > | ") become "-"; dots and blanks at the start (a hidden file, "..") and at the end
// (which Windows drops) are left out, as is a name Windows keeps for a device (CON, NUL, COM1,
// ...); a name left empty is "KOVA Test".
QString PdfFileName(const QString &registration);

// Renders the report of the loaded test as printed (not as preview) into the file. Curves are
// drawn smoothed when a test was selected.
void WriteReport(const AppState &state, const EvaluatedTest &evaluated, const ReportFileJob &job);
// The same report as the bytes of the file WriteReport would write (the job's path is unused).
QByteArray ReportDocument(const AppState &state, const EvaluatedTest &evaluated,
                          const ReportFileJob &job);
