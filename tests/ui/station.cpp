/*
 * Gives each window test a station of its own inside a temporary folder. The constructor records
 * the current folder and XDG_CONFIG_HOME, points both into that folder, writes the settings file,
 * links COM1 to the lane's pseudo-terminal and sends error boxes into a list. The destructor
 * undoes these in reverse order. Folders chosen with ownProgramFolder or ownStationFolder only
 * take effect if chosen before create(), because create() reads them.
 */
#include "station.h"

#include "app/pagedlistmodel.h"
#include "errorbox.h"
#include "lanestream.h"
#include "store/database.h"
#include "store/dataset.h"
#include "testlisttab.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <utility>

// Eight little-endian int32 values make the 32 bytes; only the second to fourth come from the
// settings. For example, DeletePeriod fills bytes 8 to 11, and the fixed fifth value sits at byte
// 16, where StoreLanguage writes its language.
QByteArray SettingsBytes(const TestStationSettings &s) {
    const int32_t values[8] = {1, s.PrintMode, s.DeletePeriod, s.ComPort, 1, 1, 1, 2};
    QByteArray bytes;
    for (int32_t value : values) {
        char le[4];
        qToLittleEndian(value, le);
        bytes.append(le, 4);
    }
    return bytes;
}

TestStation::TestStation(const TestStationSettings &settings) {
    EXPECT_TRUE(dir.isValid());
    m_previousDir = QDir::currentPath();
    m_previousConfig = qgetenv("XDG_CONFIG_HOME");
    // The engine configuration is redirected before any window exists, so nothing reads or writes
    // the user's home.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    QDir::setCurrent(dir.path());
    WriteFileBytes(dir.filePath(QStringLiteral("KOVA_Assistant.ini")), SettingsBytes(settings));
    linkPort(1, lane.slavePath());
    // The hook captures this station, so the destructor must clear it before the station goes
    // away.
    SetErrorBoxHook([this](QWidget *, const QString &text) { m_errors << text; });
}

TestStation::~TestStation() {
    // The windows close first, while the hook still records, so error boxes raised during closing
    // also count as untaken.
    windows.reset();
    SetErrorBoxHook({});
    if (!m_errors.isEmpty())
        ADD_FAILURE() << m_errors.size() << " error box(es) the test did not expect:\n"
                      << errorText();
    QDir::setCurrent(m_previousDir);
    if (m_previousConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_previousConfig);
}

QStringList TestStation::takeErrors() {
    // The list is left empty, so the boxes a test takes here no longer fail it at the end.
    return std::exchange(m_errors, {});
}

std::string TestStation::errorText() const {
    return m_errors.join(QLatin1Char('\n')).toStdString();
}

void TestStation::create() {
    AssiOptions options;
    options.startUp.WorkDir = dir.path();
    // Folder paths end in '/', because callers append file names such as "Params.ini" directly.
    options.startUp.ProgramFolder =
        programFolder.isEmpty() ? BinDir() + QLatin1Char('/') : programFolder;
    options.startUp.StationFolder = stationFolder;
    // The clock reads now at each call, so a test can move the time after the windows exist.
    options.clock = [this] { return now; };
    windows = CreateAssistantWindows(options);
}

void TestStation::start() {
    create();
    assi().show();
}

QString TestStation::ownProgramFolder() {
    QDir(dir.path()).mkpath(QStringLiteral("program"));
    programFolder = dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
    return programFolder;
}

QString TestStation::ownStationFolder() {
    QDir(dir.path()).mkpath(QStringLiteral("station"));
    stationFolder = dir.filePath(QStringLiteral("station")) + QLatin1Char('/');
    return stationFolder;
}

TestListTab &TestStation::unprocessed() const {
    return *assi().unprocessedTab();
}

TestListTab &TestStation::archive() const {
    return *assi().archiveTab();
}

void TestStation::linkPort(int n, const QString &device) {
    QDir(dir.path()).mkpath(QStringLiteral("ports"));
    const QString link = dir.filePath(QStringLiteral("ports/COM%1").arg(n));
    // Any existing link is removed first, since QFile::link does not replace one.
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(device, link));
}

QByteArray TestStation::TestBytes(const QByteArray &plate) {
    LaneStream stream;
    stream.syncPattern().vehicleBlock("KM  123456", plate, "HU/AU     065075").endOfTest();
    // The frame after the end of the test releases it.
    stream.sync();
    return stream.bytes();
}

bool TestStation::playAndWait(PseudoTerminal &line, const QByteArray &plate, int rows) {
    if (!line.write(TestBytes(plate)))
        return false;
    // The receiver hands a poll's last frame on when the next bytes arrive: the lane's next
    // frames. Here a sync frame now and then plays that part.
    QElapsedTimer sinceSync;
    sinceSync.start();
    // A sync frame is sent at most every 300 ms until the row count matches. After 10 seconds the
    // wait gives up and returns false.
    return WaitFor(
        [&] {
            if (sinceSync.elapsed() > 300) {
                line.write(LaneStream().sync().bytes());
                sinceSync.restart();
            }
            return unprocessed().model().rowCount() == rows;
        },
        10000);
}

void TestStation::addTest(const QString &plate, const QDate &date, const QString &bearbeitet) {
    // The table must be opened and a row appended before fields are set; post() stores the row.
    KovaTable table(assi().database(), MessungenTable());
    table.open();
    table.append();
    table.setField(QStringLiteral("Kennzeichen"), plate);
    table.setField(QStringLiteral("Datum"), date);
    table.setField(QStringLiteral("Uhrzeit"), QTime(9, 30));
    table.setField(QStringLiteral("Bearbeitet"), bearbeitet);
    table.post();
}

void TestStation::addVehicle(const QString &plate, const QString &name) {
    KovaTable table(assi().database(), KfzTable());
    table.open();
    table.append();
    table.setField(QStringLiteral("Kennzeichen"), plate);
    table.setField(QStringLiteral("Name"), name);
    table.post();
}

void SaveScreenshot(QWidget *widget, const QString &name) {
    const QString folder = qEnvironmentVariable("KOVA_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

QStringList Plates(const TestListTab &tab) {
    QStringList plates;
    // Rows are read in the model's order, so the list matches the tab from top to bottom.
    for (int row = 0; row < tab.model().rowCount(); ++row)
        plates << tab.model().valueAt(row, QStringLiteral("Kennzeichen")).toString();
    return plates;
}
