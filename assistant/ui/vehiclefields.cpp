// The owner, vehicle and order edits of the two list tabs.
#include "vehiclefields.h"

#include "app/listmodels.h"
#include "errorbox.h"

#include <QDataWidgetMapper>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

struct FieldCaption {
    const char *field;
    const char *caption;
    bool fixed; // never editable here
};

// Two columns: the owner on the left, the vehicle on the right.
const FieldCaption OwnerFields[] = {
    {"Name", "Name", false},    {"Vorname", "Vorname", false}, {"Strasse", "Straße", false},
    {"Plz", "Plz", false},      {"Ort", "Ort", false},         {"Telefon", "Telefon", false},
    {"EMail", "E-Mail", false},
};
const FieldCaption VehicleFieldList[] = {
    {"Kennzeichen", "Kennzeichen", true},
    {"Fabrikat", "Fabrikat", false},
    {"Modell", "Modell", false},
    {"F_id", "Fahrgestell Nr.", false},
    {"TueV", "TÜV", true},
    {"AU", "AU", true},
    {"Inspektion", "Inspektion", false},
    {"Reifen", "Reifen", false},
    {"Km", "Km", false},
};

} // namespace

VehicleFields::VehicleFields(KovaDatabase &database, PagedListModel &tests, bool readOnly,
                             QWidget *parent)
    : QWidget(parent), m_tests(tests), m_vehicle(new VehicleRowModel(database, this)),
      m_testMapper(new QDataWidgetMapper(this)), m_vehicleMapper(new QDataWidgetMapper(this)) {
    m_vehicle->setReadOnly(readOnly);
    m_vehicle->setErrorHandler(ErrorBoxFor(this));
    m_testMapper->setModel(&m_tests);
    m_testMapper->setSubmitPolicy(QDataWidgetMapper::AutoSubmit);
    m_vehicleMapper->setModel(m_vehicle);
    m_vehicleMapper->setSubmitPolicy(QDataWidgetMapper::AutoSubmit);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    auto addEdit = [&](const QString &field, const QString &caption, bool fixed, int row,
                       int column) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("dbed") + field);
        edit->setReadOnly(readOnly || fixed);
        grid->addWidget(new QLabel(caption, this), row, column);
        grid->addWidget(edit, row, column + 1);
        m_edits[field] = edit;
        return edit;
    };
    QLineEdit *order =
        addEdit(QStringLiteral("AuftragsNr"), QStringLiteral("Auftrags-Nr."), false, 0, 0);
    m_testMapper->addMapping(order, m_tests.columnOf(QStringLiteral("AuftragsNr")));
    int row = 1;
    for (const FieldCaption &f : OwnerFields) {
        QLineEdit *edit =
            addEdit(QString::fromLatin1(f.field), QString::fromUtf8(f.caption), f.fixed, row++, 0);
        m_vehicleMapper->addMapping(edit, VehicleRowModel::columnOf(QString::fromLatin1(f.field)));
    }
    row = 0;
    for (const FieldCaption &f : VehicleFieldList) {
        QLineEdit *edit = addEdit(QStringLiteral("Kfz") + QString::fromLatin1(f.field),
                                  QString::fromUtf8(f.caption), f.fixed, row++, 2);
        m_vehicleMapper->addMapping(edit, VehicleRowModel::columnOf(QString::fromLatin1(f.field)));
    }
}

VehicleFields::~VehicleFields() = default;

void VehicleFields::showRow(int row) {
    submit();
    if (row < 0) {
        m_testMapper->setCurrentIndex(-1);
        for (auto &[field, edit] : m_edits)
            edit->clear();
        m_vehicle->load(QString());
        return;
    }
    m_testMapper->setCurrentIndex(row);
    m_vehicle->load(m_tests.valueAt(row, QStringLiteral("Kennzeichen")).toString());
    m_vehicleMapper->setCurrentIndex(0);
}

void VehicleFields::submit() {
    m_testMapper->submit();
    m_vehicleMapper->submit();
}

QLineEdit *VehicleFields::edit(const QString &field) const {
    auto found = m_edits.find(field);
    if (found == m_edits.end())
        found = m_edits.find(QStringLiteral("Kfz") + field);
    return found == m_edits.end() ? nullptr : found->second;
}
