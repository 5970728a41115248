// The "Verlauf" window: the history of the vehicle of a test, a re-test beside the test it
// repeats, and the chart of the brakes over the latest tests. Modeless; one per main window,
// showing the vehicle it was last opened for.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

class HistoryChart;
class HistoryTableModel;
class KovaDatabase;
class QComboBox;
class QGroupBox;
class QLabel;
class QTableView;
class RetestComparisonModel;
class VehicleHistory;
struct ReportContext;

class HistoryWindow : public QDialog {
public:
    HistoryWindow(const ReportContext &context, KovaDatabase &database, QWidget *parent = nullptr);
    ~HistoryWindow() override;

    // Reads the history of the vehicle of the stored test with this Id and shows it with that
    // test chosen. A test without registration (or none under the Id) shows an empty history
    // that says so. Engine errors throw.
    void showVehicleOf(int32_t testId);

    QTableView *table() const { return m_table; }
    QTableView *comparison() const { return m_comparison; }
    QGroupBox *comparisonBox() const { return m_comparisonBox; }
    HistoryChart *chart() const { return m_chart; }
    QComboBox *brakeChoice() const { return m_brake; }
    QLabel *heading() const { return m_heading; }
    VehicleHistory *history() const { return m_history.get(); }

private:
    void chooseRow(int row);
    void applyCaptions();

    const ReportContext &m_context;
    KovaDatabase &m_database;
    std::unique_ptr<VehicleHistory> m_history;
    std::unique_ptr<HistoryTableModel> m_tableModel;
    std::unique_ptr<RetestComparisonModel> m_comparisonModel;
    QLabel *m_heading;
    QTableView *m_table;
    QGroupBox *m_comparisonBox;
    QTableView *m_comparison;
    QComboBox *m_brake;
    HistoryChart *m_chart;
};

// The history window of owner; none before it was first opened.
HistoryWindow *FindHistoryWindow(QWidget *owner);
// Opens (or brings up) the history window of owner for the vehicle of this test.
HistoryWindow *ShowHistoryWindow(QWidget *owner, const ReportContext &context,
                                 KovaDatabase &database, int32_t testId);
