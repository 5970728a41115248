// The main window on a PostgreSQL server of its own that is stopped for some seconds while the
// lane sends tests at its pace, and started again. (Skipped without a test server.)
#include "Assis.h"
#include "app/pagedlistmodel.h"
#include "app/station.h"
#include "lanestream.h"
#include "ownserver.h"
#include "station.h"
#include "store/database.h"
#include "store/engineconfig.h"
#include "testdatabase.h"
#include "testlisttab.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// How long the server stays away.
constexpr int OutageMs = 6000;
constexpr int TestsWhileAway = 12;

// Sends one test at the lane's 960 bytes a second, a frame at a time, receiving meanwhile, and
// the lane's next frame, which releases the test's end.
void SendAtLineSpeed(PseudoTerminal &lane, const QByteArray &plate) {
    const QByteArray bytes = TestStation::TestBytes(plate) + LaneStream().sync().bytes();
    for (int at = 0; at < bytes.size(); at += 96) {
        ASSERT_TRUE(lane.write(bytes.mid(at, 96)));
        QTest::qWait(100);
    }
}

} // namespace

// While the server is away the window goes on receiving, says the break once in the error box and
// shows that the database cannot be reached; once the server is back every test that arrived
// meanwhile is stored, in its order, and the window shows the database reachable again.
TEST(DatabaseServer, TestsArrivingWhileTheServerIsStoppedAreAllStoredInOrderAfterItReturns) {
    if (!TestServer())
        GTEST_SKIP() << TestDatabase::SkipReason;
    OwnTestServer server;
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    TestStation station;
    EngineConfig config;
    config.AddServerAlias(KovaAliasName, server.connection());
    config.Save(EngineConfig::UserFilePath());
    station.start();
    ASSERT_TRUE(station.playAndWait(station.lane, "BEFORE 1", 1));
    QLabel &label = *station.assi().laDatenbank();
    EXPECT_TRUE(label.isHidden());

    ASSERT_EQ(server.stop(), QString());
    QElapsedTimer away;
    away.start();
    QStringList expected{QStringLiteral("BEFORE 1")};
    for (int i = 1; i <= TestsWhileAway; ++i) {
        const QByteArray plate = "AWAY " + QByteArray::number(i);
        expected.prepend(QString::fromLatin1(plate));
        SendAtLineSpeed(station.lane, plate);
        // The tests are spread over the time the server is away.
        QTest::qWait(OutageMs / TestsWhileAway - 250);
    }
    QTest::qWait(int(std::max<qint64>(0, OutageMs - away.elapsed())));
    EXPECT_EQ(station.unprocessed().model().rowCount(), 1);
    EXPECT_TRUE(WaitFor([&] { return station.assi().station().WaitingTests() == TestsWhileAway; }));
    EXPECT_TRUE(label.isVisible());
    EXPECT_EQ(label.text(), QStringLiteral("Datenbank nicht erreichbar – neuer Versuch …"));
    // The whole text shows beside the buttons.
    EXPECT_GE(label.width(), label.sizeHint().width());
    const QStringList errors = station.takeErrors();
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();

    ASSERT_EQ(server.start(), QString());
    ASSERT_TRUE(WaitFor(
        [&] { return station.unprocessed().model().rowCount() == TestsWhileAway + 1; }, 20000))
        << Plates(station.unprocessed()).join(' ').toStdString();
    EXPECT_EQ(Plates(station.unprocessed()), expected);
    EXPECT_TRUE(label.isHidden());
    EXPECT_EQ(station.assi().station().WaitingTests(), 0);
    // Receiving goes on as before.
    ASSERT_TRUE(station.playAndWait(station.lane, "AFTER 14", TestsWhileAway + 2));
    EXPECT_TRUE(station.takeErrors().isEmpty());
}
