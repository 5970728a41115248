// The receiving core of a workstation on a real SQLite station and real pseudo-terminals, with a
// clock the test moves: hours of a station's life without waiting for them.
#include "app/appstate.h"
#include "app/currenttest.h"
#include "app/printservice.h"
#include "app/station.h"
#include "base/error.h"
#include "lanestream.h"
#include "link/comport.h"
#include "link/framereceiver.h"
#include "link/testcapture.h"
#include "lockingshell.h"
#include "ownserver.h"
#include "pty.h"
#include "rawsqlite.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/schema.h"
#include "testdatabase.h"
#include "teststate.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Lists and texts as gtest prints them when an expectation fails.
static void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}
static void PrintTo(const QStringList &texts, std::ostream *out) {
    *out << '{' << texts.join(QStringLiteral(" | ")).toStdString() << '}';
}

namespace {

// What the station told, in order.
struct Recorder : StationListener {
    QStringList events;
    QStringList errors;
    QStringList drops;
    QList<int32_t> stored;
    QList<PortState> portStates;
    QList<bool> reachable;
    QList<HousekeepingResult> housekeeping;

    void TestStored(int32_t id, const QString &registration) override {
        stored << id;
        events << QStringLiteral("stored %1 %2").arg(id).arg(registration.trimmed());
    }
    void CurrentTestChanged(int32_t id) override { events << QStringLiteral("current %1").arg(id); }
    void TestDropped(const Said &notice) override { drops << notice.English(); }
    void StationError(const Said &error) override { errors << error.English(); }
    void PortStateChanged(PortState state) override { portStates << state; }
    void DatabaseReachable(bool now) override { reachable << now; }
    void HousekeepingDone(const HousekeepingResult &result) override { housekeeping << result; }
};

// An A4 page at 72 dpi that no painter can begin on, as a printer that cannot start a job.
class DeadPage : public QPaintDevice {
public:
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return 595;
        case PdmHeight:
            return 842;
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
        case PdmNumColors:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 72; // the resolutions
        }
    }
};

// A printer that paints each job onto an A4 page of its own at 72 dpi, or fails to start any.
class PagePrinter : public ReportPrinter {
public:
    explicit PagePrinter(bool works = true) : m_works(works) {}
    QPaintDevice &StartJob(const QString &title) override {
        titles << title;
        if (!m_works)
            return m_dead;
        m_page = QImage(595, 842, QImage::Format_RGB32);
        m_page.setDotsPerMeterX(2835);
        m_page.setDotsPerMeterY(2835);
        m_page.fill(Qt::white);
        return m_page;
    }
    void JobFailed() override { ++failures; }
    QStringList titles;
    int failures = 0;

private:
    bool m_works;
    QImage m_page;
    DeadPage m_dead;
};

QByteArray TestBytes(const QByteArray &plate) {
    LaneStream stream;
    stream.syncPattern().vehicleBlock("KM  123456", plate, "HU/AU     065075").endOfTest();
    // The frames after the end of the test release it, as the lane's next frames would.
    stream.sync().sync();
    return stream.bytes();
}

// A station in a folder of its own (the current directory, for "COMn:"), its database a real
// SQLite file, its clock moved by the test.
class StationTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(dir.path());
        openDatabase(QStringLiteral("kovadb"));
        state = MakeTestState();
        clock.now = [this] { return now; };
        clock.steadyMs = [this] { return steadyMs; };
    }
    void TearDown() override {
        station.reset();
        current.reset();
        database.reset();
        QDir::setCurrent(m_previousDir);
    }

    // A new, empty database in this folder of the station.
    void openDatabase(const QString &folder) {
        station.reset();
        current.reset();
        database = std::make_unique<KovaDatabase>(dir.filePath(folder));
        databaseFile = database->filePath();
    }
    void makeStation(ReportPrinter *printer = nullptr) {
        current = std::make_unique<CurrentTest>(*state, *database);
        station = std::make_unique<Station>(*state, *database, *current, recorder, printer, clock);
    }
    void receive(const QByteArray &bytes) {
        station->ReceiveBytes(reinterpret_cast<const uint8_t *>(bytes.constData()),
                              int(bytes.size()));
    }
    // Polls until the station has read everything written into the line.
    void pollUntilRead(const PseudoTerminal &line) {
        for (int i = 0; i < 100000; ++i)
            if (station->Poll() == 0 && line.pendingAtSlave() == 0)
                return;
        ADD_FAILURE() << "the line was not read";
    }
    void advance(qint64 ms) {
        steadyMs += ms;
        now = now.addMSecs(ms);
    }
    QStringList storedPlates() {
        RawSqlite raw(databaseFile);
        QSqlQuery rows = raw.run(QStringLiteral("SELECT Kennzeichen FROM Messungen ORDER BY Id"));
        QStringList plates;
        while (rows.next())
            plates << rows.value(0).toString().trimmed();
        return plates;
    }
    void linkPort(const QString &device) {
        QDir(dir.path()).mkpath(QStringLiteral("ports"));
        const QString link = dir.filePath(QStringLiteral("ports/COM1"));
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(device, link));
    }

    QTemporaryDir dir;
    std::unique_ptr<KovaDatabase> database;
    QString databaseFile;
    std::unique_ptr<AppState> state;
    QDateTime now{QDate(2026, 3, 10), QTime(10, 0)};
    qint64 steadyMs = 1000000;
    StationClock clock;
    Recorder recorder;
    std::unique_ptr<CurrentTest> current;
    std::unique_ptr<Station> station;

