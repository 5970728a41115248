// Making one stored test the current test: the vehicle row brought up to date, the header lines
// of the reports, and the decoding of its two texts.
#pragma once

#include "base/said.h"

#include <QString>
#include <cstdint>
#include <optional>

struct LoadedTest;
struct ReportContext;
class KovaTable;
class KovaQuery;

// The dataset objects the main window keeps for loading: the test table (under whatever filter
// it has), the vehicle table, and the vehicle query that the header lines are read through.
struct TestTables {
    KovaTable &taMessungen;
    KovaTable &taKFZ;
    KovaQuery &quKFZ;
};

// What the curve and bar tabs show above their charts (the bar tab's labels carry the same
// texts).
struct TestLabels {
    QString laKennzeichen; // registration, trimmed
    QString laAuftrag;     // order number
    QString laTestDatum;   // "DD.MM.YY / HH:MM:SS"
    QString laKunde;       // Name + " " + Vorname of the vehicle row
    // The database is read-only (an archive copy, a read-only share): the vehicle row was not
    // brought up to date or created. The labels and header lines show it as loading would have
    // left it.
    bool vehicleRowSkipped = false;
};

// Full load of the test with this Id. An Id that is not visible in the test table (0, a deleted
// or filtered test) keeps the table's current row, which is then loaded; an empty table loads
// empty fields. Writes the test's HU, AU and Km into its vehicle row, creating the row when the
// registration has none; on a read-only database that write is skipped and said in the labels.
// Engine and conversion errors throw; what was done before stays. A number in the test's texts
// that cannot be read throws a StoredTextError naming the test, its section and line, or, when
// decodeError is given, ends the decoding there with the error's text put into it; either way the
// values decoded before that line stay.
TestLabels LoadTest(LoadedTest &test, ReportContext &context, TestTables &tables, int32_t id,
                    std::optional<Said> *decodeError = nullptr);

// Brings the vehicle row of the current test row up to date, or creates it, as loading does (its
// HU, AU and Km). A read-only database leaves the vehicle table as it was. Engine errors throw.
void EnsureVehicleRow(const KovaTable &test, KovaTable &vehicle);

// Decodes the current test row again for a view: no reset, no vehicle class, brake flags kept.
void DecodeTest(LoadedTest &test, ReportContext &context, const KovaTable &taMessungen);

// The report header lines from the current test row, the vehicle table as positioned, and the
// vehicle row of this registration read through quKFZ. Each line is cut to 50 characters.
void FillHeaderLines(LoadedTest &test, const ReportContext &context, TestTables &tables,
                     const QString &registration);

// The vehicle row of one registration, with the registration as a bound parameter.
QString VehicleQuerySql();
