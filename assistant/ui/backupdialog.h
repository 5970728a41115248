// "Datei / Datensicherung…": the station written into one backup file while the window goes on
// receiving, with a progress dialog.
#pragma once

#include <QProgressDialog>
#include <QString>

// The progress of one backup; the backup itself runs on a thread of its own with its own
// database connection, so the main window keeps polling the port meanwhile.
class BackupDialog : public QProgressDialog {
public:
    BackupDialog(const QString &workDir, QWidget *parent = nullptr);

    // Writes the backup of the station into file and waits for it, showing the progress. Returns
    // the text that tells what was written; a failure throws with its own text.
    QString Run(const QString &file);

private:
    QString m_workDir;
};

// Asks for the backup file (a suggestion in the home folder), runs the backup and says what was
// written; an error goes to the error box.
void ShowBackupDialog(QWidget *parent, const QString &workDir);
