// Printing a report of the current test on a print job.
#pragma once

#include "app/reportservice.h"
#include "reports/hprint.h"

#include <QString>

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
    // A job failed (it could not start, or failed while drawing): the printer is made ready for
    // the next job, with the operator's choice of printer kept.
    virtual void JobFailed() {}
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
