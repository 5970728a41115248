// Test loading: test row, vehicle row, header lines and the decoding sequence.
#include "decode/loadtest.h"

#include "decode/decodingsequence.h"
#include "decode/lanevehicle.h"
#include "decode/linetext.h"
#include "decode/loadedtest.h"
#include "decode/sectiondecoders.h"
#include "decode/textplace.h"
#include "settings/reportcontext.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/query.h"

namespace {

// Dates and times as the lists and reports show them once the housekeeping has set the formats.
QString DateText(const QDate &date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yy")) : QString();
}

QString TimeText(const QTime &time) {
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

// The test's value, or the vehicle's when the test left it empty.
QString TestOrVehicle(const KovaTable &test, const char *testField, const KovaTable &vehicle,
                      const char *vehicleField) {
    const QString value = test.fieldText(QLatin1String(testField)).trimmed();
    return value.isEmpty() ? vehicle.fieldText(QLatin1String(vehicleField)) : value;
}

// Brings the vehicle row of the test up to date, or creates it. False when the database refused
// the write as read-only: the row then stays pending in the vehicle table, so that what loading
// reads from it next are the values it would have stored; the caller drops it when done.
bool UpdateVehicle(const KovaTable &test, KovaTable &vehicle, const QString &registration) {
    const QString hu = test.fieldText(QStringLiteral("HU")).trimmed();
    const QString au = test.fieldText(QStringLiteral("AU")).trimmed();
    const QString km = test.fieldText(QStringLiteral("Km")).trimmed();
    try {
        if (!vehicle.findKey(registration)) {
            vehicle.append();
            vehicle.setField(QStringLiteral("Kennzeichen"),
                             test.fieldText(QStringLiteral("Kennzeichen")));
            vehicle.setField(QStringLiteral("TueV"), test.fieldText(QStringLiteral("HU")));
            vehicle.setField(QStringLiteral("AU"), test.fieldText(QStringLiteral("AU")));
            vehicle.setField(QStringLiteral("Km"), km);
            // What the lane printed of the vehicle: a new row has nothing the operator typed.
            const LaneVehicle lane =
                LaneVehicleOf(LineText::FromBlob(test.fieldBytes(QStringLiteral("Druckdaten"))));
            const std::pair<const char *, const QString &> printed[] = {
                {"Fabrikat", lane.Make}, {"Modell", lane.Model}, {"F_id", lane.Chassis}};
            for (const auto &[field, value] : printed)
                if (!value.isEmpty())
                    vehicle.setField(QLatin1String(field), value);
            if (vehicle.postUnlessKeyExists())
                return true;
            // Another workstation loaded a test of this vehicle at the same moment and created
            // the row first: it is brought up to date as if it had been found.
        }
        const auto differs = [&vehicle](const char *field, const QString &value) {
            return !value.isEmpty() && vehicle.fieldText(QLatin1String(field)) != value;
        };
        // A row that holds these values already is not written again: the result is the same,
        // and every write is a synced commit of the engine.
        if (!differs("TueV", hu) && !differs("AU", au) && !differs("Km", km))
            return true;
        vehicle.edit();
        if (!hu.isEmpty())
            vehicle.setField(QStringLiteral("TueV"), hu);
        if (!au.isEmpty())
            vehicle.setField(QStringLiteral("AU"), au);
        if (!km.isEmpty())
            vehicle.setField(QStringLiteral("Km"), km);
        vehicle.post();
    } catch (const KovaEngineError &error) {
        if (!error.readOnly())
            throw;
        return false;
    }
    return true;
}

// Drops a vehicle row left pending by a refused write when loading ends, however it ends.
struct PendingVehicleRow {
    KovaTable &vehicle;
    bool pending = false;
    ~PendingVehicleRow() {
        if (pending)
            vehicle.cancel();
    }
};

void RunDecoders(LoadedTest &loaded, ReportContext &context, const KovaTable &taMessungen,
                 DecodingRun run) {
    try {
        RunDecodingSequence(
            loaded, context,
            LineText::FromBlob(taMessungen.fieldBytes(QStringLiteral("Druckdaten"))),
            LineText::FromBlob(taMessungen.fieldBytes(QStringLiteral("Grafikdaten"))), run);
    } catch (const StoredTextError &error) {
        throw error.ofTest(taMessungen.fieldInt(QStringLiteral("Id")));
    }
}

} // namespace

QString VehicleQuerySql() {
    return QStringLiteral("SELECT * FROM Kfz WHERE Kennzeichen = :Kennzeichen");
}

void EnsureVehicleRow(const KovaTable &test, KovaTable &vehicle) {
    QString registration = test.fieldText(QStringLiteral("Kennzeichen")).trimmed();
    if (registration.isNull())
        registration = QStringLiteral("");
    PendingVehicleRow skipped{vehicle};
    skipped.pending = !UpdateVehicle(test, vehicle, registration);
}

TestLabels LoadTest(LoadedTest &loaded, ReportContext &context, TestTables &tables, int32_t id,
                    std::optional<Said> *decodeError) {
    ResetDecodedTest(loaded, context);
    ClearNumericTables(loaded);

    KovaTable &test = tables.taMessungen;
    test.findKey(id); // not found: the current row stays current
    TestLabels labels;
    // Never a null text: the engine binds a null text as NULL, which equals no key, not even the
    // empty one of a test table without rows.
    QString registration = test.fieldText(QStringLiteral("Kennzeichen")).trimmed();
    if (registration.isNull())
        registration = QStringLiteral("");
    labels.laKennzeichen = registration;
    labels.laAuftrag = test.fieldText(QStringLiteral("AuftragsNr"));
    labels.laTestDatum = DateText(test.fieldDate(QStringLiteral("Datum"))) + QLatin1String(" / ") +
                         TimeText(test.fieldTime(QStringLiteral("Uhrzeit")));

    PendingVehicleRow skipped{tables.taKFZ};
    skipped.pending = !UpdateVehicle(test, tables.taKFZ, registration);
    labels.vehicleRowSkipped = skipped.pending;
    labels.laKunde = tables.taKFZ.fieldText(QStringLiteral("Name")) + QLatin1Char(' ') +
                     tables.taKFZ.fieldText(QStringLiteral("Vorname"));

    FillHeaderLines(loaded, context, tables, registration);
    try {
        RunDecoders(loaded, context, test, DecodingRun::Load);
    } catch (const StoredTextError &error) {
        if (!decodeError)
            throw;
        *decodeError = error.said();
    }
    return labels;
}

void DecodeTest(LoadedTest &loaded, ReportContext &context, const KovaTable &taMessungen) {
    RunDecoders(loaded, context, taMessungen, DecodingRun::Repeat);
}

void FillHeaderLines(LoadedTest &loaded, const ReportContext &context, TestTables &tables,
                     const QString &registration) {
    DecodedTest &d = loaded.decoded;
    const KovaTable &test = tables.taMessungen;
    const KovaTable &vehicle = tables.taKFZ;
    const auto set = [](QString &line, const QString &text) { line = TextLine(text); };

    if (test.isEmpty()) {
        set(d.HeaderOrder, context.Text(txtHdrOrderNo));
        set(d.HeaderTime, QString());
        set(d.HeaderDate, context.Text(txtHdrDate));
        set(d.HeaderMileage, context.Text(txtHdrMileage));
        set(d.HeaderInspection, context.Text(txtHdrMot));
        set(d.HeaderEmission, context.Text(txtHdrEmission));
    } else {
        set(d.HeaderOrder, context.Text(txtHdrOrderNo) + QLatin1Char(' ') +
                               test.fieldText(QStringLiteral("AuftragsNr")));
        set(d.HeaderTime, TimeText(test.fieldTime(QStringLiteral("Uhrzeit"))));
        set(d.HeaderDate, context.Text(txtHdrDate) + QLatin1Char(' ') +
                              DateText(test.fieldDate(QStringLiteral("Datum"))));
        set(d.HeaderMileage,
            context.Text(txtHdrMileage) + TestOrVehicle(test, "Km", vehicle, "Km"));
        set(d.HeaderInspection,
            context.Text(txtHdrMot) + TestOrVehicle(test, "HU", vehicle, "TueV"));
        set(d.HeaderEmission,
            context.Text(txtHdrEmission) + TestOrVehicle(test, "AU", vehicle, "AU"));
    }

    KovaQuery &query = tables.quKFZ;
    query.setSql(VehicleQuerySql());
    query.bindValue(QStringLiteral(":Kennzeichen"),
                    registration.isNull() ? QStringLiteral("") : registration);
    query.open();
    // A vehicle row the database refused to write (read-only) is still pending in the vehicle
    // table: the header shows what it would have stored, as on a writable database.
    const bool pending = query.isEmpty() &&
                         vehicle.fieldText(QStringLiteral("Kennzeichen")).trimmed() == registration;
    const auto field = [&query, &vehicle, pending](const char *name) {
        return pending ? vehicle.fieldText(QLatin1String(name))
                       : query.fieldText(QLatin1String(name));
    };
    set(d.HeaderCustomerTitle, context.Text(txtHdrCustomer));
    set(d.HeaderVehicleTitle, context.Text(txtHdrVehicle));
    set(d.HeaderSpare, QString());
    set(d.HeaderName, field("Name") + QLatin1Char(' ') + field("Vorname"));
    set(d.HeaderStreet, field("Strasse"));
    set(d.HeaderTown, field("Plz") + QLatin1Char(' ') + field("Ort"));
    set(d.HeaderPhone, QLatin1String("Tel. ") + field("Telefon"));
    set(d.HeaderPlate, context.Text(txtHdrRegNo) + registration);
    set(d.HeaderMake, context.Text(txtHdrMake) + field("Fabrikat"));
    set(d.HeaderModel, context.Text(txtHdrModel) + field("Modell"));
    set(d.HeaderChassis, context.Text(txtHdrChassisNo) + field("F_id"));
    set(d.HeaderService, context.Text(txtHdrOilInspection) + field("Inspektion"));
}
