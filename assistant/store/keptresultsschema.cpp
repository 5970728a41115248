// Creating the kept results table and the triggers that keep it in step with the tests.
#include "keptresultsschema.h"

namespace KeptResultsSchema {

namespace {

// The columns after Id: the copies of the test's fields, the inputs the judgement depended on,
// and its figures. Both drivers read the same SQL types except the floating point and text ones.
QString Columns(bool local) {
    const QString real = local ? QStringLiteral("REAL") : QStringLiteral("DOUBLE PRECISION");
    const QString date = local ? QStringLiteral("TEXT") : QStringLiteral("DATE");
    const QString time = local ? QStringLiteral("TEXT") : QStringLiteral("TIME");
    const QString collate = local ? QString() : QStringLiteral(" COLLATE \"C\"");
    return QStringLiteral(
               "Id INTEGER NOT NULL PRIMARY KEY, Kennzeichen VARCHAR(20)%4, Datum %2, "
               "Uhrzeit %3, Tag INTEGER, Sekunde INTEGER, Version INTEGER NOT NULL DEFAULT 0, "
               "Variante INTEGER, Fahrzeugtyp INTEGER, Zulassung INTEGER, Platten INTEGER, "
               "Ergebnis INTEGER, Fehler INTEGER, Klasse INTEGER, Bremsabschnitte INTEGER, "
               "VADa INTEGER, VALinks INTEGER, VARechts INTEGER, VADiff INTEGER, VABand INTEGER, "
               "HADa INTEGER, HALinks INTEGER, HARechts INTEGER, HADiff INTEGER, HABand INTEGER, "
               "FBDa INTEGER, FBLinks INTEGER, FBRechts INTEGER, FBDiff INTEGER, FBBand INTEGER, "
               "Gewogen INTEGER, Abbremsung %1, AbbremsungOk INTEGER, FBGemessen INTEGER, "
               "FBAbbremsung %1, FBAbbremsungOk INTEGER, Gesamturteil INTEGER, FBUrteil INTEGER, "
               "Lesefehler TEXT")
        .arg(real, date, time, collate);
}

// A period's statistics read the verdicts and causes of its days from this index alone, and the
// judgements to be made again among them.
const char *const DatumIndex = "CREATE INDEX IF NOT EXISTS BeurteilungenDatum ON Beurteilungen "
                               "(Datum, Ergebnis, Fehler, Version, Variante, Fahrzeugtyp, "
                               "Zulassung, Platten)";
// Re-tests: the tests of each vehicle in Id order, with their times and verdicts.
const char *const VehicleIndex = "CREATE INDEX IF NOT EXISTS BeurteilungenKennzeichen ON "
                                 "Beurteilungen (Kennzeichen, Id, Datum, Tag, Sekunde, Ergebnis)";

// The registration as the history compares it: blanks and control characters dropped at both
// ends, so that "RO-MS 412 " is the vehicle "RO-MS 412" here too.
QString Trimmed(bool local, const QString &value) {
    QStringList codes;
    for (int code = 1; code <= 32; ++code)
        codes << QString::number(code);
    codes << QStringLiteral("127");
    if (local)
        return QStringLiteral("TRIM(%1, char(%2))").arg(value, codes.join(QLatin1Char(',')));
    return QStringLiteral("BTRIM(%1, chr(%2))").arg(value, codes.join(QStringLiteral(") || chr(")));
}

// The bodies of the four triggers, as statements on NEW and OLD. A row left over under a new
// test's Id (written by hand) is replaced, so adding a test never fails for it.
QString AddedBody(bool local) {
    return QStringLiteral("DELETE FROM Beurteilungen WHERE Id = NEW.Id; INSERT INTO Beurteilungen "
                          "(Id, Kennzeichen, Datum, Uhrzeit, Version) VALUES (NEW.Id, %1, "
                          "NEW.Datum, NEW.Uhrzeit, 0);")
        .arg(Trimmed(local, QStringLiteral("NEW.Kennzeichen")));
}
const char *const DeletedBody = "DELETE FROM Beurteilungen WHERE Id = OLD.Id;";
QString RegistrationBody(bool local) {
    return QStringLiteral("UPDATE Beurteilungen SET Kennzeichen = %1 WHERE Id = NEW.Id;")
        .arg(Trimmed(local, QStringLiteral("NEW.Kennzeichen")));
}
const char *const JudgedAgainBody = "UPDATE Beurteilungen SET Datum = NEW.Datum, Uhrzeit = "
                                    "NEW.Uhrzeit, Version = 0 WHERE Id = NEW.Id;";

QString FillSql(bool local) {
    return QStringLiteral("INSERT INTO Beurteilungen (Id, Kennzeichen, Datum, Uhrzeit, Version) "
                          "SELECT Id, %1, Datum, Uhrzeit, 0 FROM Messungen m")
        .arg(Trimmed(local, QStringLiteral("Kennzeichen")));
}

QStringList LocalStatements() {
    const QString distinct = QStringLiteral(" IS NOT ");
    QStringList statements{
        QStringLiteral("CREATE TABLE IF NOT EXISTS Beurteilungen (%1)").arg(Columns(true)),
        QLatin1String(DatumIndex),
        QLatin1String(VehicleIndex),
        // A second program that created the table meanwhile has filled it: only the tests without
        // a row are added.
        FillSql(true) +
            QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM Beurteilungen b WHERE b.Id = m.Id)"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS BeurteilungenNeu AFTER INSERT ON Messungen "
                       "BEGIN %1 END")
            .arg(AddedBody(true)),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS BeurteilungenWeg AFTER DELETE ON Messungen "
                       "BEGIN %1 END")
            .arg(QLatin1String(DeletedBody)),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS BeurteilungenKennzeichen AFTER UPDATE OF "
                       "Kennzeichen ON Messungen WHEN OLD.Kennzeichen IS NOT NEW.Kennzeichen "
                       "BEGIN %1 END")
            .arg(RegistrationBody(true)),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS BeurteilungenNeuBeurteilen AFTER UPDATE OF "
                       "Datum, Uhrzeit, Druckdaten, Grafikdaten ON Messungen WHEN OLD.Datum%1"
                       "NEW.Datum OR OLD.Uhrzeit%1NEW.Uhrzeit OR OLD.Druckdaten%1NEW.Druckdaten OR "
                       "OLD.Grafikdaten%1NEW.Grafikdaten BEGIN %2 END")
            .arg(distinct, QLatin1String(JudgedAgainBody)),
    };
    return statements;
}

