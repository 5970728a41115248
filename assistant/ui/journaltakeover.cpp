// The take-over into the journal, shown as a progress window.
#include "journaltakeover.h"

#include "settings/reportcontext.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProgressDialog>
#include <memory>

// The window is made at the first call and kept in a holder shared by every copy of the returned
// function, so all copies drive one window. The context is held by reference and must outlive the
// function.
TakeOverProgress JournalTakeOverProgress(QWidget *parent, const ReportContext &context) {
    auto dialog = std::make_shared<std::unique_ptr<QProgressDialog>>();
    return [parent, &context, dialog](int64_t done, int64_t total) {
        // The bar runs from 0 to 1000 and done is scaled onto it: 250000 of 1000000 rows gives
        // 250.
        constexpr int Steps = 1000; // the window counts in ints; a million rows do not fit all
        if (!*dialog) {
            *dialog = std::make_unique<QProgressDialog>(parent);
            (*dialog)->setWindowTitle(QCoreApplication::applicationName());
            (*dialog)->setWindowModality(Qt::ApplicationModal);
            (*dialog)->setCancelButton(nullptr);
            (*dialog)->setMinimumDuration(0);
            (*dialog)->setRange(0, Steps);
        }
        (*dialog)->setLabelText(
            context.Text(txtJournalTakeOver)
                .arg(QLocale().toString(qlonglong(done)), QLocale().toString(qlonglong(total))));
        (*dialog)->setValue(total > 0 ? int(done * Steps / total) : Steps);
        // Events are handled here so the window repaints with the new count before the work goes
        // on.
        QCoreApplication::processEvents();
        // Reset hides the window, while the holder keeps the dialog for any later call. With total
        // 0 the bar is set full and hidden at once.
        if (done >= total)
            dialog->reset();
    };
}
