// Every grid model of the application services against Qt's model contract: a
// QAbstractItemModelTester watches each one over a real SQLite station while it is filled, fetches
// more rows, is refreshed after rows were added and removed, and stores edits. The tester's
// complaints fail the test.
#include "app/employeelines.h"
#include "app/historytable.h"
#include "app/listmodels.h"
#include "app/vehiclehistory.h"
#include "historyfixture.h"
#include "rawsqlite.h"
#include "store/database.h"
#include "teststate.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

// Collects what the model tester reports on its logging category while the watch lives; any
// complaint not taken by the test fails it when the watch ends. Other messages pass on.
class ContractWatch {
public:
    ContractWatch() : m_previous(qInstallMessageHandler(&ContractWatch::Collect)) {
        s_active = this;
    }
    ~ContractWatch() {
        qInstallMessageHandler(m_previous);
        s_active = nullptr;
        for (const QString &complaint : m_complaints)
            ADD_FAILURE() << "model contract: " << complaint.toStdString();
    }
    ContractWatch(const ContractWatch &) = delete;
    ContractWatch &operator=(const ContractWatch &) = delete;

    QStringList take() { return std::exchange(m_complaints, {}); }

private:
    static void Collect(QtMsgType type, const QMessageLogContext &context, const QString &text) {
        ContractWatch *watch = s_active;
        if (watch && type != QtDebugMsg && type != QtInfoMsg &&
            qstrcmp(context.category, "qt.modeltest") == 0) {
            watch->m_complaints << text;
            return;
        }
        if (watch && watch->m_previous)
            watch->m_previous(type, context, text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    }

    static inline ContractWatch *s_active = nullptr;
    QtMessageHandler m_previous;
    QStringList m_complaints;
};

// A model tester that reports by warnings, which the watch turns into failures.
std::unique_ptr<QAbstractItemModelTester> Tester(QAbstractItemModel &model) {
    return std::make_unique<QAbstractItemModelTester>(
        &model, QAbstractItemModelTester::FailureReportingMode::Warning);
}

// Reads every cell in every role a view asks for, so that the pages are fetched as a view
// scrolling through the whole list fetches them.
void ReadEveryCell(const QAbstractItemModel &model) {
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex index = model.index(row, column);
            for (int role : {Qt::DisplayRole, Qt::EditRole, Qt::BackgroundRole})
                model.data(index, role);
        }
}

// Ids of the stored tests, as the lists are filled.
constexpr int Unprocessed = PagedListModel::KeyBatch + 150; // more than one batch of keys
constexpr int Filed = 300;
constexpr int Vehicles = 200; // every filed test of an even number has its vehicle row

class ModelContract : public testing::Test {
protected:
    QTemporaryDir dir;
    KovaDatabase database{dir.path()};

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        RawSqlite raw(database.filePath());
        raw.run("BEGIN");
        for (int i = 0; i < Unprocessed + Filed; ++i)
            raw.run(QStringLiteral("INSERT INTO Messungen (Id, Kennzeichen, Datum, Uhrzeit, Km, "
                                   "Bearbeitet) VALUES (%1, 'K-%2', '2026-03-10', '09:30:00', %3, "
                                   "'%4')")
                        .arg(i + 1)
                        .arg(i % (2 * Vehicles), 4, 10, QLatin1Char('0'))
                        .arg(1000 + i)
                        .arg(i < Unprocessed ? "n" : "j"));
        for (int i = 0; i < 2 * Vehicles; i += 2)
            raw.run(QStringLiteral("INSERT INTO Kfz (Kennzeichen, Name) VALUES ('K-%1', 'N%2')")
                        .arg(i, 4, 10, QLatin1Char('0'))
                        .arg(i));
        raw.run("COMMIT");
    }

    int count(const QString &sql) {
        RawSqlite raw(database.filePath());
        return raw.value(sql).toInt();
    }
};

} // namespace

// The watch itself: a model that breaks the contract (an alignment outside the alignment flags) is
// reported, so a model that passes below really kept it.
TEST(ModelContractWatch, AModelThatBreaksTheContractIsReported) {
    class BadAlignment : public QAbstractTableModel {
    public:
        int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : 2; }
        int columnCount(const QModelIndex &parent) const override {
            return parent.isValid() ? 0 : 2;
        }
        QVariant data(const QModelIndex &, int role) const override {
            return role == Qt::TextAlignmentRole ? QVariant(0x7fff0000) : QVariant();
        }
    } model;
    ContractWatch watch;
    { auto tester = Tester(model); }
    EXPECT_FALSE(watch.take().isEmpty());
}

