// The list models fetch only the pages a view asks for, and every way of reaching a page (from a
// neighbour's key, from either end) gives the same rows as one plain query.
#include "app/listmodels.h"
#include "rawsqlite.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every tenth row (i % 10 == 3) is filed, which leaves 900 unprocessed tests.
constexpr int Rows = 1000;

class PagedList : public testing::Test {
protected:
    QTemporaryDir dir;
    KovaDatabase database{dir.path()};

    // Ids run 7, 10, …, 3004 (3i + 7), and plates run K-0000 to K-0999 in id order. Each row also
    // carries a 10000-byte zero blob in Druckdaten.
    void SetUp() override {
        RawSqlite raw(database.filePath());
        raw.run("BEGIN");
        // Ids with gaps, so that a row's number and its key differ.
        for (int i = 0; i < Rows; ++i)
            raw.run(QStringLiteral("INSERT INTO Messungen (Id, Kennzeichen, Datum, Bearbeitet, "
                                   "Druckdaten) VALUES (%1, 'K-%2', '2026-03-10', '%3', "
                                   "zeroblob(10000))")
                        .arg(3 * i + 7)
                        .arg(i, 4, 10, QLatin1Char('0'))
                        .arg(i % 10 == 3 ? "j" : "n"));
        // The vehicles are K-0003, K-0013, …, K-0993, exactly the 100 filed plates, named N0 to
        // N990.
        for (int i = 0; i < Rows; i += 10)
            raw.run(QStringLiteral("INSERT INTO Kfz (Kennzeichen, Name) VALUES ('K-%1', 'N%2')")
                        .arg(i + 3, 4, 10, QLatin1Char('0'))
                        .arg(i));
        raw.run("COMMIT");
    }

    // Every unprocessed registration, newest first, as one plain query gives them.
    QStringList expectedUnprocessed() {
        // Newest first means highest id first: K-0999 down to K-0000, skipping the filed plates.
        QStringList plates;
        for (int i = Rows - 1; i >= 0; --i)
            if (i % 10 != 3)
                plates << QStringLiteral("K-%1").arg(i, 4, 10, QLatin1Char('0'));
        return plates;
    }
};

QString Plate(const PagedListModel &model, int row) {
    return model.data(model.index(row, 0)).toString();
}

} // namespace

// Each order reads a new model after fetching to the end. The random order uses seed 42, so its
// 3000 reads over 900 rows repeat the same jumps between pages on every run.
TEST_F(PagedList, EveryOrderOfReadingGivesTheRowsOfOnePlainQuery) {
    const QStringList expected = expectedUnprocessed();
    struct Order {
        const char *name;
        std::vector<int> rows;
    };
    std::vector<int> forward(size_t(expected.size())), backward, random;
    for (int i = 0; i < expected.size(); ++i)
        forward[size_t(i)] = i;
    backward.assign(forward.rbegin(), forward.rend());
    QRandomGenerator generator(42);
    for (int i = 0; i < 3000; ++i)
        random.push_back(int(generator.bounded(expected.size())));
    for (const Order &order :
         {Order{"forward", forward}, Order{"backward", backward}, Order{"random", random}}) {
        SCOPED_TRACE(order.name);
        auto model = MakeUnprocessedModel(database);
        model->setQuery(UnprocessedQuery());
        // As a view scrolling to the end asks for them.
        while (model->canFetchMore())
            model->fetchMore();
        ASSERT_EQ(model->rowCount(), expected.size());
        for (int row : order.rows)
            ASSERT_EQ(Plate(*model, row), expected[row]) << "row " << row;
    }
}

// Before any cell is read the model shows PageRows rows and has fetched no page. Reading row 0
// fetches one page. A single fetchMore then brings the count to all 900 rows.
TEST_F(PagedList, TheNewestPageComesWithoutReadingTheWholeList) {
    auto model = MakeUnprocessedModel(database);
    model->setQuery(UnprocessedQuery());
    EXPECT_EQ(model->rowCount(), PagedListModel::PageRows);
    EXPECT_TRUE(model->canFetchMore());
    EXPECT_EQ(model->pagesFetched(), 0);
    EXPECT_EQ(Plate(*model, 0), QStringLiteral("K-0999"));
    EXPECT_EQ(model->pagesFetched(), 1);
    model->fetchMore();
    EXPECT_EQ(model->rowCount(), 900);
    EXPECT_FALSE(model->canFetchMore());
    EXPECT_EQ(Plate(*model, 899), QStringLiteral("K-0000"));
}

// Key 3004 (3 * 999 + 7, plate K-0999) is the newest and sits at row 0. Key 3005 belongs to no
// row, so rowOfKey gives -1, but nearestRow gives row 0. Key 0 is below every key, so nearestRow
// gives the last row.
TEST_F(PagedList, KeysFindTheirRowsReadingMoreKeysWhenNeeded) {
    auto model = MakeUnprocessedModel(database);
    model->setQuery(UnprocessedQuery());
    EXPECT_EQ(model->keyAt(0).toInt(), 3 * 999 + 7);
    EXPECT_EQ(model->rowOfKey(3 * 999 + 7), 0);
    EXPECT_EQ(model->rowOfKey(3 * 999 + 8), -1);
    EXPECT_EQ(model->nearestRow(3 * 999 + 8), 0);
    EXPECT_EQ(model->rowOfKey(7), 899); // beyond the first batch of keys
    EXPECT_EQ(model->nearestRow(0), model->rowCount() - 1);
}

