// The tables of the test database: their fields, types, text lengths and the key each table is
// ordered and searched by.
#pragma once

#include <QString>
#include <vector>

enum class FieldKind {
    AutoIncrement, // 32-bit integer assigned by the table when a row is posted; read-only
    Text,          // Windows-1252 text of at most `length` characters
    Integer,       // 32-bit integer
    Float,         // floating-point number
    Date,          // a day, stored as ISO text "2026-12-15"
    Time,          // a time of day, stored as ISO text "14:05:33"
    Blob,          // bytes, kept exactly
};

struct FieldDef {
    QString name;
    FieldKind kind;
    int length = 0; // characters, Text only
};

struct TableDef {
    QString name;
    // The field the table is ordered by and positioned on; its values are unique.
    QString keyField;
    std::vector<FieldDef> fields;
    // Added by a later release: a read-only database made before it opens without it, an empty
    // table of this session standing in.
    bool addedLater = false;
    // The table whose keys the rows of this one keep (a deleted test keeps its Id): these keys are
    // never handed out again by that table.
    const TableDef *keysOf = nullptr;

    // Index of the field, matched without regard to case; -1 when there is none.
    int fieldIndex(const QString &fieldName) const;
    // The field, matched without regard to case; throws when the table has no such field.
    const FieldDef &field(const QString &fieldName) const;
};

// Messungen: one row per stored test, ordered by Id.
const TableDef &MessungenTable();
// Kfz: one row per registration number, ordered by Kennzeichen.
const TableDef &KfzTable();
// Mitarbeiter: the employee text lines, in the order they were added (hidden key Id).
const TableDef &MitarbeiterTable();
// GeloeschteTests: the deleted tests that can still be restored, each with every field of its
// Messungen row (its Id kept) and the date and time it was deleted, ordered by Id.
const TableDef &GeloeschteTestsTable();
// The tables above, in the order a copy of the database fills them.
std::vector<const TableDef *> AllTables();