// The three paged lists: filled newest first past one batch of keys (fetched more) or counted in
// key order, refreshed after rows were added and deleted, and (the unprocessed list) edited.
TEST_F(ModelContract, PagedListsKeepTheContractThroughFetchRefreshAndEdit) {
    struct Case {
        const char *name;
        std::function<std::unique_ptr<PagedListModel>(KovaDatabase &)> make;
        ListQuery query;
        QString rowsSql; // the rows the list shows
    };
    const Case cases[] = {
        {"unprocessed", [](KovaDatabase &db) { return MakeUnprocessedModel(db); },
         UnprocessedQuery(),
         QStringLiteral("SELECT COUNT(*) FROM Messungen WHERE Bearbeitet = 'n'")},
        {"archive", [](KovaDatabase &db) { return MakeArchiveModel(db); }, ArchiveQuery(),
         QStringLiteral("SELECT COUNT(*) FROM Messungen INNER JOIN Kfz ON Kfz.Kennzeichen = "
                        "Messungen.Kennzeichen WHERE Bearbeitet = 'j'")},
        {"archive of one vehicle", [](KovaDatabase &db) { return MakeArchiveModel(db); },
         ArchiveQuery(QStringLiteral("K-0002")),
         QStringLiteral("SELECT COUNT(*) FROM Messungen WHERE Kennzeichen = 'K-0002' AND "
                        "Bearbeitet = 'j'")},
        {"vehicles", [](KovaDatabase &db) { return MakeVehicleModel(db); }, VehicleQuery(),
         QStringLiteral("SELECT COUNT(*) FROM Kfz")},
    };
    int next = Unprocessed + Filed;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ContractWatch watch;
        std::unique_ptr<PagedListModel> model = c.make(database);
        auto tester = Tester(*model);
        // The test fetches more as a scrolling view does. The tester's own fetching would run
        // from its handler of modelReset before it has marked the reset done, and so report the
        // rows a model adds right after a reset as inserted during it.
        tester->setUseFetchMore(false);
        model->setQuery(c.query);
        int fetches = 0;
        for (ReadEveryCell(*model); model->canFetchMore(QModelIndex()); ReadEveryCell(*model)) {
            model->fetchMore(QModelIndex());
            ++fetches;
        }
        const int rows = count(c.rowsSql);
        EXPECT_EQ(model->rowCount(), rows);
        // A list newest first past one batch of keys was fetched more; a list in key order is
        // counted whole at once.
        if (!c.query.newestFirst) {
            EXPECT_EQ(fetches, 0);
        } else if (rows > PagedListModel::KeyBatch) {
            EXPECT_GE(fetches, 1);
        }

        // Rows added and removed by another program, then the list read again.
        {
            RawSqlite raw(database.filePath());
            for (const char *bearbeitet : {"n", "j"})
                raw.run(QStringLiteral("INSERT INTO Messungen (Id, Kennzeichen, Datum, "
                                       "Bearbeitet) VALUES (%1, 'K-0002', '2026-03-11', '%2')")
                            .arg(++next)
                            .arg(bearbeitet));
            raw.run(QStringLiteral("INSERT INTO Kfz (Kennzeichen) VALUES ('NEU-%1')").arg(next));
            raw.run("DELETE FROM Messungen WHERE Id IN (1, 2, 9000)");
            raw.run("DELETE FROM Kfz WHERE Kennzeichen = 'K-0010'");
        }
        model->refresh();
        while (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
        ReadEveryCell(*model);
        EXPECT_EQ(model->rowCount(), count(c.rowsSql));

        // An edit stored through the model.
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(0, column);
            if (!(model->flags(cell) & Qt::ItemIsEditable))
                continue;
            EXPECT_TRUE(model->setData(cell, QStringLiteral("12")));
            EXPECT_EQ(model->data(cell).toString(), QStringLiteral("12"))
                << model->headerData(column, Qt::Horizontal).toString().toStdString();
        }
    }
}

TEST_F(ModelContract, TheVehicleRowKeepsTheContractWhenLoadedAndEdited) {
    ContractWatch watch;
    VehicleRowModel model(database);
    auto tester = Tester(model);
    model.load(QStringLiteral("K-0004"));
    ASSERT_TRUE(model.found());
    const QModelIndex name = model.index(0, VehicleRowModel::columnOf(QStringLiteral("Name")));
    EXPECT_TRUE(model.setData(name, QStringLiteral("Neu")));
    EXPECT_EQ(model.data(name).toString(), QStringLiteral("Neu"));
    model.load(QStringLiteral("NIEMAND"));
    EXPECT_FALSE(model.found());
    ReadEveryCell(model);
    model.load(QStringLiteral("K-0004"));
    EXPECT_EQ(model.data(name).toString(), QStringLiteral("Neu"));
}

// The history of a vehicle and each of its tests beside the one it repeats.
TEST_F(ModelContract, TheHistoryAndItsComparisonKeepTheContract) {
    const HistoryFleet fleet = StoreHistoryFleet(database);
    std::unique_ptr<AppState> state = MakeTestState();
    ContractWatch watch;
    VehicleHistory history(database, *state, fleet.plate);
    HistoryTableModel table(history, *state);
    auto tableTester = Tester(table);
    ReadEveryCell(table);
    EXPECT_EQ(table.rowCount(), history.size());

    RetestComparisonModel comparison(history, *state);
    auto comparisonTester = Tester(comparison);
    int retests = 0;
    for (int index = 0; index < history.size(); ++index) {
        comparison.showTest(index);
        ReadEveryCell(comparison);
        retests += comparison.isRetest();
    }
    EXPECT_EQ(retests, 1);
}

TEST_F(ModelContract, TheEmployeeLinesKeepTheContractThroughAppendEditAndDelete) {
    ContractWatch watch;
    EmployeeLinesModel model(database);
    auto tester = Tester(model);
    model.open();
    for (const char *text : {"Erste", "Zweite", "Dritte"}) {
        const int row = model.appendRow();
        ASSERT_GE(row, 0);
        EXPECT_TRUE(model.setData(model.index(row, 0), QString::fromLatin1(text)));
    }
    ReadEveryCell(model);
    EXPECT_TRUE(model.deleteRow(1));
    EXPECT_EQ(model.rowCount(), 2);
    model.close();
    EXPECT_EQ(model.rowCount(), 0);
    model.open();
    ReadEveryCell(model);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("Dritte"));
}
