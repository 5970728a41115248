// The history window's chart: for one brake, the largest left and right forces and the difference
// of the latest tests up to the chosen one, oldest on the left, drawn as the bar report draws its
// bars and coloured by each test's difference band.
#pragma once

#include <QWidget>

class VehicleHistory;
struct ReportContext;

class HistoryChart : public QWidget {
public:
    // How many tests the chart shows side by side.
    static constexpr int TestsShown = 3;

    HistoryChart(const ReportContext &context, QWidget *parent = nullptr);

    // The tests shown: the one at newestIndex of the history and up to TestsShown - 1 tests before
    // it; brake is a Brake as int. Without a history the chart is empty.
    void showTests(VehicleHistory *history, int newestIndex, int brake);
    // The indexes of the history the chart shows, oldest first.
    std::vector<int> shownIndexes() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void draw();

    const ReportContext &m_context;
    VehicleHistory *m_history = nullptr;
    int m_newest = -1;
    int m_brake = 0;
};