// The model keeps its list of keys, so row 1 still exists but reads empty. After refresh the rows
// close up and K-0997 moves into row 1.
TEST_F(PagedList, ARowDeletedBehindTheModelLeavesAnEmptyRowUntilRefresh) {
    auto model = MakeUnprocessedModel(database);
    model->setQuery(UnprocessedQuery());
    RawSqlite(database.filePath()).run("DELETE FROM Messungen WHERE Kennzeichen = 'K-0998'");
    EXPECT_EQ(Plate(*model, 0), QStringLiteral("K-0999"));
    EXPECT_EQ(Plate(*model, 1), QString());
    model->refresh();
    EXPECT_EQ(Plate(*model, 1), QStringLiteral("K-0997"));
}

// All 100 filed tests have a vehicle. The newest is K-0993 (N990) and the oldest, row 99, has N0.
// Narrowing to K-0513 (i = 510) leaves its single row, named N510.
TEST_F(PagedList, TheArchiveListsFiledTestsWithAVehicleAndNarrowsToOne) {
    auto model = MakeArchiveModel(database);
    model->setQuery(ArchiveQuery());
    ASSERT_EQ(model->rowCount(), 100);
    EXPECT_EQ(Plate(*model, 0), QStringLiteral("K-0993"));
    EXPECT_EQ(model->valueAt(0, "Name").toString(), QStringLiteral("N990"));
    EXPECT_EQ(model->valueAt(99, "Name").toString(), QStringLiteral("N0"));
    model->setQuery(ArchiveQuery(QStringLiteral("K-0513")));
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->valueAt(0, "Name").toString(), QStringLiteral("N510"));
    // A registration with a quote is a value, not SQL.
    model->setQuery(ArchiveQuery(QStringLiteral("K' OR '1'='1")));
    EXPECT_EQ(model->rowCount(), 0);
}

// Vehicles are listed by registration. nearestRow gives the first one at or after the typed text,
// or the last row when none follows: K-0504 finds K-0513, and Z finds K-0993.
TEST_F(PagedList, TheVehicleSearchFindsTheNearestRegistration) {
    auto model = MakeVehicleModel(database);
    model->setQuery(VehicleQuery());
    struct Case {
        const char *typed;
        const char *found;
    } cases[] = {{"", "K-0003"},
                 {"K-05", "K-0503"},
                 {"K-0503", "K-0503"},
                 {"K-0504", "K-0513"},
                 {"Z", "K-0993"}};
    for (const Case &c : cases)
        EXPECT_EQ(model->valueAt(model->nearestRow(QString::fromLatin1(c.typed)), "Kennzeichen")
                      .toString(),
                  QString::fromLatin1(c.found))
            << c.typed;
}

// Under another connection's exclusive lock, reading two rows gives two empty cells but only one
// reported error. Row 0 reads normally once the lock is released.
TEST_F(PagedList, ARowThatCannotBeReadShowsEmptyAndItsErrorIsToldOnce) {
    auto model = MakeUnprocessedModel(database);
    model->setQuery(UnprocessedQuery());
    QStringList told;
    model->setErrorHandler([&told](const Said &said) { told << said.English(); });
    {
        // Another program holds the database locked while the grid paints two rows.
        RawSqlite other(database.filePath());
        other.run("BEGIN EXCLUSIVE");
        EXPECT_EQ(Plate(*model, 0), QString());
        EXPECT_EQ(Plate(*model, 1), QString());
        QCoreApplication::processEvents();
        other.run("ROLLBACK");
    }
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains("locked")) << told.first().toStdString();
    EXPECT_EQ(Plate(*model, 0), QStringLiteral("K-0999"));
}

namespace {

// A list cell shows a time in one form, whichever driver read it: the server hands over a QTime,
// the local file its ISO text.
TEST(ListCells, TimesReadTheSameFromEveryDriver) {
    // A QTime is shown as hh:mm:ss without milliseconds, and ISO text passes through unchanged. An
    // empty value shows empty, and text that is not a time is shown as it stands.
    struct Case {
        const char *name;
        QVariant value;
        QString shown;
    };
    const Case cases[] = {
        {"server", QVariant(QTime(18, 41, 31)), QStringLiteral("18:41:31")},
        {"server, with milliseconds", QVariant(QTime(18, 41, 31, 250)), QStringLiteral("18:41:31")},
        {"local file", QVariant(QStringLiteral("18:11:51")), QStringLiteral("18:11:51")},
        {"empty", QVariant(), QString()},
        {"not a time", QVariant(QStringLiteral("abends")), QStringLiteral("abends")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ListDisplayText(c.value, FieldKind::Time).toStdString(), c.shown.toStdString())
            << c.name;
}

} // namespace
