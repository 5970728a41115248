// The main window on a station's whole history: start-up to a shown window, the first page of
// each list, and scrolling the archive grid to its end, with the memory the program then holds.
//
//   bench_mainwindow WORKDIR [TESTS]
//
// WORKDIR holds the station (settings, kovadb/); a database of TESTS tests (default 1,000,000)
// is built there in bulk when it has none. Run with QT_QPA_PLATFORM=offscreen and
// XDG_CONFIG_HOME pointing to a folder without an engine configuration (run-mainwindow-bench.sh
// does both).
#include "app/pagedlistmodel.h"
#include "appwindows.h"
#include "benchsupport.h"
#include "canvas/fonts.h"
#include "errorbox.h"
#include "store/database.h"
#include "testlisttab.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTextStream>
#include <QThread>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int VehicleCount = 50000;
constexpr int UnprocessedCount = 500;

QTextStream &Out() {
    static QTextStream out(stdout);
    return out;
}

void Report(const char *what, double value, const char *unit) {
    Out() << QString::fromLatin1(what).leftJustified(48) << QString::number(value, 'f', 1) << ' '
          << unit << Qt::endl;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void Exec(KovaDatabase &database, const QString &sql) {
    QSqlQuery query = database.prepare(sql);
    database.exec(query);
}

// Every test carries the print and curve texts of the realistic test of the fixtures; 50,000
// vehicles, each with a vehicle row. The newest tests are of today, one day holds 1,000 tests; the
// newest 500 wait unprocessed, all others are filed.
void BuildDatabase(const QString &folder, int tests) {
    KovaDatabase database(folder);
    Exec(database, QStringLiteral("PRAGMA synchronous=OFF"));
    Exec(database, QStringLiteral("BEGIN"));
    QSqlQuery insert = database.prepare(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO Messungen (Id, Kennzeichen, Datum, Uhrzeit, AuftragsNr, Km, HU, AU, "
            "Bearbeitet, Druckdaten, Grafikdaten) SELECT i, 'RO-MS ' || substr('0000' || (i % "
            "%2), -5), date('now', '-' || ((%1 - i) / 1000) || ' days'), '14:05:33', 'A' || i, "
            "i, '06.2027', '06.2027', CASE WHEN i > %1 - %3 THEN 'n' ELSE 'j' END, :print, "
            ":curves FROM n")
            .arg(tests)
            .arg(VehicleCount)
            .arg(UnprocessedCount));
    insert.bindValue(QStringLiteral(":print"), BenchFixture("realistic-printdata.txt"));
    insert.bindValue(QStringLiteral(":curves"), BenchFixture("realistic-curvedata.txt"));
    database.exec(insert);
    Exec(database,
         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i "
                        "< %1) INSERT INTO Kfz (Kennzeichen, Fabrikat, Modell, Name, Vorname, "
                        "Ort) SELECT 'RO-MS ' || substr('0000' || i, -5), 'Fabrikat', 'Modell', "
                        "'Name ' || i, 'Vorname', 'Ort' FROM n")
             .arg(VehicleCount - 1));
    Exec(database, QStringLiteral("COMMIT"));
}

// Lets the window paint what it shows.
void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv) {
    QElapsedTimer sinceLaunch;
    sinceLaunch.start();
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        Out() << "usage: bench_mainwindow WORKDIR [TESTS]" << Qt::endl;
        return 2;
    }
    const QString workDir = QDir(args[1]).absolutePath();
    const int tests = args.size() > 2 ? args[2].toInt() : 1000000;
    const QString folder = workDir + QStringLiteral("/kovadb");
    if (!QFileInfo::exists(folder + QLatin1Char('/') + KovaDatabase::LocalFileName)) {
        QElapsedTimer build;
        build.start();
        BuildDatabase(folder, tests);
        Report("building the database (once)", build.elapsed() / 1000.0, "s");
        // Written with synchronous=OFF: the disk writes it back for seconds after. The start-up
        // is timed once that is done and the disk has gone quiet, not while it writes.
        sync();
        QThread::sleep(2);
        sinceLaunch.restart();
    }
    QStringList errors;
    SetErrorBoxHook([&errors](QWidget *, const QString &text) { errors << text; });
    QDir::setCurrent(workDir);
    InstallFontSubstitutions();

    AssiOptions options;
    options.startUp.WorkDir = workDir;
    options.startUp.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const qint64 applicationReady = sinceLaunch.elapsed();
    auto windows = CreateAssistantWindows(options);
    const qint64 windowsCreated = sinceLaunch.elapsed();
    TfoAssi &assi = *windows->foAssi;
    assi.show();
    Settle();
    Report("start-up to the shown main window", double(sinceLaunch.elapsed()), "ms");
    Report("  of which the application object", double(applicationReady), "ms");
    Report("  of which creating the seven windows", double(windowsCreated - applicationReady),
           "ms");

    QElapsedTimer timer;
    timer.start();
    assi.ShowUnprocessed();
    Settle();
    Report("first page of the unprocessed list", double(timer.nsecsElapsed()) / 1e6, "ms");
    Out() << "  rows read so far: " << assi.unprocessedTab()->model().rowCount() << Qt::endl;

    timer.restart();
    assi.tabs()->setCurrentIndex(TfoAssi::TabArchive);
    Settle();
    Report("first page of the archive (newest test)", double(timer.nsecsElapsed()) / 1e6, "ms");
    TestListTab &archive = *assi.archiveTab();
    QTableView *grid = archive.grid();
    Out() << "  rows read so far: " << archive.model().rowCount() << Qt::endl;

    // To the end (the oldest test): the grid reads the keys of the rows it scrolls past.
    timer.restart();
    while (archive.model().canFetchMore()) {
        grid->scrollToBottom();
        QCoreApplication::processEvents();
    }
    grid->scrollToBottom();
    Settle();
    Report("archive: scrolling to its end", double(timer.elapsed()) / 1000.0, "s");
    timer.restart();
    grid->scrollToTop();
    Settle();
    Report("archive: back to the top", double(timer.nsecsElapsed()) / 1e6, "ms");

    // Dragging the scroll bar's thumb: 500 far jumps across the whole archive.
    QScrollBar *bar = grid->verticalScrollBar();
    constexpr int Jumps = 500;
    timer.restart();
    for (int i = 1; i <= Jumps; ++i) {
        bar->setValue(int(qint64(bar->maximum()) * i / Jumps));
        grid->viewport()->repaint();
    }
    Report("archive: one far jump of the thumb, shown", double(timer.elapsed()) / Jumps, "ms");
    // Page Down from the middle, 2,000 pages.
    bar->setValue(bar->maximum() / 2);
    Settle();
    constexpr int Pages = 2000;
    timer.restart();
    for (int i = 0; i < Pages; ++i) {
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        grid->viewport()->repaint();
    }
    Report("archive: one page down, shown", double(timer.elapsed()) / Pages, "ms");
    Out() << "  rows: " << archive.model().rowCount() << ", rows per page: " << bar->pageStep()
          << ", pages fetched: " << archive.model().pagesFetched() << Qt::endl;
    Report("peak memory of the program (max RSS)", PeakMegabytes(), "MB");
    if (!errors.isEmpty())
        Out() << "errors: " << errors.join(QStringLiteral("; ")) << Qt::endl;
    windows.reset();
    return errors.isEmpty() ? 0 : 1;
}
