// The "Statistik" window: a period (today, this week, month, year, from–to) and its grouping, the
// statistics page of that period as it prints, the progress of the judging of older tests, and
// print and PDF. Modeless; one per main window. The figures are counted in the background: the
// window never waits for them.
#pragma once

#include "statistics/stationstatistics.h"

#include <QDialog>
#include <QTimer>
#include <memory>
#include <optional>

class KovaDatabase;
class QComboBox;
class QDateEdit;
class QLabel;
class QPrinter;
class QProgressBar;
class QPushButton;
class StatisticsJob;
struct ReportContext;

// The page as the window shows it: the printed page at the screen's resolution.
class StatisticsPreview : public QWidget {
public:
    StatisticsPreview(const ReportContext &context, QWidget *parent = nullptr);
    void showStatistics(const std::optional<StationStatistics> &stats);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const ReportContext &m_context;
    std::optional<StationStatistics> m_stats;
};

class StatisticsWindow : public QDialog {
public:
    // The spans of the period choice, in its order; the last is from–to.
    enum Span { Today, ThisWeek, ThisMonth, ThisYear, FromTo };

    StatisticsWindow(const ReportContext &context, KovaDatabase &database,
                     QWidget *parent = nullptr);
    ~StatisticsWindow() override;

    void applyCaptions();
    // Counts the chosen period anew (in the background); the page shows it when it is counted.
    void recount();
    // Waits until the figures of the last recount are shown (for kovactl-like callers and
    // tests); false when they failed, their error then shown.
    bool waitForFigures();
    // The figures shown; none before the first are counted.
    const std::optional<StationStatistics> &statistics() const { return m_stats; }

    // Draws the page onto the printer as one page.
    void printOn(QPrinter &printer);
    // Writes the page as a PDF file.
    void savePdf(const QString &path);

    QComboBox *periodChoice() const { return m_period; }
    QDateEdit *fromEdit() const { return m_from; }
    QDateEdit *toEdit() const { return m_to; }
    QComboBox *groupingChoice() const { return m_grouping; }
    QProgressBar *judgingProgress() const { return m_progress; }
    QLabel *judgingText() const { return m_progressText; }
    StatisticsPreview *preview() const { return m_preview; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *pdfButton() const { return m_pdf; }

private:
    void spanChosen();
    void poll();
    void print();
    void askPdf();

    const ReportContext &m_context;
    KovaDatabase &m_database;
    QComboBox *m_period;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QComboBox *m_grouping;
    QProgressBar *m_progress;
    QLabel *m_progressText;
    StatisticsPreview *m_preview;
    QPushButton *m_print;
    QPushButton *m_pdf;
    QPushButton *m_close;
    QTimer m_poll;
    std::unique_ptr<StatisticsJob> m_job;
    std::optional<StationStatistics> m_stats;
};

// The statistics window of owner; none before it was first opened.
StatisticsWindow *FindStatisticsWindow(QWidget *owner);
// Opens (or brings up) the statistics window of owner.
StatisticsWindow *ShowStatisticsWindow(QWidget *owner, const ReportContext &context,
                                       KovaDatabase &database);
