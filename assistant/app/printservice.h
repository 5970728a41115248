// Printing a report of the current test on a print job, and the immediate print of a test that
// capture has just stored.
#pragma once

#include "app/reportservice.h"
#include "link/testcapture.h"
#include "reports/hprint.h"

#include <QString>
#include <functional>

class KovaDatabase;
class QPaintDevice;
struct AppState;
struct EvaluatedTest;

// The target of one print job: the printer the operator chose, or a PDF in tests and kovactl.
class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;
    // Gives the job its title and returns the device the job paints on; painting on it begins the
    // job, ending the painter ends it.
    virtual QPaintDevice &StartJob(const QString &title) = 0;
    // Drops the job begun on the device, where the device can; a PDF or image cannot.
    virtual void AbortJob() {}
};

// One complete report of the evaluated current test as one print job titled by PrintJobTitle of
// the registration. Curves are drawn smoothed when a test was selected. The report is rehearsed
// on a measuring canvas before the job begins: a failing block (a missing picture) throws before
// anything is sent, so no job is begun for it. A printer that cannot start the job throws; one
// that fails while drawing has its job aborted where the driver can, else ended, and throws.
void PrintReport(const AppState &state, const EvaluatedTest &evaluated, ReportKind kind,
                 CurveSelection curves, const QString &registration, ReportPrinter &printer);
// The same with the job's title given as it is.
void PrintReportTitled(const AppState &state, const EvaluatedTest &evaluated, ReportKind kind,
                       CurveSelection curves, const QString &title, ReportPrinter &printer);

// The immediate print: with print mode 1 ("Sofort Drucken") a newly stored test becomes the
// current test and its numeric report is printed at once; with any other mode nothing happens and
// the current test stays. Printer and engine errors throw out of the capture's poll.
class ImmediatePrint : public NewTestPrinter {
public:
    // loaded is told each time a test was made the current test (the views and the evaluation
    // follow it); it runs before the print, so an error of the printer leaves the views right.
    using LoadedHandler = std::function<void(int32_t id, const LoadedTestInfo &info)>;

    ImmediatePrint(AppState &state, KovaDatabase &database, ReportPrinter &printer,
                   EvaluatedTest &evaluated, LoadedHandler loaded = {});
    void PrintNewTest(int32_t Id) override;

private:
    AppState &m_state;
    KovaDatabase &m_database;
    ReportPrinter &m_printer;
    EvaluatedTest &m_evaluated;
    LoadedHandler m_loaded;
};
