// The column sets and queries of the lists, and the vehicle row of the edits.
#include "app/listmodels.h"

#include "base/error.h"
#include "settings/say.h"
#include "store/dataset.h"
#include "store/testlists.h"

namespace {

// The Bearbeitet value that UnprocessedQuery binds; rows holding any other value, FiledMark among
// them, stay out of that list.
const QString Unprocessed = QStringLiteral("n");

// The sql text is what the page queries select for the column; field is the name under which edits
// are stored and columnOf finds the column. Columns are read-only unless editable is passed.
ListColumn Column(const char *sql, const char *field, const QString &title, FieldKind kind,
                  bool editable = false) {
    return {QString::fromLatin1(sql), QString::fromLatin1(field), title, kind, editable};
}

} // namespace

// Opens Messungen, finds the row by its Id and throws when the row no longer exists, so an edit on
// a row deleted meanwhile fails instead of writing elsewhere.
void StoreTestField(KovaDatabase &database, const QVariant &id, const QString &field,
                    const QVariant &value) {
    KovaTable taMessungen(database, MessungenTable());
    taMessungen.open();
    if (!taMessungen.findKey(id))
        throw KovaError(Say(txtTestGone, id.toString()));
    taMessungen.edit();
    // If setField or post throws, cancel leaves the row out of edit mode before the error goes on
    // to the caller, which is RunModelEdit when the model stores the edit.
    try {
        taMessungen.setField(field, value);
        taMessungen.post();
    } catch (...) {
        taMessungen.cancel();
        throw;
    }
}

// The key Messungen.Id with newest first set makes PagedListModel read Ids in descending order, so
// the latest tests come first.
ListQuery UnprocessedQuery() {
    return {QStringLiteral("Messungen"),
            QStringLiteral("Messungen.Bearbeitet = :Bearbeitet"),
            {{QStringLiteral(":Bearbeitet"), Unprocessed}},
            QStringLiteral("Messungen.Id"),
            true};
}

// Kennzeichen, AuftragsNr, Km, HU and AU are marked editable, but PagedListModel::flags grants
// editing only because setEditor is called below; Datum and Uhrzeit are never editable.
std::unique_ptr<PagedListModel> MakeUnprocessedModel(KovaDatabase &database, QObject *parent) {
    auto model = std::make_unique<PagedListModel>(
        database,
        std::vector<ListColumn>{
            Column("Messungen.Kennzeichen", "Kennzeichen", QStringLiteral("Kennzeichen"),
                   FieldKind::Text, true),
            Column("Messungen.Datum", "Datum", QStringLiteral("Datum"), FieldKind::Date),
            Column("Messungen.Uhrzeit", "Uhrzeit", QStringLiteral("Uhrzeit"), FieldKind::Time),
            Column("Messungen.AuftragsNr", "AuftragsNr", QStringLiteral("AuftragsNr"),
                   FieldKind::Text, true),
            Column("Messungen.Km", "Km", QStringLiteral("Km"), FieldKind::Float, true),
            Column("Messungen.HU", "HU", QStringLiteral("TÜV"), FieldKind::Text, true),
            Column("Messungen.AU", "AU", QStringLiteral("AU"), FieldKind::Text, true),
        },
        parent);
    // The lambda holds the database by pointer, so the database must outlive the model, as the
    // model's own reference to it already requires.
    KovaDatabase *db = &database;
    model->setEditor([db](const QVariant &key, const QString &field, const QVariant &value) {
        StoreTestField(*db, key, field, value);
    });
    return model;
}

// The inner join leaves out filed tests without a matching Kfz row.
ListQuery ArchiveQuery(const QString &registration) {
    ListQuery query{QStringLiteral("Kfz INNER JOIN Messungen ON Kfz.Kennzeichen = "
                                   "Messungen.Kennzeichen"),
                    QStringLiteral("Messungen.Bearbeitet = :Bearbeitet"),
                    {{QStringLiteral(":Bearbeitet"), FiledMark}},
                    QStringLiteral("Messungen.Id"),
                    true};
    // Trimming only decides whether to narrow: "  " lists all filed tests. A registration that is
    // not blank is bound as given.
    if (!registration.trimmed().isEmpty()) {
        query.where += QStringLiteral(" AND Kfz.Kennzeichen = :Kennzeichen");
        query.binds.emplace_back(QStringLiteral(":Kennzeichen"), registration);
    }
    return query;
}

