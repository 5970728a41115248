// The lists that kovactl list prints, on a database of four tests: two unprocessed (one without a
// mileage), two filed of which only one has a vehicle row, so the archive shows one. The tests of
// a local station and of a shared database store the same rows and expect the same lines.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class KovaDatabase;

// Stores the four tests and the one vehicle row.
void StoreListRows(KovaDatabase &database);

// kovactl's arguments and the lines it prints for the rows above.
struct ListCase {
    QStringList args;
    QString expected;
};
std::vector<ListCase> ListRowsCases();
