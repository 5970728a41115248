// The lists of the main window and the vehicle search, as grid models: the unprocessed tests, the
// archive (all, or narrowed to one vehicle), the vehicle table, and the one vehicle row that the
// edits above the lists show.
#pragma once

#include "app/pagedlistmodel.h"

#include <QAbstractTableModel>
#include <QString>
#include <memory>
#include <vector>

class KeptResults;
struct ReportContext;

// The unprocessed tests, newest first: Kennzeichen, Datum, Uhrzeit, AuftragsNr, Km, "TÜV" (HU),
// AU; everything but the date and time editable, each edit stored in the test's row at once.
std::unique_ptr<PagedListModel> MakeUnprocessedModel(KovaDatabase &database,
                                                     QObject *parent = nullptr);
ListQuery UnprocessedQuery();

// The filed tests that have a vehicle row, with the owner's name, newest first; read-only.
std::unique_ptr<PagedListModel> MakeArchiveModel(KovaDatabase &database, QObject *parent = nullptr);
// All filed tests, or (registration not empty after trimming) those of that vehicle.
ListQuery ArchiveQuery(const QString &registration = QString());

// The vehicle table in Kennzeichen order with every field, for the vehicle search; read-only.
std::unique_ptr<PagedListModel> MakeVehicleModel(KovaDatabase &database, QObject *parent = nullptr);
ListQuery VehicleQuery();

// One vehicle row, found by its registration, with every field of the vehicle table as a column.
// Edits are stored in the row at once; a registration without a row shows empty fields and takes
// no edits. The Kennzeichen column is never editable.
class VehicleRowModel : public QAbstractTableModel {
public:
    explicit VehicleRowModel(KovaDatabase &database, QObject *parent = nullptr);

    // Reads the row of this registration; engine errors throw.
    void load(const QString &registration);
    QString registration() const { return m_registration; }
    bool found() const { return m_found; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    void setErrorHandler(ModelErrorHandler handler) { m_onError = std::move(handler); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // The column of a vehicle field, by case-insensitive name.
    static int columnOf(const QString &field);

private:
    KovaDatabase &m_database;
    QString m_registration;
    bool m_found = false;
    bool m_readOnly = false;
    ModelErrorHandler m_onError;
    std::vector<QVariant> m_values;
};

// The column "Ergebnis" of the lists: passed, failed or not judged, from the test's kept judgement
// where it holds, else judged from its texts (and kept), as the history judges; the background
// green, red or grey. Only the rows a view shows are judged. context is read at each row: the
// judging follows a change of settings or language.
DerivedColumn ResultColumn(KeptResults &kept, const ReportContext &context);

// Stores one edited field of a test row, by Id.
void StoreTestField(KovaDatabase &database, const QVariant &id, const QString &field,
                    const QVariant &value);
