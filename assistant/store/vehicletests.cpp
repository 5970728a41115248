// Reading a vehicle's tests: one indexed range of Kennzeichen, the texts only by Id.
#include "vehicletests.h"

#include "database.h"
#include "fieldvalue.h"

#include <QSqlQuery>

namespace {

bool Droppable(QChar c) {
    return c.unicode() <= 0x20 || c.unicode() == 0x7f;
}

// Every stored registration that starts with the one looked for and goes on only with blanks or
// control characters lies in [registration, registration + "!"): "!" is the first character after
// the blank, and both drivers compare texts byte by byte. The range is one seek in the index on
// Kennzeichen; the rows in it that go on with other characters are dropped after reading.
QString VehicleTestsSql() {
    return QStringLiteral("SELECT Id, Kennzeichen, Datum, Uhrzeit, AuftragsNr, Bearbeitet FROM "
                          "Messungen WHERE Kennzeichen >= :First AND Kennzeichen < :End "
                          "ORDER BY Id DESC");
}

} // namespace

QString HistoryRegistration(const QString &registration) {
    int first = 0;
    int end = registration.size();
    while (first < end && Droppable(registration.at(first)))
        ++first;
    while (end > first && Droppable(registration.at(end - 1)))
        --end;
    return registration.mid(first, end - first);
}

std::vector<VehicleTestRow> ReadVehicleTests(KovaDatabase &database, const QString &registration) {
    const QString wanted = HistoryRegistration(registration);
    std::vector<VehicleTestRow> rows;
    if (wanted.isEmpty())
        return rows;
    QSqlQuery query = database.prepare(VehicleTestsSql(), true);
    query.bindValue(QStringLiteral(":First"), wanted);
    query.bindValue(QStringLiteral(":End"), wanted + QLatin1Char('!'));
    database.exec(query);
    while (query.next()) {
        VehicleTestRow row;
        row.Kennzeichen = ValueAsText(query.value(1));
        if (HistoryRegistration(row.Kennzeichen) != wanted)
            continue;
        row.Id = ValueAsInt(query.value(0));
        row.Datum = ValueAsDate(query.value(2));
        row.Uhrzeit = ValueAsTime(query.value(3));
        row.AuftragsNr = ValueAsText(query.value(4));
        row.Bearbeitet = ValueAsText(query.value(5));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<QString> RegistrationOfTest(KovaDatabase &database, int32_t id) {
    QSqlQuery query =
        database.prepare(QStringLiteral("SELECT Kennzeichen FROM Messungen WHERE Id = :Id"), true);
    query.bindValue(QStringLiteral(":Id"), id);
    database.exec(query);
    if (!query.next())
        return std::nullopt;
    return ValueAsText(query.value(0));
}

std::optional<StoredTexts> ReadStoredTexts(KovaDatabase &database, int32_t id) {
    QSqlQuery query = database.prepare(
        QStringLiteral("SELECT Druckdaten, Grafikdaten FROM Messungen WHERE Id = :Id"), true);
    query.bindValue(QStringLiteral(":Id"), id);
    database.exec(query);
    if (!query.next())
        return std::nullopt;
    return StoredTexts{ValueAsBytes(query.value(0)), ValueAsBytes(query.value(1))};
}
