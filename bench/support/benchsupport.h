// What the benchmarks share: the realistic car test of the fixtures, decoded as the assistant
// decodes it, and a database of many stored tests built once in bulk.
#pragma once

#include "app/appstate.h"
#include "store/database.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

// A file of tests/fixtures; a missing fixture ends the program with a message.
QByteArray BenchFixture(const char *name);

// The realistic car test, German, EU variant, decoded from its stored print and curve data, with
// the pictures beside the program (needs the application object) and its registration line.
std::unique_ptr<AppState> RealisticCarTest();

// Rows for one table: the values of row i (0-based) in the order of the columns.
struct BulkRows {
    QString table;
    QStringList columns;
    int count = 0;
    std::function<QVariantList(int)> row;
};

// A database in a temporary folder whose tables are filled in one transaction, table after table.
struct BenchDatabase {
    explicit BenchDatabase(const std::vector<BulkRows> &tables);
    QTemporaryDir dir;
    std::unique_ptr<KovaDatabase> database;
};