private:
    QString m_previousDir;
};

} // namespace

TEST_F(StationTest, StoresEachTestInTheOrderItArrivedAndTellsIt) {
    makeStation();
    receive(TestBytes("A 1") + TestBytes("B 2") + TestBytes("C 3"));
    EXPECT_EQ(recorder.events, (QStringList{"stored 1 A 1", "stored 2 B 2", "stored 3 C 3"}));
    EXPECT_EQ(storedPlates(), (QStringList{"A 1", "B 2", "C 3"}));
    EXPECT_TRUE(recorder.errors.isEmpty()) << recorder.errors.join('\n').toStdString();
    // Without a printer (kovactl) no test becomes current by arriving.
    EXPECT_EQ(current->id(), 0);
}

// The database is locked by another program while tests arrive: the failure is told once, naming
// the file, the tests wait, each retry comes RetryIntervalMs after the last failure and not
// before, and once the lock is gone they are stored in their order, whole; receiving goes on.
TEST_F(StationTest, LockedDatabaseIsToldOnceAndTheTestsAreStoredInOrderLater) {
    for (const char *lock : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
        SCOPED_TRACE(lock);
        openDatabase(QString::fromLatin1(lock).replace(' ', '-'));
        recorder = Recorder();
        makeStation();
        receive(TestBytes("BEFORE 1"));
        {
            LockingShell shell(databaseFile, QString::fromLatin1(lock));
            receive(TestBytes("LOCKED 2"));
            receive(TestBytes("LOCKED 3"));
            ASSERT_EQ(station->WaitingTests(), 2);
            EXPECT_TRUE(station->StoreFailing());
            ASSERT_EQ(recorder.errors.size(), 1);
            EXPECT_TRUE(recorder.errors.first().contains(QStringLiteral("locked")))
                << recorder.errors.first().toStdString();
            EXPECT_TRUE(recorder.errors.first().contains(QDir::toNativeSeparators(databaseFile)))
                << recorder.errors.first().toStdString();

            // Not yet due: a poll does not try, so it does not wait for the engine's lock
            // time-out.
            advance(Station::RetryIntervalMs - 1);
            station->Poll();
            EXPECT_EQ(station->WaitingTests(), 2);
            // Due: tried, refused again, not told again.
            advance(1);
            station->Poll();
            EXPECT_EQ(station->WaitingTests(), 2);
            EXPECT_EQ(recorder.errors.size(), 1);
            shell.release();
        }
        station->Poll(); // the lock is gone, but the retry is not due yet
        EXPECT_EQ(station->WaitingTests(), 2);
        advance(Station::RetryIntervalMs);
        station->Poll();
        EXPECT_EQ(station->WaitingTests(), 0);
        EXPECT_FALSE(station->StoreFailing());
        EXPECT_EQ(storedPlates(), (QStringList{"BEFORE 1", "LOCKED 2", "LOCKED 3"}));
        EXPECT_EQ(recorder.events,
                  (QStringList{"stored 1 BEFORE 1", "stored 2 LOCKED 2", "stored 3 LOCKED 3"}));

        // Every stored test is whole: its own twelve lines, nothing of another test.
        {
            RawSqlite raw(databaseFile);
            QSqlQuery rows =
                raw.run(QStringLiteral("SELECT Kennzeichen, Druckdaten FROM Messungen"));
            while (rows.next()) {
                const QByteArray text = rows.value(1).toByteArray();
                EXPECT_EQ(text.count("\r\n"), 12) << text.data();
                EXPECT_TRUE(text.contains(rows.value(0).toByteArray().trimmed()));
            }
        }
        // Receiving goes on as before.
        receive(TestBytes("AFTER 4"));
        EXPECT_EQ(storedPlates().size(), 4);
        EXPECT_EQ(recorder.errors.size(), 1);
    }
}

