// The stored tests of one vehicle: their rows found by registration through the index on
// Kennzeichen, newest first, and the two texts of one of them read by its Id.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>
#include <optional>
#include <vector>

class KovaDatabase;

// The listed fields of one stored test; no text is read with it.
struct VehicleTestRow {
    int32_t Id = 0;
    QString Kennzeichen; // as stored
    QDate Datum;
    QTime Uhrzeit;
    QString AuftragsNr;
    QString Bearbeitet;
};

// Every stored test whose Kennzeichen, with trailing blanks and control characters dropped,
// equals the registration given with the same characters dropped at both ends; letter case
// counts, as the vehicle table's key does. Unprocessed and filed tests alike, the highest Id
// (the newest test) first. An empty registration matches nothing.
std::vector<VehicleTestRow> ReadVehicleTests(KovaDatabase &database, const QString &registration);

// The Kennzeichen of the stored test with this Id; nullopt when there is none.
std::optional<QString> RegistrationOfTest(KovaDatabase &database, int32_t id);

struct StoredTexts {
    QByteArray PrintData;
    QByteArray CurveData;
};
// The two texts of the stored test with this Id; nullopt when there is none.
std::optional<StoredTexts> ReadStoredTexts(KovaDatabase &database, int32_t id);

// The registration as the history compares it: blanks and control characters dropped at both
// ends.
QString HistoryRegistration(const QString &registration);
