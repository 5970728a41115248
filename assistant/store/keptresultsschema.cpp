// Creating the kept results table and the triggers that keep it in step with the tests and the
// vehicles.
#include "keptresultsschema.h"

namespace KeptResultsSchema {

namespace {

// The columns after Id: the copies of the test's fields and of its vehicle's make, the test it
// repeats, the inputs the judgement depended on, and its figures. Both drivers read the same SQL
// types except the floating point, date, time and long ones.
QString Columns(bool local) {
    const QString real = local ? QStringLiteral("REAL") : QStringLiteral("DOUBLE PRECISION");
    const QString date = local ? QStringLiteral("TEXT") : QStringLiteral("DATE");
    const QString time = local ? QStringLiteral("TEXT") : QStringLiteral("TIME");
    const QString collate = local ? QString() : QStringLiteral(" COLLATE \"C\"");
    const QString big = local ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT");
    return QStringLiteral(
               "Id INTEGER NOT NULL PRIMARY KEY, Kennzeichen VARCHAR(20)%4, Datum %2, "
               "Uhrzeit %3, Fabrikat VARCHAR(40)%4, Vorgaenger INTEGER, Abstand %5, "
               "AbstandTage INTEGER, Version INTEGER NOT NULL DEFAULT 0, Variante INTEGER, "
               "Fahrzeugtyp INTEGER, Zulassung INTEGER, Platten INTEGER, Ergebnis INTEGER, "
               "Fehler INTEGER, Klasse INTEGER, Bremsabschnitte INTEGER, VADa INTEGER, "
               "VALinks INTEGER, VARechts INTEGER, VADiff INTEGER, VABand INTEGER, HADa INTEGER, "
               "HALinks INTEGER, HARechts INTEGER, HADiff INTEGER, HABand INTEGER, FBDa INTEGER, "
               "FBLinks INTEGER, FBRechts INTEGER, FBDiff INTEGER, FBBand INTEGER, "
               "Gewogen INTEGER, Abbremsung %1, AbbremsungOk INTEGER, FBGemessen INTEGER, "
               "FBAbbremsung %1, FBAbbremsungOk INTEGER, Gesamturteil INTEGER, FBUrteil INTEGER, "
               "Lesefehler TEXT")
        .arg(real, date, time, collate, big);
}

// A period's statistics read its tests by day and make, their verdicts, causes and re-tests, and
// the judgements to be made again among them, from this index alone.
const char *const DatumIndex =
    "CREATE INDEX IF NOT EXISTS BeurteilungenDatum ON Beurteilungen (Datum, Fabrikat, Ergebnis, "
    "Fehler, Abstand, AbstandTage, Vorgaenger, Version, Variante, Fahrzeugtyp, Zulassung, "
    "Platten)";
// The tests of a vehicle in Id order: the test each one repeats.
const char *const VehicleIndex = "CREATE INDEX IF NOT EXISTS BeurteilungenKennzeichen ON "
                                 "Beurteilungen (Kennzeichen, Id)";
// The tests that repeat a test, found when that one is deleted or changed.
const char *const PredecessorIndex = "CREATE INDEX IF NOT EXISTS BeurteilungenVorgaenger ON "
                                     "Beurteilungen (Vorgaenger)";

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

// Whole days since 1 January 1970 and seconds since midnight of a row's date and time.
QString Day(bool local, const QString &row) {
    return local ? QStringLiteral("CAST(julianday(%1.Datum) - 2440587.5 AS INTEGER)").arg(row)
                 : QStringLiteral("(%1.Datum - DATE '1970-01-01')").arg(row);
}

QString Second(bool local, const QString &row) {
    return local ? QStringLiteral("COALESCE(CAST(substr(%1.Uhrzeit, 1, 2) AS INTEGER) * 3600 + "
                                  "CAST(substr(%1.Uhrzeit, 4, 2) AS INTEGER) * 60 + "
                                  "CAST(substr(%1.Uhrzeit, 7, 2) AS INTEGER), 0)")
                       .arg(row)
                 : QStringLiteral("COALESCE(CAST(EXTRACT(EPOCH FROM %1.Uhrzeit) AS INTEGER), 0)")
                       .arg(row);
}

// The make of the vehicle row of a registration.
QString MakeOf(const QString &registration) {
    return QStringLiteral("(SELECT k.Fabrikat FROM Kfz k WHERE k.Kennzeichen = %1)")
        .arg(registration);
}

// Links the rows that `where` selects to the test each repeats: the test of the same
// registration with the next lower Id (none without a registration), and the seconds and calendar
// days from it to the row (none without both dates).
QString Relink(bool local, const QString &where) {
    const QString predecessor =
        QStringLiteral("(SELECT MAX(q.Id) FROM Beurteilungen q WHERE q.Kennzeichen = "
                       "Beurteilungen.Kennzeichen AND q.Id < Beurteilungen.Id AND "
                       "Beurteilungen.Kennzeichen <> '')");
    const QString days =
        QStringLiteral("CAST(%1 - %2 AS %3)")
            .arg(Day(local, QStringLiteral("Beurteilungen")), Day(local, QStringLiteral("p")),
                 local ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT"));
    return QStringLiteral("UPDATE Beurteilungen SET Vorgaenger = %1, Abstand = (SELECT %2 * 86400 "
                          "+ %3 - %4 FROM Beurteilungen p WHERE p.Id = %1), AbstandTage = (SELECT "
                          "%2 FROM Beurteilungen p WHERE p.Id = %1) WHERE %5;")
        .arg(predecessor, days, Second(local, QStringLiteral("Beurteilungen")),
             Second(local, QStringLiteral("p")), where);
}

// The rows whose link changes when the test `id` of the registration `registration` arrives:
// itself, and the first later test of that registration, which now repeats it.
QString ArrivalWhere(const QString &id, const QString &registration) {
    return QStringLiteral("Id = %1 OR (Kennzeichen = %2 AND Id > %1 AND (Vorgaenger IS NULL OR "
                          "Vorgaenger < %1))")
        .arg(id, registration);
}

// The bodies of the triggers, as statements on NEW and OLD. A row left over under a new test's Id
// (written by hand) is replaced, so adding a test never fails for it.
QString AddedBody(bool local) {
    const QString registration = Trimmed(local, QStringLiteral("NEW.Kennzeichen"));
    return QStringLiteral("DELETE FROM Beurteilungen WHERE Id = NEW.Id; INSERT INTO Beurteilungen "
                          "(Id, Kennzeichen, Datum, Uhrzeit, Fabrikat, Version) VALUES (NEW.Id, "
                          "%1, NEW.Datum, NEW.Uhrzeit, %2, 0); %3")
        .arg(registration, MakeOf(registration),
             Relink(local, ArrivalWhere(QStringLiteral("NEW.Id"), registration)));
}

QString DeletedBody(bool local) {
    return QStringLiteral("DELETE FROM Beurteilungen WHERE Id = OLD.Id; %1")
        .arg(Relink(local, QStringLiteral("Vorgaenger = OLD.Id")));
}

// A new registration: the test leaves its old vehicle (the test after it there repeats the one
// before it) and joins the new one.
QString RegistrationBody(bool local) {
    const QString registration = Trimmed(local, QStringLiteral("NEW.Kennzeichen"));
    return QStringLiteral("UPDATE Beurteilungen SET Kennzeichen = %1, Fabrikat = %2 WHERE Id = "
                          "NEW.Id; %3")
        .arg(registration, MakeOf(registration),
             Relink(local, QStringLiteral("Vorgaenger = NEW.Id OR %1")
                               .arg(ArrivalWhere(QStringLiteral("NEW.Id"), registration))));
}

// New texts or a new time: judged again, and the time to and from its neighbours measured again.
QString JudgedAgainBody(bool local) {
    return QStringLiteral("UPDATE Beurteilungen SET Datum = NEW.Datum, Uhrzeit = NEW.Uhrzeit, "
                          "Version = 0 WHERE Id = NEW.Id; %1")
        .arg(Relink(local, QStringLiteral("Id = NEW.Id OR Vorgaenger = NEW.Id")));
}

const char *const VehicleAddedBody =
    "UPDATE Beurteilungen SET Fabrikat = NEW.Fabrikat WHERE Kennzeichen = NEW.Kennzeichen;";
const char *const VehicleChangedBody =
    "UPDATE Beurteilungen SET Fabrikat = NULL WHERE Kennzeichen = OLD.Kennzeichen; UPDATE "
    "Beurteilungen SET Fabrikat = NEW.Fabrikat WHERE Kennzeichen = NEW.Kennzeichen;";
const char *const VehicleDeletedBody =
    "UPDATE Beurteilungen SET Fabrikat = NULL WHERE Kennzeichen = OLD.Kennzeichen;";

// The tests stored before the table: a waiting row each, with its make and the test it repeats.
QStringList FillStatements(bool local, const QString &onlyNew) {
    const QString registration = Trimmed(local, QStringLiteral("m.Kennzeichen"));
    return {QStringLiteral("INSERT INTO Beurteilungen (Id, Kennzeichen, Datum, Uhrzeit, Fabrikat, "
                           "Version) SELECT m.Id, %1, m.Datum, m.Uhrzeit, %2, 0 FROM Messungen "
                           "m%3")
                .arg(registration, MakeOf(registration), onlyNew),
            Relink(local, QStringLiteral("Vorgaenger IS NULL"))};
}

struct Trigger {
    const char *name;
    const char *table;
    const char *event;
    QString when; // the columns compared (OLD.x against NEW.x), "" for none
    QString body;
};

std::vector<Trigger> Triggers(bool local) {
    const auto changed = [local](const QStringList &columns) {
        QStringList tests;
        for (const QString &column : columns)
            tests << QStringLiteral("OLD.%1 %2 NEW.%1")
                         .arg(column, local ? QStringLiteral("IS NOT")
                                            : QStringLiteral("IS DISTINCT FROM"));
        return tests.join(QStringLiteral(" OR "));
    };
    return {
        {"BeurteilungenNeu", "Messungen", "INSERT", QString(), AddedBody(local)},
        {"BeurteilungenWeg", "Messungen", "DELETE", QString(), DeletedBody(local)},
        {"BeurteilungenKennzeichen", "Messungen", "UPDATE OF Kennzeichen",
         changed({QStringLiteral("Kennzeichen")}), RegistrationBody(local)},
        {"BeurteilungenNeuBeurteilen", "Messungen",
         "UPDATE OF Datum, Uhrzeit, Druckdaten, Grafikdaten",
         changed({QStringLiteral("Datum"), QStringLiteral("Uhrzeit"), QStringLiteral("Druckdaten"),
                  QStringLiteral("Grafikdaten")}),
         JudgedAgainBody(local)},
        {"BeurteilungenKfzNeu", "Kfz", "INSERT", QString(), QLatin1String(VehicleAddedBody)},
        {"BeurteilungenKfz", "Kfz", "UPDATE OF Kennzeichen, Fabrikat",
         changed({QStringLiteral("Kennzeichen"), QStringLiteral("Fabrikat")}),
         QLatin1String(VehicleChangedBody)},
        {"BeurteilungenKfzWeg", "Kfz", "DELETE", QString(), QLatin1String(VehicleDeletedBody)},
    };
}

QStringList LocalStatements() {
    QStringList statements{
        QStringLiteral("CREATE TABLE IF NOT EXISTS Beurteilungen (%1)").arg(Columns(true)),
        QLatin1String(DatumIndex), QLatin1String(VehicleIndex), QLatin1String(PredecessorIndex)};
    // A second program that created the table meanwhile has filled it: only the tests without a
    // row are added.
    statements << FillStatements(
        true,
        QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM Beurteilungen b WHERE b.Id = m.Id)"));
    for (const Trigger &t : Triggers(true))
        statements << QStringLiteral(
                          "CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON %3%4 BEGIN %5 END")
                          .arg(QLatin1String(t.name), QLatin1String(t.event),
                               QLatin1String(t.table),
                               t.when.isEmpty() ? QString() : QStringLiteral(" WHEN ") + t.when,
                               t.body);
    return statements;
}

// The server's triggers call functions; everything is made in one statement that first looks
// whether the table is there, so workstations starting together (serialised by the schema lock)
// make it once.
QString ServerStatement() {
    QString body = QStringLiteral("CREATE TABLE Beurteilungen (%1); ").arg(Columns(false));
    for (const char *index : {DatumIndex, VehicleIndex, PredecessorIndex})
        body += QLatin1String(index) + QStringLiteral("; ");
    for (const QString &fill : FillStatements(false, QString()))
        body +=
            fill + (fill.endsWith(QLatin1Char(';')) ? QStringLiteral(" ") : QStringLiteral("; "));
    for (const Trigger &t : Triggers(false)) {
        body += QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql "
                               "AS $f$ BEGIN %2 RETURN NULL; END $f$; ")
                    .arg(QLatin1String(t.name), t.body);
        body += QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW %4EXECUTE FUNCTION "
                               "%1(); ")
                    .arg(QLatin1String(t.name), QLatin1String(t.event), QLatin1String(t.table),
                         t.when.isEmpty() ? QString() : QStringLiteral("WHEN (%1) ").arg(t.when));
    }
    return QStringLiteral("DO $$ BEGIN IF to_regclass('beurteilungen') IS NULL THEN %1 END IF; "
                          "END $$")
        .arg(body);
}

} // namespace

QStringList CreateStatements(bool local) {
    return local ? LocalStatements() : QStringList{ServerStatement()};
}

} // namespace KeptResultsSchema
