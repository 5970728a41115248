// The owner, vehicle and order edits of the two list tabs.
#include "vehiclefields.h"

#include "app/listmodels.h"
#include "errorbox.h"
#include "settings/reportcontext.h"

#include <QDataWidgetMapper>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <array>

namespace {

// One labelled edit: the column it maps, the German caption shown until ApplyCaptions, whether it
// is read-only on both tabs, the language row of its caption, and the label's object name per tab
// (0 unprocessed, 1 archive).
struct FieldCaption {
    const char *field;
    const char *caption;
    bool fixed; // never editable here
    LangRow row;
    // The label's name on the unprocessed tab and on the archive tab.
    std::array<const char *, 2> labels;
};

// The order number maps to the test list, not the vehicle row, so it stands alone at row 0 of the
// left column.
const FieldCaption OrderField = {
    "AuftragsNr", "Auftrags-Nr.", false, txtLblOrderNo, {"Label20", "Label49"}};
// Two columns: the owner on the left, the vehicle on the right.
const FieldCaption OwnerFields[] = {
    {"Name", "Name", false, txtLblName, {"Label21", "Label50"}},
    {"Vorname", "Vorname", false, txtLblFirstName, {"Label22", "Label51"}},
    {"Strasse", "Straße", false, txtLblStreet, {"Label44", "Label52"}},
    {"Plz", "Plz", false, txtLblPostCode, {"Label45", "Label63"}},
    {"Ort", "Ort", false, txtLblCity, {"Label46", "Label64"}},
    {"Telefon", "Telefon", false, txtLblPhone, {"Label47", "Label65"}},
    {"EMail", "E-Mail", false, txtLblEmail, {"Label48", "Label66"}},
};
// Kennzeichen, TÜV and AU are fixed, so they stay read-only and never enter m_editable;
// Kennzeichen is also the key showRow loads the vehicle row by.
const FieldCaption VehicleFieldList[] = {
    {"Kennzeichen", "Kennzeichen", true, txtLblRegNo, {"Label53", "Label70"}},
    {"Fabrikat", "Fabrikat", false, txtLblMake, {"Label54", "Label71"}},
    {"Modell", "Modell", false, txtLblModel, {"Label55", "Label72"}},
    {"F_id", "Fahrgestell Nr.", false, txtLblChassisNo, {"Label56", "Label73"}},
    {"TueV", "TÜV", true, txtLblMot, {"Label57", "Label74"}},
    {"AU", "AU", true, txtLblEmission, {"Label58", "Label76"}},
    {"Inspektion", "Inspektion", false, txtLblInspection, {"Label59", "Label75"}},
    {"Reifen", "Reifen", false, txtLblTyres, {"Label60", "Label67"}},
    {"Km", "Km", false, txtLblMileage, {"Label61", "Label77"}},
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
    // The archive's edits are the read-only ones; its labels have names of their own.
    const size_t tab = readOnly ? 1 : 0;
    // Puts the label in grid column column and its edit in column+1; the edit is read-only on the
    // archive or for a fixed field.
    auto addEdit = [&](const FieldCaption &f, const QString &editName, int row, int column) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(editName);
        edit->setReadOnly(readOnly || f.fixed);
        auto *label = new QLabel(QString::fromUtf8(f.caption), this);
        label->setObjectName(QString::fromLatin1(f.labels[tab]));
        label->setBuddy(edit);
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        m_labels.emplace_back(label, f.row);
        // Keyed without the four-letter "dbed" prefix: "dbedKfzModell" is filed as "KfzModell",
        // "dbedName" as "Name".
        m_edits[editName.mid(4)] = edit;
        return edit;
    };
    QLineEdit *order = addEdit(OrderField, QStringLiteral("dbedAuftragsNr"), 0, 0);
    m_testMapper->addMapping(order, m_tests.columnOf(QStringLiteral("AuftragsNr")));
    // Only the editable tab tracks the order edit; false marks it as bound to the test list rather
    // than the vehicle row.
    if (!readOnly)
        m_editable.emplace_back(order, false);
    auto addVehicleEdits = [&](const auto &fields, const QString &prefix, int column) {
        // The owner column starts at row 1, below the order number; the vehicle column starts at
        // row 0.
        int row = column == 0 ? 1 : 0;
        for (const FieldCaption &f : fields) {
            QLineEdit *edit = addEdit(f, prefix + QString::fromLatin1(f.field), row++, column);
            m_vehicleMapper->addMapping(edit,
                                        VehicleRowModel::columnOf(QString::fromLatin1(f.field)));
            if (!readOnly && !f.fixed)
                m_editable.emplace_back(edit, true);
        }
    };
    addVehicleEdits(OwnerFields, QStringLiteral("dbed"), 0);
    addVehicleEdits(VehicleFieldList, QStringLiteral("dbedKfz"), 2);
    setBound(false, false);
}

VehicleFields::~VehicleFields() = default;

void VehicleFields::showRow(int row) {
    // Stores an edit in progress on the row being left before the mappers move away from it.
    submit();
    if (row < 0) {
        m_testMapper->setCurrentIndex(-1);
        for (auto &[field, edit] : m_edits)
            edit->clear();
        m_vehicle->load(QString());
        setBound(false, false);
        return;
    }
    m_testMapper->setCurrentIndex(row);
    m_vehicle->load(m_tests.valueAt(row, QStringLiteral("Kennzeichen")).toString());
    // Only the vehicle model's first row is mapped; when the model has no row, the vehicle edits
    // are cleared and setBound keeps them read-only.
    m_vehicleMapper->setCurrentIndex(0);
    const bool vehicleBound = m_vehicle->rowCount() > 0;
    if (!vehicleBound)
        for (const auto &[edit, ofVehicle] : m_editable)
            if (ofVehicle)
                edit->clear();
    setBound(true, vehicleBound);
}

// Vehicle edits follow vehicleBound, the order edit testBound: a test whose vehicle has no row
// gives (true, false), so only the order edit takes typing.
void VehicleFields::setBound(bool testBound, bool vehicleBound) {
    for (const auto &[edit, ofVehicle] : m_editable)
        edit->setReadOnly(!(ofVehicle ? vehicleBound : testBound));
}

void VehicleFields::submit() {
    m_testMapper->submit();
    m_vehicleMapper->submit();
}

void VehicleFields::ApplyCaptions(const ReportContext &context) {
    for (const auto &[label, row] : m_labels)
        label->setText(context.Text(row));
}

// Tries the name as given, then with "Kfz" in front, so "Name" and "AuftragsNr" match directly and
// "Modell" finds "KfzModell"; unknown names give nullptr.
QLineEdit *VehicleFields::edit(const QString &field) const {
    auto found = m_edits.find(field);
    if (found == m_edits.end())
        found = m_edits.find(QStringLiteral("Kfz") + field);
    return found == m_edits.end() ? nullptr : found->second;
}
