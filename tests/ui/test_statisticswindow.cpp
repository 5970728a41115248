// The "Statistik" window opened from the main window's settings menu, on a real database: the
// period and its grouping, the page it shows drawn offscreen, print and PDF, its captions in
// another language, and the older tests judged in the background.
#include "Assis.h"
#include "station.h"
#include "statistics/backgroundjudging.h"
#include "statistics/keptresults.h"
#include "statisticswindow.h"
#include "statsfixture.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

StatisticsWindow *OpenStatistics(TfoAssi &assi) {
    QAction *action = assi.findChild<QAction *>(QStringLiteral("Statistik1"));
    EXPECT_TRUE(action);
    if (!action)
        return nullptr;
    action->trigger();
    return FindStatisticsWindow(&assi);
}

// March 2026 counted by week, waited for.
void ChooseMarch(StatisticsWindow &window, int grouping) {
    window.periodChoice()->setCurrentIndex(StatisticsWindow::FromTo);
    window.fromEdit()->setDate(QDate(2026, 3, 1));
    window.toEdit()->setDate(QDate(2026, 3, 31));
    window.groupingChoice()->setCurrentIndex(grouping);
    ASSERT_TRUE(window.waitForFigures());
}

// Pixels of exactly this colour in the image.
int PixelsOf(const QImage &image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

int PdfPages(const QByteArray &pdf) {
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page>") +
               pdf.count("/Type /Page/"));
}

} // namespace

TEST(StatisticsWindow, OpensFromTheSettingsMenuAndShowsThePeriod) {
    TestStation station;
    station.start();
    TfoAssi &assi = station.assi();
    StoreStation(assi.database());

    StatisticsWindow *window = OpenStatistics(assi);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Statistik der Station"));
    EXPECT_EQ(window->periodChoice()->itemText(StatisticsWindow::FromTo),
              QStringLiteral("Von – bis"));
    // Only from–to lets the dates be typed.
    window->periodChoice()->setCurrentIndex(StatisticsWindow::ThisYear);
    EXPECT_FALSE(window->fromEdit()->isEnabled());
    EXPECT_EQ(window->fromEdit()->date(), QDate(QDate::currentDate().year(), 1, 1));

    ChooseMarch(*window, 1);
    ASSERT_TRUE(window->statistics());
    const StationStatistics &stats = *window->statistics();
    EXPECT_TRUE(window->fromEdit()->isEnabled());
    EXPECT_EQ(stats.From, QDate(2026, 3, 1));
    EXPECT_EQ(stats.Grouping, StatisticsGrouping::Week);
    EXPECT_EQ(stats.Groups.size(), 6u);
    EXPECT_EQ(stats.Total.Tests, 8);
    EXPECT_EQ(stats.Total.Failed, 4);
    EXPECT_EQ(stats.TopMakes.front().Key, QStringLiteral("Opel"));

    // The page as the window shows it: the bars in the charts' green, red and grey, the
    // swatches of the legend beside them.
    const QImage page = window->preview()->grab().toImage();
    const QString screenshot = qEnvironmentVariable("KOVA_STATISTICS_SCREENSHOT");
    if (!screenshot.isEmpty())
        window->grab().save(screenshot);
    EXPECT_GT(PixelsOf(page, qRgb(0, 128, 0)), 200);
    EXPECT_GT(PixelsOf(page, qRgb(255, 0, 0)), 200);
    EXPECT_GT(PixelsOf(page, qRgb(128, 128, 128)), 100);
    // By month one bar carries all eight tests: more green than in the weekly bars.
    ChooseMarch(*window, 2);
    const QImage monthly = window->preview()->grab().toImage();
    EXPECT_GT(PixelsOf(monthly, qRgb(0, 128, 0)), PixelsOf(page, qRgb(0, 128, 0)));
    EXPECT_TRUE(station.takeErrors().isEmpty());
}

TEST(StatisticsWindow, PrintsAndSavesOneA4Page) {
    TestStation station;
    station.start();
    StoreStation(station.assi().database());
    StatisticsWindow *window = OpenStatistics(station.assi());
    ASSERT_TRUE(window);
    ChooseMarch(*window, 1);

    const QString pdf = station.path(QStringLiteral("statistik.pdf"));
    window->savePdf(pdf);
    const QByteArray saved = ReadFileBytes(pdf);
    EXPECT_TRUE(saved.startsWith("%PDF"));
    EXPECT_EQ(PdfPages(saved), 1);
    EXPECT_TRUE(saved.contains("A4") || saved.contains("595"));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(station.path(QStringLiteral("printed.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    window->printOn(printer);
    const QByteArray printed = ReadFileBytes(station.path(QStringLiteral("printed.pdf")));
    EXPECT_TRUE(printed.startsWith("%PDF"));
    EXPECT_EQ(PdfPages(printed), 1);

    // The database's own file is never written over by a PDF.
    EXPECT_THROW(window->savePdf(station.assi().database().filePath()), KovaError);
    EXPECT_TRUE(station.takeErrors().isEmpty());
}

TEST(StatisticsWindow, OlderTestsAreJudgedInTheBackground) {
    TestStation station;
    station.create();
    // Tests stored before the window starts, never judged.
    StoreStation(station.assi().database());
    {
        KeptResults kept(station.assi().database(), station.assi().state());
        ASSERT_EQ(kept.staleIds().size(), 14u);
    }
    station.assi().show();
    BackgroundJudging *background = FindBackgroundJudging(&station.assi());
    ASSERT_TRUE(background);
    for (int i = 0; i < 600 && background->progress().Running; ++i)
        QTest::qWait(50);
    const BackgroundJudging::Progress progress = background->progress();
    EXPECT_FALSE(progress.Running);
    EXPECT_TRUE(progress.Error.isEmpty()) << progress.Error.toStdString();
    EXPECT_EQ(progress.Total, 14);
    EXPECT_EQ(progress.Done, 14);
    KeptResults kept(station.assi().database(), station.assi().state());
    EXPECT_TRUE(kept.staleIds().empty());

    // Opened now, the window has nothing left to judge.
    StatisticsWindow *window = OpenStatistics(station.assi());
    ASSERT_TRUE(window);
    ChooseMarch(*window, 2);
    EXPECT_EQ(window->statistics()->JudgedAgain, 0);
    EXPECT_EQ(window->judgingText()->text(), QStringLiteral("Alle Tests sind beurteilt."));
    EXPECT_TRUE(station.takeErrors().isEmpty());
}

TEST(StatisticsWindow, CaptionsFollowTheLanguage) {
    TestStation station;
    station.start();
    TfoAssi &assi = station.assi();
    assi.state().LanguageIndex = 2;
    assi.state().applyLanguage();
    assi.ApplyCaptions();
    EXPECT_EQ(assi.findChild<QAction *>(QStringLiteral("Statistik1"))->text(),
              QStringLiteral("Statistics"));
    StatisticsWindow *window = OpenStatistics(assi);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Station statistics"));
    EXPECT_EQ(window->groupingChoice()->itemText(1), QStringLiteral("per week"));
    EXPECT_EQ(window->pdfButton()->text(), QStringLiteral("Save as PDF…"));
    EXPECT_TRUE(station.takeErrors().isEmpty());
}
