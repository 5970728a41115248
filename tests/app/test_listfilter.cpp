// The list filter finds any part of a registration, an order number or an owner's name, in any
// letter case, with quotes, percent signs and underscores taken as they stand; through the trigram
// indexes and by reading the rows alike.
#include "app/listfilter.h"
#include "app/listmodels.h"
#include "rawsqlite.h"
#include "store/database.h"
#include "store/query.h"
#include "testdatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The station of these tests, on either driver: four unprocessed and two filed tests, four owners.
class ListFilterTest : public testing::TestWithParam<std::string> {
protected:
    TestDatabase testDb{GetParam()};
    std::unique_ptr<KovaDatabase> database = testDb.open();

    void SetUp() override {
        if (testDb.skipped())
            GTEST_SKIP() << TestDatabase::SkipReason;
        struct Row {
            const char *plate, *date, *order, *bearbeitet;
        };
        const Row rows[] = {
            {"M-AB 123", "2026-03-01", "A-100", "n"}, {"B-CD 4", "2026-03-02", "50%-rabatt", "n"},
            {"O'BR 77", "2026-03-03", "X_1", "n"},    {"HH-MA 9", "2026-03-04", "a100", "n"},
            {"K-ZZ 1", "2026-03-05", "", "j"},        {"M-AB 124", "2026-03-06", "Q1", "j"},
        };
        for (const Row &row : rows)
            run(QStringLiteral("INSERT INTO Messungen (Kennzeichen, Datum, AuftragsNr, Bearbeitet) "
                               "VALUES (:a, :b, :c, :d)"),
                {QString::fromUtf8(row.plate),
                 QDate::fromString(QLatin1String(row.date), Qt::ISODate), QLatin1String(row.order),
                 QLatin1String(row.bearbeitet)});
        const std::pair<const char *, const char *> owners[] = {{"HH-MA 9", "Müller"},
                                                                {"B-CD 4", "Schmidt"},
                                                                {"K-ZZ 1", "Zander"},
                                                                {"M-AB 124", "Ott"}};
        for (const auto &[plate, name] : owners)
            run(QStringLiteral("INSERT INTO Kfz (Kennzeichen, Name) VALUES (:a, :b)"),
                {QLatin1String(plate), QString::fromUtf8(name)});
    }

    // A statement with its values bound to :a, :b, ... in order.
    void run(const QString &sql, const QVariantList &values) {
        KovaQuery query(*database);
        query.setSql(sql);
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(QLatin1Char(':') + QChar(QLatin1Char('a').unicode() + i), values[i]);
        query.execSql();
    }

