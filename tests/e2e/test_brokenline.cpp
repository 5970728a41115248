// Capture storing into a PostgreSQL database over a line that breaks at a chosen moment of the
// store: before the insert or the commit reaches the server, or after the server carried it out
// but before its answer came back. Whatever the moment, the test waits, and once the line is whole
// again it is stored once and handed on once, under the key its row has. (Skipped without a test
// server.)
#include "app/appstate.h"
#include "base/error.h"
#include "lanestream.h"
#include "linecut.h"
#include "link/framereceiver.h"
#include "link/testcapture.h"
#include "store/database.h"
#include "store/dataset.h"
#include "testdatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct RecordingPrinter : NewTestPrinter {
    void PrintNewTest(int32_t Id) override { printed.push_back(Id); }
    std::vector<int32_t> printed;
};

struct StoredRow {
    int32_t id;
    QString registration;
};

// The rows of the test table, read over a connection of their own.
std::vector<StoredRow> StoredRows(const ServerConnection &server) {
    KovaDatabase database(server);
    QSqlQuery query =
        database.prepare(QStringLiteral("SELECT Id, Kennzeichen FROM Messungen ORDER BY Id"));
    database.exec(query);
    std::vector<StoredRow> rows;
    while (query.next())
        rows.push_back({query.value(0).toInt(), query.value(1).toString().trimmed()});
    return rows;
}

struct BreakCase {
    const char *name;
    LineCut::Moment moment;
    QByteArray marker;
};

} // namespace

TEST(BrokenLine, EveryTestIsStoredOnceAndHandedOnOnceWhereverTheLineBreaks) {
    const std::optional<ServerConnection> shared = TestServer();
    if (!shared)
        GTEST_SKIP() << TestDatabase::SkipReason;
    const BreakCase cases[] = {
        // The driver prepares each statement on the server, then executes it by name.
        {"the insert is never prepared", LineCut::Moment::BeforeStatement, "INSERT INTO Messungen"},
        {"the insert runs, its answer never comes back", LineCut::Moment::BeforeAnswer, "EXECUTE"},
        {"the commit never reaches the server", LineCut::Moment::BeforeStatement, "COMMIT"},
        {"the commit runs, its answer never comes back", LineCut::Moment::BeforeAnswer, "COMMIT"},
    };
    for (const BreakCase &c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase testDb("PostgreSQL");
        ASSERT_TRUE(testDb.server());
        const ServerConnection server = *testDb.server();
        LineCut line(server);
        ASSERT_TRUE(line.error().isEmpty()) << line.error().toStdString();
        auto database = std::make_unique<KovaDatabase>(line.connection());
        KovaTable messungen(*database, MessungenTable());
        messungen.open();
        AppState state;
        RecordingPrinter printer;
        TestCapture capture(state.capture, state.curves, messungen, &printer);
        FrameReceiver receiver(capture);

        LaneStream().syncPattern().feed(receiver);
        NumberedTest(1).feed(receiver);
        ASSERT_EQ(printer.printed, std::vector<int32_t>{1});

        line.cutAt(c.moment, c.marker);
        EXPECT_THROW(NumberedTest(2).feed(receiver), KovaError);
        EXPECT_TRUE(line.cut());
        EXPECT_FALSE(database->connected());
        EXPECT_EQ(capture.WaitingTests(), 1);
        EXPECT_EQ(printer.printed, std::vector<int32_t>{1});

        // The line is whole again: the connection is made anew and the test stored, or found
        // stored, once.
        database->reconnect();
        capture.StoreWaitingTests();
        EXPECT_EQ(capture.WaitingTests(), 0);
        const std::vector<StoredRow> rows = StoredRows(server);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1].registration, QStringLiteral("T-2"));
        EXPECT_EQ(printer.printed, (std::vector<int32_t>{1, rows[1].id}));
        // Capture's table stands on the row it handed on.
        EXPECT_EQ(messungen.fieldInt(QStringLiteral("Id")), rows[1].id);
        EXPECT_EQ(messungen.fieldText(QStringLiteral("Kennzeichen")), QStringLiteral("T-2"));
    }
}
