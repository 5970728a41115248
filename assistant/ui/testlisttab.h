// A tab with a list of tests: the grid, the edits bound to its current row, the two buttons, and
// the "Verlauf" button that opens the history of the current row's vehicle.
// The unprocessed tab and the archive tab differ only in their query, editing and buttons' work.
#pragma once

#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class KovaDatabase;
class ListFilterBar;
class PagedListModel;
class QPushButton;
class QTableView;
class VehicleFields;
struct ReportContext;

class TestListTab : public QWidget {
public:
    TestListTab(KovaDatabase &database, std::unique_ptr<PagedListModel> model, bool editable,
                const QString &leftButton, const QString &rightButton, QWidget *parent = nullptr);
    ~TestListTab() override;

    // Click, double click or Enter on the grid.
    std::function<void()> onPick;
    std::function<void()> onLeftButton;
    std::function<void()> onRightButton;
    std::function<void()> onHistory;
    // The grid's current row moved (by the keyboard, a click or the program), after the edits
    // followed it.
    std::function<void()> onRowChanged;
    // The filter above the grid changed: the list is narrowed anew.
    std::function<void()> onFilterChanged;

    PagedListModel &model() const { return *m_model; }
    QTableView *grid() const { return m_grid; }
    VehicleFields *fields() const { return m_fields; }
    QPushButton *leftButton() const { return m_left; }
    QPushButton *rightButton() const { return m_right; }
    QPushButton *historyButton() const { return m_history; }
    ListFilterBar *filterBar() const { return m_filter; }

    // The row the grid stands on, -1 without one; its Id (0 without one).
    int currentRow() const;
    int32_t currentId() const;
    // Makes this row current (clamped to the list; none on an empty list) and shows it.
    void goToRow(int row);
    // The labels of the edits and the grid's column titles in the current language.
    void ApplyCaptions(const ReportContext &context);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<PagedListModel> m_model;
    QTableView *m_grid;
    VehicleFields *m_fields;
    QPushButton *m_left;
    QPushButton *m_right;
    QPushButton *m_history;
    ListFilterBar *m_filter;
};
