// Loading a stored test and the employee lines, as the windows and kovactl do.
#include "app/reportservice.h"

#include "app/appstate.h"
#include "store/Mitarbeiter.h"
#include "store/dataset.h"
#include "store/journalverify.h"
#include "store/query.h"

// Fills the state's employee texts through LoadEmployeeTexts from the Mitarbeiter table.
void LoadEmployeeLines(AppState &state, KovaDatabase &database) {
    KovaTable taMitarbeiter(database, MitarbeiterTable());
    LoadEmployeeTexts(state, taMitarbeiter);
}

std::optional<LoadedTestInfo> LoadTestById(AppState &state, KovaDatabase &database, int32_t id) {
    KovaTable taMessungen(database, MessungenTable());
    KovaTable taKFZ(database, KfzTable());
    KovaQuery quKFZ(database);
    taMessungen.open();
    taKFZ.open();
    // Loading keeps the current row for an unknown Id; showing another test would mislead.
    if (!taMessungen.findKey(id))
        return std::nullopt;
    TestTables tables{taMessungen, taKFZ, quKFZ};
    LoadedTestInfo info;
    // LoadTest fills the state and returns the labels; a decode failure is written to
    // info.decodeError instead of ending the load.
    info.labels = LoadTest(state, state, tables, id, &info.decodeError);
    state.VerificationCode =
        state.PrintVerificationCode ? TestVerificationCode(database, id) : QString();
    StoredTestRow &row = info.row;
    // The row fields come from the current row that findKey positioned, after LoadTest has run.
    row.Id = taMessungen.fieldInt(QStringLiteral("Id"));
    row.Kennzeichen = taMessungen.fieldText(QStringLiteral("Kennzeichen"));
    row.Datum = taMessungen.fieldDate(QStringLiteral("Datum"));
    row.Uhrzeit = taMessungen.fieldTime(QStringLiteral("Uhrzeit"));
    row.AuftragsNr = taMessungen.fieldText(QStringLiteral("AuftragsNr"));
    row.KmText = taMessungen.fieldText(QStringLiteral("Km"));
    // Km is read as a number only when its text is not blank; KmText keeps the stored text either
    // way.
    if (!row.KmText.trimmed().isEmpty())
        row.Km = taMessungen.fieldDouble(QStringLiteral("Km"));
    row.HU = taMessungen.fieldText(QStringLiteral("HU"));
    row.AU = taMessungen.fieldText(QStringLiteral("AU"));
    row.Bearbeitet = taMessungen.fieldText(QStringLiteral("Bearbeitet"));
    return info;
}
