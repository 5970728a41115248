// The table of kept results, Beurteilungen: one row per stored test with what judging that test
// gave, so that histories, lists and statistics read a verdict instead of decoding the test again.
//
// The database keeps the table in step with Messungen and Kfz by itself, whoever writes them (the
// capture, an import, a migration, another program): adding a test adds its row, waiting to be
// judged (Version 0); deleting a test deletes its row; changing a test's registration changes the
// copy in its row (trimmed as the history compares registrations); changing its date, time or
// texts sends its row back to waiting. Each row also carries its vehicle row's make and the test it
// repeats (the test of its registration with the next lower Id, with the seconds and calendar days
// between them), both kept up to date by the same triggers. Whatever judges a test writes its
// figures into the existing row; a row never outlives its test.
#pragma once

#include <QString>
#include <QStringList>

namespace KeptResultsSchema {

inline const QString TableName = QStringLiteral("Beurteilungen");

// The statements that create the table, its indexes and its triggers, and add a waiting row for
// every test stored before; safe to run on a database that has them all already (the server's
// run checks first, inside one statement). local: the local-table driver; else the server.
QStringList CreateStatements(bool local);

} // namespace KeptResultsSchema