// The server's triggers call functions; everything is made in one statement that first looks
// whether the table is there, so workstations starting together (serialised by the schema lock)
// make it once.
QString ServerStatement() {
    const auto function = [](const char *name, const QString &body) {
        return QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql "
                              "AS $f$ BEGIN %2 RETURN NULL; END $f$; ")
            .arg(QLatin1String(name), body);
    };
    const auto trigger = [](const char *name, const QString &event, const QString &when) {
        return QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON Messungen FOR EACH ROW %3EXECUTE "
                              "FUNCTION %1(); ")
            .arg(QLatin1String(name), event,
                 when.isEmpty() ? QString() : QStringLiteral("WHEN (%1) ").arg(when));
    };
    const QString distinct = QStringLiteral(" IS DISTINCT FROM ");
    QString body = QStringLiteral("CREATE TABLE Beurteilungen (%1); ").arg(Columns(false));
    body += QLatin1String(DatumIndex) + QStringLiteral("; ");
    body += QLatin1String(VehicleIndex) + QStringLiteral("; ");
    body += FillSql(false) + QStringLiteral("; ");
    body += function("BeurteilungenNeu", AddedBody(false));
    body += function("BeurteilungenWeg", QLatin1String(DeletedBody));
    body += function("BeurteilungenKennzeichen", RegistrationBody(false));
    body += function("BeurteilungenNeuBeurteilen", QLatin1String(JudgedAgainBody));
    body += trigger("BeurteilungenNeu", QStringLiteral("INSERT"), QString());
    body += trigger("BeurteilungenWeg", QStringLiteral("DELETE"), QString());
    body += trigger("BeurteilungenKennzeichen", QStringLiteral("UPDATE OF Kennzeichen"),
                    QStringLiteral("OLD.Kennzeichen IS DISTINCT FROM NEW.Kennzeichen"));
    body += trigger("BeurteilungenNeuBeurteilen",
                    QStringLiteral("UPDATE OF Datum, Uhrzeit, Druckdaten, Grafikdaten"),
                    QStringLiteral("OLD.Datum%1NEW.Datum OR OLD.Uhrzeit%1NEW.Uhrzeit OR "
                                   "OLD.Druckdaten%1NEW.Druckdaten OR "
                                   "OLD.Grafikdaten%1NEW.Grafikdaten")
                        .arg(distinct));
    return QStringLiteral("DO $$ BEGIN IF to_regclass('beurteilungen') IS NULL THEN %1 END IF; "
                          "END $$")
        .arg(body);
}

} // namespace

QStringList CreateStatements(bool local) {
    return local ? LocalStatements() : QStringList{ServerStatement()};
}

} // namespace KeptResultsSchema
