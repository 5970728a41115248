// The vehicle history as the window shows it: one row per test with its date, verdict and
// figures, a re-test marked against the test it repeats; and the comparison of a re-test with
// that earlier test, figure beside figure. Texts come from the language table.
#pragma once

#include "app/pagedlistmodel.h"
#include "app/vehiclehistory.h"

#include <QAbstractTableModel>

struct ReportContext;

// The change of a cell of a re-test against its earlier test (a HistoryChange as int); absent on
// cells that nothing compares.
constexpr int HistoryChangeRole = Qt::UserRole + 1;
// The Id of a row's test.
constexpr int HistoryIdRole = Qt::UserRole + 2;

enum HistoryColumn {
    ColDate,
    ColTime,
    ColOrder,
    ColState,
    ColVerdict,
    ColFront,
    ColRear,
    ColParking,
    ColDecel,
    ColParkDecel,
    ColRetest,
    HistoryColumnCount
};

// Texts of the history's figures in the language of the context.
QString HistoryVerdictText(const ReportContext &context, HistoryVerdict verdict);
// "3320 / 3180 N  4 %"; empty for a brake not measured.
QString HistoryBrakeText(const HistoryBrake &brake);
// The service or parking brake's deceleration as the report writes it; empty when not computed.
QString HistoryDecelText(const HistoryFigures &figures, bool parking, CountryVariant variant);
// "03.12.26"
QString HistoryDateText(const VehicleTestRow &row);

// Rows of the history, newest first. Figures are judged as rows are shown.
class HistoryTableModel : public QAbstractTableModel {
public:
    HistoryTableModel(VehicleHistory &history, const ReportContext &context,
                      QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // An error while judging a test (the database gone): told once, after the paint.
    void setErrorHandler(ModelErrorHandler handler) { m_onError = std::move(handler); }

    // The text and change of one cell; used by data().
    QString cellText(int row, int column) const;
    std::optional<HistoryChange> cellChange(int row, int column) const;

private:
    QVariant guarded(const std::function<QVariant()> &read) const;

    VehicleHistory &m_history;
    const ReportContext &m_context;
    ModelErrorHandler m_onError;
    mutable bool m_errorTold = false;
};

// A re-test beside the test it repeats: one row per judgement (result, the three brakes, the two
// decelerations), the earlier test's figure and the re-test's, and the change between them.
class RetestComparisonModel : public QAbstractTableModel {
public:
    RetestComparisonModel(VehicleHistory &history, const ReportContext &context,
                          QObject *parent = nullptr);

    // Compares the test at this index of the history with the test it repeats; empty when it is
    // no re-test. Engine errors throw.
    void showTest(int index);
    bool isRetest() const { return m_changes.has_value(); }
    int testIndex() const { return m_index; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    VehicleHistory &m_history;
    const ReportContext &m_context;
    int m_index = -1;
    std::optional<RetestChanges> m_changes;
};

// Background of a changed cell: light green when better, light red when worse.
QVariant HistoryChangeBrush(HistoryChange change);