// A test that never ends is dropped once a text of it passes the cap, told once, and the next
// test is stored.
TEST_F(StationTest, TestPastTheCapIsDroppedToldOnceAndReceivingGoesOn) {
    makeStation();
    LaneStream start;
    start.syncPattern().vehicleBlock("KM  1", "RUNAWAY", "");
    receive(start.bytes());
    for (int i = 0; i < 10000 && recorder.drops.isEmpty(); ++i)
        receive(LaneStream().curve(uint8_t(i % 96), QByteArray(510, char(i))).bytes());
    ASSERT_EQ(recorder.drops.size(), 1);
    EXPECT_TRUE(recorder.drops.first().contains(QStringLiteral("dropped")))
        << recorder.drops.first().toStdString();
    // A poll ends behind a long frame when fewer bytes are left than it had: the lane's next
    // frames release the rest.
    receive(TestBytes("AFTER 1"));
    receive(LaneStream().sync().sync().bytes());
    EXPECT_EQ(storedPlates(), QStringList{"AFTER 1"});
    EXPECT_EQ(recorder.drops.size(), 1);
    EXPECT_TRUE(recorder.errors.isEmpty()) << recorder.errors.join('\n').toStdString();
}

// "Sofort Drucken": the stored test becomes the current test (evaluated) before its numeric
// report is printed, titled with its registration; with another print mode nothing is printed
// and the current test stays.
TEST_F(StationTest, ImmediatePrintMakesThePrintedTestCurrent) {
    struct Case {
        int printMode;
        QStringList titles;
        int32_t currentId;
    } cases[] = {{1, {"A 1", "B 2"}, 2}, {2, {}, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.printMode);
        openDatabase(QStringLiteral("kovadb-%1").arg(c.printMode));
        recorder = Recorder();
        state->settings.PrintMode = c.printMode;
        PagePrinter printer;
        makeStation(&printer);
        receive(TestBytes("A 1") + TestBytes("B 2"));
        EXPECT_EQ(printer.titles.size(), c.titles.size());
        for (int i = 0; i < std::min(printer.titles.size(), c.titles.size()); ++i)
            EXPECT_TRUE(printer.titles[i].contains(c.titles[i])) << printer.titles[i].toStdString();
        EXPECT_EQ(current->id(), c.currentId);
        if (c.printMode == 1) {
            EXPECT_EQ(recorder.events,
                      (QStringList{"stored 1 A 1", "current 1", "stored 2 B 2", "current 2"}));
            EXPECT_EQ(current->registration().trimmed(), QStringLiteral("B 2"));
            EXPECT_EQ(current->labels().laKennzeichen, QStringLiteral("B 2"));
        }
        EXPECT_TRUE(recorder.errors.isEmpty()) << recorder.errors.join('\n').toStdString();
        station.reset();
    }
}

// A printer that cannot start the job: every test is stored and current all the same, and the
// error is told once, not for every test, while receiving goes on.
TEST_F(StationTest, FailingImmediatePrintStoresEveryTestAndTellsTheError) {
    state->settings.PrintMode = 1;
    PagePrinter printer(false);
    makeStation(&printer);
    receive(TestBytes("A 1") + TestBytes("B 2"));
    EXPECT_EQ(storedPlates(), (QStringList{"A 1", "B 2"}));
    EXPECT_EQ(station->WaitingTests(), 0);
    EXPECT_EQ(current->id(), 2);
    ASSERT_EQ(recorder.errors.size(), 1) << recorder.errors.join('\n').toStdString();
    EXPECT_EQ(recorder.errors.first(),
              QStringLiteral("The printer could not start the print job."));
    // Every failed job left the printer ready for the next.
    EXPECT_EQ(printer.failures, 2);
}

