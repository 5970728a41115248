// Field lists of the test database's tables.
#include "schema.h"

#include "base/error.h"
#include "settings/say.h"

// A linear search; the first field matching without regard to case wins.
int TableDef::fieldIndex(const QString &fieldName) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// The reference points into this table's field list and stays valid as long as the table, which
// for the tables below is the whole run.
const FieldDef &TableDef::field(const QString &fieldName) const {
    const int index = fieldIndex(fieldName);
    if (index < 0)
        throw KovaError(Say(txtFieldNotInTable, fieldName, name));
    return fields[size_t(index)];
}

const TableDef &MessungenTable() {
    // Built once on first call as a function-local static; the field order is the schema order
    // that copying and row comparison use by index, with the key Id first.
    static const TableDef table{QStringLiteral("Messungen"),
                                QStringLiteral("Id"),
                                {
                                    {QStringLiteral("Id"), FieldKind::AutoIncrement},
                                    {QStringLiteral("Kennzeichen"), FieldKind::Text, 20},
                                    {QStringLiteral("Datum"), FieldKind::Date},
                                    {QStringLiteral("Uhrzeit"), FieldKind::Time},
                                    {QStringLiteral("AuftragsNr"), FieldKind::Text, 20},
                                    {QStringLiteral("Km"), FieldKind::Float},
                                    {QStringLiteral("HU"), FieldKind::Text, 7},
                                    {QStringLiteral("Bearbeitet"), FieldKind::Text, 1},
                                    {QStringLiteral("AU"), FieldKind::Text, 7},
                                    {QStringLiteral("Druckdaten"), FieldKind::Blob},
                                    {QStringLiteral("Grafikdaten"), FieldKind::Blob},
                                }};
    return table;
}

const TableDef &KfzTable() {
    // Keyed by the registration text rather than an Id, with the same length of 20 as
    // Messungen.Kennzeichen; its Km is Integer while the test's Km is Float, and each is compared
    // by its own kind.
    static const TableDef table{QStringLiteral("Kfz"),
                                QStringLiteral("Kennzeichen"),
                                {
                                    {QStringLiteral("Kennzeichen"), FieldKind::Text, 20},
                                    {QStringLiteral("Fabrikat"), FieldKind::Text, 40},
                                    {QStringLiteral("Modell"), FieldKind::Text, 40},
                                    {QStringLiteral("F_id"), FieldKind::Text, 40},
                                    {QStringLiteral("Km"), FieldKind::Integer},
                                    {QStringLiteral("AU"), FieldKind::Text, 7},
                                    {QStringLiteral("Inspektion"), FieldKind::Text, 7},
                                    {QStringLiteral("Reifen"), FieldKind::Text, 7},
                                    {QStringLiteral("TueV"), FieldKind::Text, 7},
                                    {QStringLiteral("Name"), FieldKind::Text, 40},
                                    {QStringLiteral("Vorname"), FieldKind::Text, 40},
                                    {QStringLiteral("Strasse"), FieldKind::Text, 40},
                                    {QStringLiteral("Plz"), FieldKind::Text, 15},
                                    {QStringLiteral("Ort"), FieldKind::Text, 40},
                                    {QStringLiteral("Telefon"), FieldKind::Text, 40},
                                    {QStringLiteral("EMail"), FieldKind::Text, 40},
                                }};
    return table;
}

const TableDef &MitarbeiterTable() {
    // Only Id and one text field of at most 81 characters.
    static const TableDef table{QStringLiteral("Mitarbeiter"),
                                QStringLiteral("Id"),
                                {
                                    {QStringLiteral("Id"), FieldKind::AutoIncrement},
                                    {QStringLiteral("Text"), FieldKind::Text, 81},
                                }};
    return table;
}

const TableDef &GeloeschteTestsTable() {
    // Starts from a copy of the 11 Messungen fields in the same order, so a deleted test's fields
    // sit at the same positions as in Messungen, and the two added fields take positions 11 and
    // 12, 13 fields in all.
    static const TableDef table = [] {
        TableDef deleted{QStringLiteral("GeloeschteTests"), QStringLiteral("Id"),
                         MessungenTable().fields};
        // The Id is the one the test had; the table hands out none of its own.
        deleted.fields.front().kind = FieldKind::Integer;
        deleted.fields.push_back({QStringLiteral("GeloeschtDatum"), FieldKind::Date});
        deleted.fields.push_back({QStringLiteral("GeloeschtUhrzeit"), FieldKind::Time});
        deleted.addedLater = true;
        // Points at the Messungen definition so that Ids held here are counted as used by
        // Messungen.
        deleted.keysOf = &MessungenTable();
        return deleted;
    }();
    return table;
}

std::vector<const TableDef *> AllTables() {
    // Each call returns pointers to the same static tables in the same order, which lets a copy
    // match its results to the tables by position.
    return {&MessungenTable(), &KfzTable(), &MitarbeiterTable(), &GeloeschteTestsTable()};
}