    QStringList plates(const ListQuery &base, const ListFilter &filter, FilterPlan limit) {
        std::unique_ptr<PagedListModel> model = MakeArchiveModel(*database);
        if (base.from == UnprocessedQuery().from)
            model = MakeUnprocessedModel(*database);
        model->setQuery(NarrowedQuery(*database, base, filter, limit));
        QStringList result;
        for (int row = 0; row < model->rowCount(); ++row)
            result << model->valueAt(row, QStringLiteral("Kennzeichen")).toString();
        return result;
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Drivers, ListFilterTest, testing::ValuesIn(TestDrivers()), DriverName);

// The same tests are found whichever way the first page is looked for, on either driver (the
// server has no trigram index: its candidates are the rows read).
TEST_P(ListFilterTest, FindsAnyPartInAnyCaseWithQuotePercentAndUnderscoreAsTyped) {
    struct Case {
        const char *text;
        QDate from, to;
        QStringList unprocessed; // newest first
    };
    const Case cases[] = {
        {"ab 12", {}, {}, {"M-AB 123"}}, // part of a plate, other case
        {"m-ab", {}, {}, {"M-AB 123"}},  // the filed M-AB 124 is not in this list
        {"müller", {}, {}, {"HH-MA 9"}}, // the owner's name
        {"SCHMI", {}, {}, {"B-CD 4"}},   // owner, upper case
        {"A100", {}, {}, {"HH-MA 9"}},   // order number, other case
        {"a-1", {}, {}, {"M-AB 123"}},   // order number with its dash
        {"o'b", {}, {}, {"O'BR 77"}},    // a quote is data
        {"50%", {}, {}, {"B-CD 4"}},     // so is a percent sign ...
        {"0%-", {}, {}, {"B-CD 4"}},     // ... inside the text
        {"x_1", {}, {}, {"O'BR 77"}},    // an underscore only matches itself
        {"a_1", {}, {}, {}},             // not any character
        {"%", {}, {}, {"B-CD 4"}},       // a lone percent sign
        {"ma", {}, {}, {"HH-MA 9"}},     // short: read row by row
        {"", QDate(2026, 3, 2), QDate(2026, 3, 3), {"O'BR 77", "B-CD 4"}},
        {"m", QDate(2026, 3, 2), {}, {"HH-MA 9", "B-CD 4"}}, // text and date (Schmidt)
        {"zzz-nothing", {}, {}, {}},
        {"m\"ab", {}, {}, {}}, // a double quote is data to the index too
    };
    for (const FilterPlan limit :
         {FilterPlan::Candidates, FilterPlan::Scan, FilterPlan::Sweep, FilterPlan::Choose})
        for (const Case &c : cases) {
            const ListFilter filter{QString::fromUtf8(c.text), c.from, c.to};
            EXPECT_EQ(plates(UnprocessedQuery(), filter, limit), c.unprocessed)
                << "filter \"" << c.text << "\", plan " << int(limit);
        }
    // The archive narrows by the owner's name too, and keeps its own list.
    EXPECT_EQ(plates(ArchiveQuery(), {QStringLiteral("ZAND")}, FilterPlan::Candidates),
              QStringList{"K-ZZ 1"});
    EXPECT_EQ(plates(ArchiveQuery(), {QStringLiteral("m-ab")}, FilterPlan::Scan),
              QStringList{"M-AB 124"});
    // A vehicle searched for and a filter together.
    EXPECT_EQ(
        plates(ArchiveQuery(QStringLiteral("K-ZZ 1")), {QStringLiteral("ott")}, FilterPlan::Scan),
        QStringList{});
}

TEST_P(ListFilterTest, TheIndexFollowsEditsDeletesAndAnOlderFile) {
    if (!testDb.isLocal())
        GTEST_SKIP() << "the trigram indexes are the local file's";
    ASSERT_TRUE(database->hasTextSearch());
    const ListFilter renamed{QStringLiteral("neu-xy")};
    {
        RawSqlite raw(database->filePath());
        raw.run("UPDATE Messungen SET Kennzeichen = 'NEU-XY 5' WHERE Kennzeichen = 'M-AB 123'");
        raw.run("UPDATE Kfz SET Name = 'Neuer' WHERE Kennzeichen = 'B-CD 4'");
        raw.run("DELETE FROM Messungen WHERE Kennzeichen = 'HH-MA 9'");
    }
    EXPECT_EQ(plates(UnprocessedQuery(), renamed, FilterPlan::Candidates), QStringList{"NEU-XY 5"});
    EXPECT_EQ(plates(UnprocessedQuery(), {QStringLiteral("m-ab 1")}, FilterPlan::Candidates),
              QStringList{});
    EXPECT_EQ(plates(UnprocessedQuery(), {QStringLiteral("neuer")}, FilterPlan::Candidates),
              QStringList{"B-CD 4"});
    EXPECT_EQ(plates(UnprocessedQuery(), {QStringLiteral("schmidt")}, FilterPlan::Candidates),
              QStringList{});
    EXPECT_EQ(plates(UnprocessedQuery(), {QStringLiteral("a100")}, FilterPlan::Candidates),
              QStringList{});

    // A file made before the indexes gets them, filled from its rows, at its next opening.
    database.reset();
    const QString file = QDir(testDb.folder()).filePath(KovaDatabase::LocalFileName);
    {
        RawSqlite raw(file);
        for (const char *name : {"MessungenSuche", "KfzSuche"}) {
            for (const char *trigger : {"Insert", "Delete", "Update"})
                raw.run(QStringLiteral("DROP TRIGGER %1%2")
                            .arg(QLatin1String(name), QLatin1String(trigger)));
            raw.run(QStringLiteral("DROP TABLE %1").arg(QLatin1String(name)));
        }
    }
    database = testDb.open();
    ASSERT_TRUE(database->hasTextSearch());
    EXPECT_EQ(plates(UnprocessedQuery(), renamed, FilterPlan::Candidates), QStringList{"NEU-XY 5"});
}

// A text in very many old tests and none of the newest is found by reading the list, not through
// every test the trigram index names; a rare one through the index. Both find the same page.
TEST_P(ListFilterTest, ATextInManyOldTestsIsReadNotLookedUp) {
    if (!testDb.isLocal())
        GTEST_SKIP() << "the trigram indexes are the local file's";
    {
        RawSqlite raw(database->filePath());
        raw.run("BEGIN");
        raw.run(QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO Messungen (Kennzeichen, Datum, Bearbeitet) SELECT 'ALT-' || i, "
                    "'2025-01-01', 'n' FROM n")
                    .arg(FilterCandidatesAtMost + 1000));
        raw.run(QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO Messungen (Kennzeichen, Datum, Bearbeitet) SELECT 'NEU-' || i, "
                    "'2026-04-01', 'n' FROM n")
                    .arg(FilterNewestTests + 10));
        raw.run("COMMIT");
    }
    const auto chosen = [&](const char *text) {
        const ListFilter filter{QString::fromUtf8(text)};
        const QString where = NarrowedQuery(*database, UnprocessedQuery(), filter).where;
        const QStringList page = plates(UnprocessedQuery(), filter, FilterPlan::Choose);
        EXPECT_EQ(page, plates(UnprocessedQuery(), filter, FilterPlan::Scan)) << text;
        return std::make_pair(where.contains(QLatin1String("Messungen.Id IN")), page);
    };
    const auto [commonLookedUp, common] = chosen("alt-");
    EXPECT_FALSE(commonLookedUp);
    EXPECT_EQ(common.size(), PagedListModel::PageRows);
    EXPECT_EQ(common.first(), QStringLiteral("ALT-21000"));
    const auto [rareLookedUp, rare] = chosen("alt-20999");
    EXPECT_TRUE(rareLookedUp);
    EXPECT_EQ(rare, QStringList{"ALT-20999"});
}