// The housekeeping runs on every 101st tick, deleting the unprocessed tests older than the period
// (one day kept with period 1), and tells how many.
TEST_F(StationTest, HousekeepingRunsOnEvery101stTick) {
    makeStation();
    {
        KovaTable table(*database, MessungenTable());
        table.open();
        for (const QDate &date : {QDate(2026, 3, 1), QDate(2026, 3, 2), QDate(2026, 3, 10)}) {
            table.append();
            table.setField(QStringLiteral("Kennzeichen"), QStringLiteral("OLD"));
            table.setField(QStringLiteral("Datum"), date);
            table.setField(QStringLiteral("Bearbeitet"), QStringLiteral("n"));
            table.post();
        }
    }
    for (int tick = 1; tick <= Station::HousekeepingTicks; ++tick)
        station->HousekeepingTick();
    EXPECT_TRUE(recorder.housekeeping.isEmpty());
    EXPECT_EQ(station->housekeepingTicks(), Station::HousekeepingTicks);
    station->HousekeepingTick();
    EXPECT_EQ(station->housekeepingTicks(), 0);
    ASSERT_EQ(recorder.housekeeping.size(), 1);
    EXPECT_EQ(recorder.housekeeping.first().Deleted, 2);
    EXPECT_EQ(storedPlates().size(), 1);

    // The same rounded day: the next run does nothing.
    for (int tick = 0; tick <= Station::HousekeepingTicks; ++tick)
        station->HousekeepingTick();
    EXPECT_EQ(recorder.housekeeping.size(), 1);
    EXPECT_TRUE(recorder.errors.isEmpty()) << recorder.errors.join('\n').toStdString();
}

// The device behind "COM1:" goes away and a new one is linked under the name: the station says
// the port waits, opens the new device by itself once a second, and stores what it sends; the
// test whose end arrived last before the device went away is stored at the end.
TEST_F(StationTest, PortThatGoesAwayAndComesBackIsOpenedAgain) {
    makeStation();
    auto first = std::make_unique<PseudoTerminal>();
    linkPort(first->slavePath());
    station->OpenPort(QStringLiteral("COM1:"));
    EXPECT_EQ(station->portState(), PortState::Open);
    ASSERT_TRUE(first->write(TestBytes("BEFORE 1")));
    pollUntilRead(*first);
    EXPECT_EQ(storedPlates(), QStringList{"BEFORE 1"});

    first.reset(); // the adapter is unplugged
    station->Poll();
    EXPECT_EQ(station->portState(), PortState::Waiting);
    PseudoTerminal second;
    linkPort(second.slavePath());
    station->Poll(); // tried again only a second after the last try
    EXPECT_EQ(station->portState(), PortState::Waiting);
    advance(TComport::ReopenIntervalMs);
    station->Poll();
    EXPECT_EQ(station->portState(), PortState::Open);
    EXPECT_EQ(recorder.portStates,
              (QList<PortState>{PortState::Open, PortState::Waiting, PortState::Open}));

    LaneStream last;
    last.syncPattern().vehicleBlock("KM  1", "AFTER 2", "").endOfTest();
    ASSERT_TRUE(second.write(last.bytes()));
    pollUntilRead(second);
    EXPECT_EQ(storedPlates(), QStringList{"BEFORE 1"}); // its end waits for a next byte
    EXPECT_TRUE(station->Finish());
    EXPECT_EQ(storedPlates(), (QStringList{"BEFORE 1", "AFTER 2"}));
    station->ClosePort();
    EXPECT_EQ(station->portState(), PortState::Closed);
    EXPECT_TRUE(recorder.errors.isEmpty()) << recorder.errors.join('\n').toStdString();
}

// Loading a test makes it current and evaluates it; decoding it again keeps the same test; an Id
// that names no test leaves the current test as it was.
TEST_F(StationTest, CurrentTestLoadsEvaluatesAndKeepsItsTest) {
    makeStation();
    receive(TestBytes("A 1") + TestBytes("B 2"));
    ASSERT_TRUE(current->load(1));
    EXPECT_EQ(current->id(), 1);
    EXPECT_EQ(current->labels().laKennzeichen, QStringLiteral("A 1"));
    EXPECT_FALSE(current->load(99));
    EXPECT_EQ(current->id(), 1);
    EXPECT_TRUE(current->decodeAgain());
    EXPECT_EQ(current->id(), 1);
    EXPECT_EQ(current->labels().laKennzeichen, QStringLiteral("A 1"));
}

