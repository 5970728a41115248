// Pages of stored tests for readers that show a part of a list at a time: a day's tests, the tests
// of a state stored since a day, the unprocessed list newest first, and a search by any part of a
// registration, owner or order number. Every page is a bounded number of rows found through an
// index, with bound values only; only the search, which must look at every registration, reads
// more than its page.
#pragma once

#include "vehicletests.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>
#include <optional>
#include <vector>

class KovaDatabase;

// The listed fields of a stored test with its figures; no text of the lane is read with it.
struct ListedTest : VehicleTestRow {
    // Not read by the search (empty there).
    std::optional<double> Km; // none when the field is empty
    QString HU;
    QString AU;
};

enum class TestState { Unprocessed, Filed };
// The Bearbeitet value of a state ("n", "j").
QString StateMark(TestState state);

// Where a page of ReadTestsSince goes on: after this test in the order of date, then Id.
struct ListCursor {
    QDate Datum;
    int32_t Id = 0;
};

// Up to limit tests of the state stored on or after since, in the order of date, then Id,
// starting after the cursor when one is given. A test without a date is never listed.
std::vector<ListedTest> ReadTestsSince(KovaDatabase &database, TestState state, const QDate &since,
                                       const std::optional<ListCursor> &after, int limit);

// Up to limit tests of the state stored on the day, newest (largest Id) first, below beforeId
// when it is not 0.
std::vector<ListedTest> ReadTestsOfDay(KovaDatabase &database, TestState state, const QDate &day,
                                       int32_t beforeId, int limit);

// Up to limit tests of the state, newest first, below beforeId when it is not 0.
std::vector<ListedTest> ReadTestsNewestFirst(KovaDatabase &database, TestState state,
                                             int32_t beforeId, int limit);

// Up to limit tests, newest first, whose registration or order number holds part, or whose
// vehicle row's owner (Name or Vorname) does; letters are compared without regard to case (a to
// z), and % _ \ in part are matched as themselves. An empty part matches nothing.
std::vector<ListedTest> SearchTests(KovaDatabase &database, const QString &part, int limit);

// The date and Id of the stored test with this Id, as a cursor; nullopt when there is none.
std::optional<ListCursor> CursorOfTest(KovaDatabase &database, int32_t id);
