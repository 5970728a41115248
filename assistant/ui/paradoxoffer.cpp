// The start-up offer of the Paradox import: a question, a cancellable progress dialog, a summary.
#include "paradoxoffer.h"

#include "app/paradoxstation.h"
#include "errorbox.h"
#include "settings/say.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProgressDialog>

void OfferParadoxImport(const QString &workDir, QWidget *parent) {
    // The whole offer runs under RunHandler with the given parent.
    RunHandler(parent, [&] {
        const QString folder = StationParadoxFolder(workDir);
        // An empty folder means there is nothing to offer.
        if (folder.isEmpty())
            return;
        const auto answer = QMessageBox::question(
            parent, QStringLiteral("KOVA Assistant"),
            BoxWorded(Say(txtParadoxOffer, QDir::toNativeSeparators(folder))));
        if (answer != QMessageBox::Yes)
            return;
        // The bar counts in thousandths of the work.
        QProgressDialog dialog(BoxWorded(Say(txtParadoxImporting)),
                               BoxWorded(Say(txtParadoxCancel)), 0, 1000, parent);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setMinimumDuration(0);
        ParadoxImportOptions options;
        options.folder = folder;
        options.progress = [&](const ParadoxProgress &progress) {
            dialog.setLabelText(BoxWorded(Say(
                txtParadoxProgress, Say(progress.checking ? txtParadoxChecking : txtParadoxCopying),
                progress.table, progress.done, progress.total)));
            // A total of 0 gives 0, with no division. 30 of 120 rows gives 250.
            dialog.setValue(progress.total ? int(progress.done * 1000 / progress.total) : 0);
            QApplication::processEvents();
            // Returning false after a cancel asks the import to stop.
            return !dialog.wasCanceled();
        };
        const std::optional<ParadoxImportResult> imported =
            ImportStationParadoxTables(workDir, options);
        // Without a result no summary is shown; only the progress dialog closes.
        if (!imported) {
            dialog.close();
            return;
        }
        const ParadoxImportResult &result = *imported;
        // The progress dialog closes before the summary box opens, so the two are not shown
        // together.
        dialog.close();
        QMessageBox::information(
            parent, QStringLiteral("KOVA Assistant"),
            BoxWorded(Say(txtParadoxImported, result.tests, result.vehicles, result.employeeLines,
                          result.refusedRows, result.changedRows,
                          QDir::toNativeSeparators(result.reportPath))));
    });
}
