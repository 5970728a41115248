// The two lists of tests: unprocessed tests (a filter on the test table) and the archive (filed
// tests joined with their vehicle rows).
#pragma once

#include <QString>

// Filter of the test table that shows the unprocessed tests.
inline const QString UnprocessedFilter = QStringLiteral("Bearbeitet='n'");
// Bearbeitet of a test not yet filed.
inline const QString UnprocessedMark = QStringLiteral("n");
// Bearbeitet of a test filed in the archive.
inline const QString FiledMark = QStringLiteral("j");

// The archive query: every filed test that has a vehicle row with its Kennzeichen, with the
// vehicle's Name and Vorname, ordered by Id. Binds :Bearbeitet (FiledMark) and, when narrowed
// to one vehicle, :Kennzeichen.
QString ArchiveSql(bool narrowedToVehicle);

// The unprocessed list as one query: the listed columns of every test whose Bearbeitet is
// :Bearbeitet (UnprocessedMark), ordered by Id. Reads no blob.
QString UnprocessedListSql();
