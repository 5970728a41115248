// The start-up offer of the Paradox import: a question, a cancellable progress dialog, a summary.
#include "paradoxoffer.h"

#include "app/paradoxstation.h"
#include "errorbox.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProgressDialog>

void OfferParadoxImport(const QString &workDir, QWidget *parent) {
    RunHandler(parent, [&] {
        const QString folder = StationParadoxFolder(workDir);
        if (folder.isEmpty())
            return;
        const auto answer = QMessageBox::question(
            parent, QStringLiteral("KOVA Assistant"),
            QStringLiteral("%1 holds the tables of an earlier installation (Messungen.db, Kfz.DB, "
                           "Mitarbeiter.DB). Import its tests, vehicles and employee lines now?")
                .arg(QDir::toNativeSeparators(folder)));
        if (answer != QMessageBox::Yes)
            return;
        QProgressDialog dialog(QStringLiteral("Importing the earlier installation's tables..."),
                               QStringLiteral("Cancel"), 0, 1000, parent);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setMinimumDuration(0);
        ParadoxImportOptions options;
        options.folder = folder;
        options.progress = [&](const ParadoxProgress &progress) {
            dialog.setLabelText(
                QStringLiteral("%1 %2: %3 of %4 rows")
                    .arg(progress.checking ? QStringLiteral("Checking") : QStringLiteral("Copying"),
                         progress.table)
                    .arg(progress.done)
                    .arg(progress.total));
            dialog.setValue(progress.total ? int(progress.done * 1000 / progress.total) : 0);
            QApplication::processEvents();
            return !dialog.wasCanceled();
        };
        const std::optional<ParadoxImportResult> imported =
            ImportStationParadoxTables(workDir, options);
        if (!imported) {
            dialog.close();
            return;
        }
        const ParadoxImportResult &result = *imported;
        dialog.close();
        QMessageBox::information(
            parent, QStringLiteral("KOVA Assistant"),
            QStringLiteral("Imported %1 tests, %2 vehicles and %3 employee lines. %4 rows were "
                           "refused and %5 changed; they are listed in %6.")
                .arg(result.tests)
                .arg(result.vehicles)
                .arg(result.employeeLines)
                .arg(result.refusedRows)
                .arg(result.changedRows)
                .arg(QDir::toNativeSeparators(result.reportPath)));
    });
}
