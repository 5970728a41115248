// "Einstellungen / Gelöschte Tests…": the deleted tests that can still be restored, the one deleted
// last first, and the button that brings the chosen one back to the list it was deleted from.
#pragma once

#include "app/testlistops.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
struct ReportContext;

class DeletedTestsDialog : public QDialog {
public:
    struct Hooks {
        // The deleted tests as they are now; engine errors throw.
        std::function<std::vector<DeletedTestRow>()> list;
        // Restores the test of this Id and refreshes what shows it; shows its own errors.
        std::function<void(int32_t id)> restore;
    };

    DeletedTestsDialog(const ReportContext &context, Hooks hooks, QWidget *parent = nullptr);

    // Reads the list again; the chosen row stays chosen while it is listed, else none is. Engine
    // errors throw.
    void reload();
    // Restores the test of the chosen row.
    void RestoreClick();
    // The captions in the current language.
    void ApplyCaptions();

    QTableWidget *grid() const { return m_grid; }
    QPushButton *restoreButton() const { return m_restore; }
    // The Id of the test in this row of the grid; 0 outside it.
    int32_t idAt(int row) const;
    // The Id of the chosen row's test; 0 when no row is chosen.
    int32_t chosenId() const;

private:
    void updateButton();

    const ReportContext &m_context;
    Hooks m_hooks;
    std::vector<DeletedTestRow> m_rows;
    QLabel *m_note;
    QTableWidget *m_grid;
    QPushButton *m_restore;
    QPushButton *m_close;
};

// Shows the dialog of this owner (made at the first call), with the list read anew.
DeletedTestsDialog *ShowDeletedTestsDialog(QWidget *owner, const ReportContext &context,
                                           DeletedTestsDialog::Hooks hooks);
// The owner's dialog, when it has one.
DeletedTestsDialog *FindDeletedTestsDialog(QWidget *owner);

// A test as the status area names it: its Id, then its registration, date and time where it has
// them ("17 (M-AB 123, 10.03.26 14:05:33)"); datum and uhrzeit as stored.
QString DescribeTest(int32_t id, const QString &kennzeichen, const QVariant &datum,
                     const QVariant &uhrzeit);
