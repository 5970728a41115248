// Pages of stored tests: each statement reads through one of the indexes on (Bearbeitet, Datum),
// (Bearbeitet, Id) or the registration index, and stops after its page.
#include "listedtests.h"

#include "database.h"
#include "fieldvalue.h"
#include "testlists.h"

#include <QSqlQuery>

namespace {

const QString ListedColumns =
    QStringLiteral("Id, Kennzeichen, Datum, Uhrzeit, AuftragsNr, Bearbeitet, Km, HU, AU");
// The columns of the index on the registration: a search reads nothing else.
const QString SearchedColumns =
    QStringLiteral("Id, Kennzeichen, Datum, Uhrzeit, AuftragsNr, Bearbeitet");

std::vector<ListedTest> ReadRows(KovaDatabase &database, QSqlQuery &query, bool withFigures) {
    database.exec(query);
    std::vector<ListedTest> rows;
    while (query.next()) {
        ListedTest row;
        row.Id = ValueAsInt(query.value(0));
        row.Kennzeichen = ValueAsText(query.value(1));
        row.Datum = ValueAsDate(query.value(2));
        row.Uhrzeit = ValueAsTime(query.value(3));
        row.AuftragsNr = ValueAsText(query.value(4));
        row.Bearbeitet = ValueAsText(query.value(5));
        if (withFigures) {
            if (!ValueAsText(query.value(6)).trimmed().isEmpty())
                row.Km = ValueAsDouble(query.value(6));
            row.HU = ValueAsText(query.value(7));
            row.AU = ValueAsText(query.value(8));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

QString IsoDate(const QDate &date) {
    return date.toString(Qt::ISODate);
}

// part as a LIKE pattern that finds it anywhere, its wildcards and the escape character taken
// literally; upper case as the compared column is made.
QString ContainsPattern(const QString &part) {
    QString escaped;
    for (const QChar c : part) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped.toUpper() + QLatin1Char('%');
}

// Up to limit tests of the state, of the day when one is given, newest first, below beforeId
// when it is not 0: one seek in the index on (Bearbeitet, Datum) or (Bearbeitet, Id).
std::vector<ListedTest> ReadNewestFirst(KovaDatabase &database, TestState state,
                                        const std::optional<QDate> &day, int32_t beforeId,
                                        int limit) {
    const QString sql =
        QStringLiteral("SELECT %1 FROM Messungen WHERE Bearbeitet = :Bearbeitet%2%3 "
                       "ORDER BY Id DESC LIMIT %4")
            .arg(ListedColumns, day ? QStringLiteral(" AND Datum = :Day") : QString(),
                 beforeId > 0 ? QStringLiteral(" AND Id < :Before") : QString())
            .arg(limit);
    QSqlQuery query = database.prepare(sql, true);
    query.bindValue(QStringLiteral(":Bearbeitet"), StateMark(state));
    if (day)
        query.bindValue(QStringLiteral(":Day"), IsoDate(*day));
    if (beforeId > 0)
        query.bindValue(QStringLiteral(":Before"), beforeId);
    return ReadRows(database, query, true);
}

} // namespace

QString StateMark(TestState state) {
    return state == TestState::Unprocessed ? UnprocessedMark : FiledMark;
}

std::vector<ListedTest> ReadTestsSince(KovaDatabase &database, TestState state, const QDate &since,
                                       const std::optional<ListCursor> &after, int limit) {
    // Each statement is one seek in the index on (Bearbeitet, Datum), whose entries follow the Id
    // within a day: after a cursor, the rest of its day from its Id on, then the later days.
    const auto read = [&](const QString &condition, const QDate &day, int32_t afterId, int rows) {
        QSqlQuery query = database.prepare(
            QStringLiteral("SELECT %1 FROM Messungen WHERE Bearbeitet = :Bearbeitet AND %2 "
                           "ORDER BY Datum, Id LIMIT %3")
                .arg(ListedColumns, condition)
                .arg(rows),
            true);
        query.bindValue(QStringLiteral(":Bearbeitet"), StateMark(state));
        query.bindValue(QStringLiteral(":Day"), IsoDate(day));
        if (afterId > 0)
            query.bindValue(QStringLiteral(":AfterId"), afterId);
        return ReadRows(database, query, true);
    };
    if (!after || after->Datum < since)
        return read(QStringLiteral("Datum >= :Day"), since, 0, limit);
    std::vector<ListedTest> rows =
        read(QStringLiteral("Datum = :Day AND Id > :AfterId"), after->Datum, after->Id, limit);
    if (int(rows.size()) < limit) {
        const std::vector<ListedTest> later =
            read(QStringLiteral("Datum > :Day"), after->Datum, 0, limit - int(rows.size()));
        rows.insert(rows.end(), later.begin(), later.end());
    }
    return rows;
}

std::vector<ListedTest> ReadTestsOfDay(KovaDatabase &database, TestState state, const QDate &day,
                                       int32_t beforeId, int limit) {
    return ReadNewestFirst(database, state, day, beforeId, limit);
}

std::vector<ListedTest> ReadTestsNewestFirst(KovaDatabase &database, TestState state,
                                             int32_t beforeId, int limit) {
    return ReadNewestFirst(database, state, std::nullopt, beforeId, limit);
}

std::vector<ListedTest> SearchTests(KovaDatabase &database, const QString &part, int limit) {
    if (part.isEmpty())
        return {};
    // A part may stand anywhere, so every registration and order number is looked at: through
    // the index on the registration, which holds every column read, never through the rows with
    // their texts. Ordered by "Id + 0", which no index delivers, so that the engine does not walk
    // the rows in key order to spare the sorting of the few found.
    const QString sql =
        QStringLiteral(
            "SELECT %1 FROM Messungen WHERE UPPER(Kennzeichen) LIKE :Part1 ESCAPE '\\' OR "
            "UPPER(AuftragsNr) LIKE :Part2 ESCAPE '\\' OR RTRIM(Kennzeichen) IN (SELECT "
            "RTRIM(Kennzeichen) FROM Kfz WHERE UPPER(Name) LIKE :Part3 ESCAPE '\\' OR "
            "UPPER(Vorname) LIKE :Part4 ESCAPE '\\') ORDER BY Id + 0 DESC LIMIT %2")
            .arg(SearchedColumns)
            .arg(limit);
    QSqlQuery query = database.prepare(sql, true);
    // Each place has its own name: not every driver binds one name at several places.
    const QString pattern = ContainsPattern(part);
    for (const char *name : {":Part1", ":Part2", ":Part3", ":Part4"})
        query.bindValue(QLatin1String(name), pattern);
    return ReadRows(database, query, false);
}

std::optional<ListCursor> CursorOfTest(KovaDatabase &database, int32_t id) {
    QSqlQuery query =
        database.prepare(QStringLiteral("SELECT Datum FROM Messungen WHERE Id = :Id"), true);
    query.bindValue(QStringLiteral(":Id"), id);
    database.exec(query);
    if (!query.next())
        return std::nullopt;
    return ListCursor{ValueAsDate(query.value(0)), id};
}
