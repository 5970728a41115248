// The backup dialog: a file chooser, a progress bar and the worker thread.
#include "backupdialog.h"

#include "app/stationbackup.h"
#include "errorbox.h"
#include "settings/say.h"

#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>
#include <exception>
#include <memory>
#include <optional>

BackupDialog::BackupDialog(const QString &workDir, QWidget *parent)
    : QProgressDialog(parent), m_workDir(workDir) {
    setWindowTitle(BoxWorded(Say(txtBackupTitle)));
    setObjectName(QStringLiteral("foDatensicherung"));
    setCancelButton(nullptr); // a backup half taken is of no use; it ends by itself
    setRange(0, 100);
    setMinimumDuration(0);
    // Input to the parent window is blocked while the dialog shows, but its event loop keeps
    // running.
    setWindowModality(Qt::WindowModal);
    // Reaching 100 neither hides nor resets the dialog; Run hides it itself.
    setAutoClose(false);
    setAutoReset(false);
}

QString BackupDialog::Run(const QString &file) {
    setLabelText(BoxWorded(Say(txtBackupCopyingDatabase)));
    setValue(0);
    show();
    std::optional<StationBackupResult> result;
    std::exception_ptr failure;
    BackupDialog *self = this; // outlives the worker, which Run waits for
    const QString workDir = m_workDir;
    const QString configFile = StationEngineConfigFile();
    // The worker captures the locals by reference; they stay valid because Run does not return
    // before the thread has ended.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            result = BackupStation(workDir, configFile, file, [self](int percent, const QString &) {
                // The callback runs on the worker thread, so each update is queued to run on the
                // dialog's own thread.
                QMetaObject::invokeMethod(
                    self,
                    [self, percent] {
                        self->setValue(percent);
                        // From 80 percent on, the label tells of the station files, for example at
                        // 85.
                        if (percent >= 80)
                            self->setLabelText(BoxWorded(Say(txtBackupStationFiles)));
                    },
                    Qt::QueuedConnection);
            });
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // The local loop keeps the GUI thread handling events, such as the queued progress updates,
    // until the worker finishes.
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // wait makes sure the thread has fully ended before the unique_ptr deletes the QThread.
    worker->wait();
    setValue(100);
    hide();
    // A failure caught on the worker is thrown again here, on the GUI thread, after the dialog is
    // hidden.
    if (failure)
        std::rethrow_exception(failure);
    // result is set whenever no failure was caught.
    return BoxWorded(Say(txtBackupDone, result->tests, result->members.size(),
                         QDir::toNativeSeparators(result->file), result->bytes));
}

void ShowBackupDialog(QWidget *parent, const QString &workDir) {
    const QString suggestion = QDir::home().filePath(
        QStringLiteral("kova-%1.kovabackup").arg(QDate::currentDate().toString(Qt::ISODate)));
    const QString file = QFileDialog::getSaveFileName(
        parent, BoxWorded(Say(txtBackupTitle)), suggestion, BoxWorded(Say(txtBackupFileFilter)));
    // When the file chooser is cancelled, nothing is backed up.
    if (file.isEmpty())
        return;
    // A failure rethrown by Run is reported through RunHandler.
    RunHandler(parent, [&] {
        BackupDialog dialog(workDir, parent);
        const QString done = dialog.Run(file);
        QMessageBox::information(parent, BoxWorded(Say(txtBackupTitle)), done);
    });
}
