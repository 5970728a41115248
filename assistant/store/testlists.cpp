// SQL of the archive list.
#include "testlists.h"

// The INNER JOIN leaves out filed tests without a vehicle row; when narrowed, %1 becomes " AND
// Kfz.Kennzeichen = :Kennzeichen" before ORDER BY, otherwise an empty string.
QString ArchiveSql(bool narrowedToVehicle) {
    return QStringLiteral(
               "SELECT Messungen.Id, Kfz.Kennzeichen, Messungen.Datum, Messungen.Uhrzeit, "
               "Messungen.AuftragsNr, Messungen.Km, Messungen.HU, Messungen.AU, Kfz.Name, "
               "Kfz.Vorname FROM Kfz INNER JOIN Messungen ON Kfz.Kennzeichen = "
               "Messungen.Kennzeichen WHERE Messungen.Bearbeitet = :Bearbeitet%1 "
               "ORDER BY Messungen.Id")
        .arg(narrowedToVehicle ? QStringLiteral(" AND Kfz.Kennzeichen = :Kennzeichen") : QString());
}

QString UnprocessedListSql() {
    return QStringLiteral("SELECT Id, Kennzeichen, Datum, Uhrzeit, AuftragsNr, Km, HU, AU FROM "
                          "Messungen WHERE Bearbeitet = :Bearbeitet ORDER BY Id");
}