// No editor is set, so flags never grants editing and the archive stays read-only whatever the
// columns hold.
std::unique_ptr<PagedListModel> MakeArchiveModel(KovaDatabase &database, QObject *parent) {
    return std::make_unique<PagedListModel>(
        database,
        std::vector<ListColumn>{
            Column("Kfz.Kennzeichen", "Kennzeichen", QStringLiteral("Kennzeichen"),
                   FieldKind::Text),
            Column("Messungen.Datum", "Datum", QStringLiteral("Datum"), FieldKind::Date),
            Column("Messungen.Uhrzeit", "Uhrzeit", QStringLiteral("Uhrzeit"), FieldKind::Time),
            Column("Messungen.AuftragsNr", "AuftragsNr", QStringLiteral("AuftragsNr"),
                   FieldKind::Text),
            Column("Messungen.Km", "Km", QStringLiteral("km"), FieldKind::Float),
            Column("Messungen.HU", "HU", QStringLiteral("hu"), FieldKind::Text),
            Column("Messungen.AU", "AU", QStringLiteral("au"), FieldKind::Text),
            Column("Kfz.Name", "Name", QStringLiteral("Name"), FieldKind::Text),
            Column("Kfz.Vorname", "Vorname", QStringLiteral("Vorname"), FieldKind::Text),
        },
        parent);
}

ListQuery VehicleQuery() {
    return {QStringLiteral("Kfz"), QString(), {}, QStringLiteral("Kfz.Kennzeichen")};
}

// The columns follow the order array rather than the table's field order. Each column's sql is the
// field name qualified with "Kfz.", and its title is the bare field name.
std::unique_ptr<PagedListModel> MakeVehicleModel(KovaDatabase &database, QObject *parent) {
    // The search grid's order: registration and vehicle first, the owner after.
    static const char *const order[] = {
        "Kennzeichen", "Fabrikat", "Modell",  "F_id",    "TueV", "AU",  "Inspektion", "Reifen",
        "Km",          "Name",     "Vorname", "Strasse", "Plz",  "Ort", "Telefon",    "EMail"};
    std::vector<ListColumn> columns;
    for (const char *name : order) {
        const FieldDef &field = KfzTable().field(QString::fromLatin1(name));
        columns.push_back(
            {QStringLiteral("Kfz.") + field.name, field.name, field.name, field.kind, false});
    }
    return std::make_unique<PagedListModel>(database, std::move(columns), parent);
}

// m_values is sized to the table's fields at once, so columnCount is right before the first load.
VehicleRowModel::VehicleRowModel(KovaDatabase &database, QObject *parent)
    : QAbstractTableModel(parent), m_database(database), m_values(KfzTable().fields.size()) {}

// The new values are gathered aside and assigned only after the read; if open or findKey throws,
// the previous registration, found state and values stay as they were. An empty registration is
// never looked up: every field is empty and found is false.
void VehicleRowModel::load(const QString &registration) {
    std::vector<QVariant> values(KfzTable().fields.size());
    bool found = false;
    if (!registration.isEmpty()) {
        KovaTable taKFZ(m_database, KfzTable());
        taKFZ.open();
        found = taKFZ.findKey(registration);
        if (found)
            for (size_t c = 0; c < values.size(); ++c)
                values[c] = taKFZ.fieldValue(KfzTable().fields[c].name);
    }
    m_registration = registration;
    m_found = found;
    m_values = std::move(values);
    // The model always has one row and a fixed column count, so a change of that one row is enough
    // and no reset is needed.
    emit dataChanged(index(0, 0), index(0, columnCount() - 1));
}

int VehicleRowModel::rowCount(const QModelIndex &parent) const {
    // One row even when nothing was found, so the edits show empty fields rather than
    // disappearing.
    return parent.isValid() ? 0 : 1;
}

int VehicleRowModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_values.size());
}

QVariant VehicleRowModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    // Display and edit roles return the same formatted text, so setData compares a new value
    // against that text.
    return ListDisplayText(m_values[size_t(index.column())],
                           KfzTable().fields[size_t(index.column())].kind);
}

Qt::ItemFlags VehicleRowModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // Kennzeichen stays read-only because load and setData find the row by it; editing it would
    // lose the row.
    if (index.isValid() && m_found && !m_readOnly &&
        index.column() != columnOf(QStringLiteral("Kennzeichen")))
        result |= Qt::ItemIsEditable;
    return result;
}

bool VehicleRowModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // An unchanged value is reported as stored without touching the table.
    if (data(index, Qt::EditRole) == value)
        return true;
    const QString &field = KfzTable().fields[size_t(index.column())].name;
    QVariant stored;
    // With an error handler set, a failure is handed to it and setData returns false; without one,
    // the error throws out of setData.
    const bool ok = RunModelEdit(m_onError, [&] {
        KovaTable taKFZ(m_database, KfzTable());
        taKFZ.open();
        // The row may have been deleted since load read it.
        if (!taKFZ.findKey(m_registration))
            throw KovaError(Say(txtVehicleGone, m_registration));
        taKFZ.edit();
        try {
            taKFZ.setField(field, value);
            taKFZ.post();
        } catch (...) {
            taKFZ.cancel();
            throw;
        }
        // The value is read back after post, so the cell shows what the table kept rather than
        // what was typed.
        stored = taKFZ.fieldValue(field);
    });
    if (!ok)
        return false;
    m_values[size_t(index.column())] = stored;
    emit dataChanged(index, index);
    return true;
}

// The index into KfzTable().fields is also the column, because the constructor and load lay
// columns out in field order.
int VehicleRowModel::columnOf(const QString &field) {
    return KfzTable().fieldIndex(field);
}