namespace {

// The station on a PostgreSQL server of its own, which the test stops and starts again.
class ServerStationTest : public StationTest {
protected:
    void SetUp() override {
        if (!TestServer())
            GTEST_SKIP() << TestDatabase::SkipReason;
        StationTest::SetUp();
        server = std::make_unique<OwnTestServer>();
        ASSERT_TRUE(server->error().isEmpty()) << server->error().toStdString();
        database = std::make_unique<KovaDatabase>(server->connection());
    }
    void TearDown() override {
        StationTest::TearDown();
        server.reset();
    }
    QStringList storedPlates() const {
        KovaDatabase reader(server->connection());
        QSqlQuery rows =
            reader.prepare(QStringLiteral("SELECT Kennzeichen FROM Messungen ORDER BY Id"));
        reader.exec(rows);
        QStringList plates;
        while (rows.next())
            plates << rows.value(0).toString().trimmed();
        return plates;
    }

    std::unique_ptr<OwnTestServer> server;
};

} // namespace

// The server stops while tests arrive: the break is told once and shown, the tests wait, each
// retry (with a new connection) comes RetryIntervalMs after the last, and once the server is back
// they are stored in their order and the database shows as reachable again.
TEST_F(ServerStationTest, TestsArrivingWhileTheServerIsStoppedAreStoredInOrderOnceItIsBack) {
    makeStation();
    receive(TestBytes("BEFORE 1"));
    ASSERT_EQ(server->stop(), QString());
    receive(TestBytes("DOWN 2"));
    receive(TestBytes("DOWN 3"));
    EXPECT_EQ(station->WaitingTests(), 2);
    EXPECT_FALSE(station->DatabaseReachable());
    EXPECT_EQ(recorder.reachable, QList<bool>{false});
    ASSERT_EQ(recorder.errors.size(), 1);
    for (int retry = 0; retry < 3; ++retry) {
        advance(Station::RetryIntervalMs);
        station->Poll();
    }
    EXPECT_EQ(station->WaitingTests(), 2);
    EXPECT_EQ(recorder.errors.size(), 1) << recorder.errors.join('\n').toStdString();

    ASSERT_EQ(server->start(), QString());
    receive(TestBytes("BACK 4")); // joins the queue: the retry is not due yet
    EXPECT_EQ(station->WaitingTests(), 3);
    advance(Station::RetryIntervalMs);
    station->Poll();
    EXPECT_EQ(station->WaitingTests(), 0);
    EXPECT_FALSE(station->StoreFailing());
    EXPECT_TRUE(station->DatabaseReachable());
    EXPECT_EQ(recorder.reachable, (QList<bool>{false, true}));
    EXPECT_EQ(storedPlates(), (QStringList{"BEFORE 1", "DOWN 2", "DOWN 3", "BACK 4"}));
    EXPECT_EQ(recorder.events, (QStringList{"stored 1 BEFORE 1", "stored 2 DOWN 2",
                                            "stored 3 DOWN 3", "stored 4 BACK 4"}));
    EXPECT_EQ(recorder.errors.size(), 1);
}

// A break that another reader of the database met, with no test waiting: the station shows it,
// connects again by itself once the server is back, and shows that; nothing is told as an error
// (the reader said it).
TEST_F(ServerStationTest, BrokenConnectionWithNoTestWaitingIsMadeAgainByItself) {
    makeStation();
    receive(TestBytes("BEFORE 1"));
    ASSERT_EQ(server->stop(), QString());
    EXPECT_THROW(current->load(1), KovaError);
    station->Poll();
    EXPECT_EQ(recorder.reachable, QList<bool>{false});
    advance(Station::RetryIntervalMs);
    station->Poll(); // the server is still away
    EXPECT_FALSE(database->connected());

    ASSERT_EQ(server->start(), QString());
    station->Poll(); // not due
    EXPECT_FALSE(database->connected());
    advance(Station::RetryIntervalMs);
    station->Poll();
    EXPECT_TRUE(database->connected());
    EXPECT_EQ(recorder.reachable, (QList<bool>{false, true}));
    EXPECT_TRUE(current->load(1));
    EXPECT_TRUE(recorder.errors.isEmpty()) << recorder.errors.join('\n').toStdString();
}
