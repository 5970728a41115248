// The basic settings dialog: controls bound to the settings dialog model of the library.
#include "Grundeinstellung.h"

#include "app/appsettings.h"
#include "app/appstate.h"
#include "errorbox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A group box of radio buttons, each standing for the field value given beside its caption and
// named by its layout name; rows from firstRow on.
struct Radio {
    // The button's id in its QButtonGroup; Check and Checked use it as the model's field value, so
    // ids, not button order, carry the setting.
    int value;
    int number; // RadioButton<number>
    QString caption;
};
// Fills the box's grid column by column, top to bottom, and gives every button the id of its
// value. The group is a child of the box, so it lives as long as the box does.
QButtonGroup *RadioGroup(QGroupBox *box, const std::vector<Radio> &buttons, int columns = 1,
                         int firstRow = 0) {
    auto *group = new QButtonGroup(box);
    auto *layout = new QGridLayout(box);
    // Rows per column, rounded up: for the eight ports in two columns, (8 + 2 - 1) / 2 = 4 rows.
    const int rows = (int(buttons.size()) + columns - 1) / columns;
    int i = 0;
    for (const Radio &radio : buttons) {
        auto *button = new QRadioButton(radio.caption, box);
        button->setObjectName(QStringLiteral("RadioButton%1").arg(radio.number));
        group->addButton(button, radio.value);
        // Button i goes to row firstRow + i % rows, column i / rows. With eight ports and four
        // rows, the sixth button (i = 5) lands in row 1 of column 1, so COM1: .. COM4: fill the
        // left column and COM5: .. COM8: the right.
        layout->addWidget(button, firstRow + i % rows, i / rows);
        ++i;
    }
    return group;
}

QGroupBox *GroupBox(int number, const QString &title, QWidget *parent) {
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QStringLiteral("GroupBox%1").arg(number));
    return box;
}

// A value that no button has leaves the group's current check as it was. Checking a button
// unchecks the group's other buttons, since a QButtonGroup is exclusive by default.
void Check(QButtonGroup *group, int value) {
    if (QAbstractButton *button = group->button(value))
        button->setChecked(true);
}

// With no button checked, checkedId() is -1; the model then gets 0 rather than a negative value.
int Checked(QButtonGroup *group) {
    return group->checkedId() < 0 ? 0 : group->checkedId();
}

// Editable so the operator can type a choice. NoInsert keeps typed text out of the item list, so
// the change handlers only match it against the existing items.
QComboBox *TypedList(QWidget *parent) {
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

// The controls are built and filled from the model before LoadSettings runs, because LoadSettings
// first copies the radio groups back into the model. LoadSettings runs through RunHandler so that
// a failure while reading comes out of the constructor's handler, not as an exception from the
// constructor itself.
TfoGrundeinstellung::TfoGrundeinstellung(AppState &state, ReopenPort reopenPort, QWidget *parent)
    : QDialog(parent), m_state(state), m_reopenPort(std::move(reopenPort)) {
    setObjectName(QStringLiteral("foGrundeinstellung"));
    setWindowTitle(QStringLiteral("Grundeinstellungen"));
    setModal(false);
    buildControls();
    modelToControls();
    RunHandler(this, [this] { LoadSettings(); });
}

void TfoGrundeinstellung::buildControls() {
    m_groupPrint = GroupBox(2, QStringLiteral("Ausdruck"), this);
    m_printMode = RadioGroup(m_groupPrint, {{1, 5, QStringLiteral("Sofort Drucken")},
                                            {2, 6, QStringLiteral("Nach Bestätigung")}});
    m_groupDelete = GroupBox(3, QStringLiteral("Unbearbeitete Tests löschen"), this);
    m_deletePeriod = RadioGroup(m_groupDelete, {{1, 7, QStringLiteral("Täglich")},
                                                {2, 8, QStringLiteral("Wöchentlich")},
                                                {3, 9, QStringLiteral("Monatlich")}});
    m_groupPort = GroupBox(4, QStringLiteral("Serielle Schnittstelle"), this);
    std::vector<Radio> ports;
    for (int n = 1; n <= 8; ++n) // COM1: .. COM4: are RadioButton10 .. 13, COM5: .. 16 .. 19
        ports.push_back({n, n <= 4 ? 9 + n : 11 + n, ComPortNameOf(n)});
    m_comPort = RadioGroup(m_groupPort, ports, 2);
    m_groupPlates = GroupBox(6, QString(), this);
    // firstRow 1 leaves row 0 of the grid free for Label3, which is added below across both
    // columns.
    m_plateCount = RadioGroup(m_groupPlates,
                              {{2, 14, QStringLiteral("2")}, {4, 15, QStringLiteral("4")}}, 2, 1);
    m_label3 = new QLabel(QStringLiteral("Platten"), m_groupPlates);
    m_label3->setObjectName(QStringLiteral("Label3"));
    // The cast holds because RadioGroup has just given this box a QGridLayout.
    static_cast<QGridLayout *>(m_groupPlates->layout())->addWidget(m_label3, 0, 0, 1, 2);
    // The start view is stored and restored, never shown.
    m_groupStart = GroupBox(1, QStringLiteral("Bildschirm Start"), this);
    m_startView = RadioGroup(m_groupStart, {{1, 1, QStringLiteral("KD / Kfz Daten")},
                                            {2, 2, QStringLiteral("Testergebnisse Numerisch")},
                                            {3, 3, QStringLiteral("Kurven Grafik")},
                                            {4, 4, QStringLiteral("Balken Grafik")}});
    // Hidden, but modelToControls and controlsToModel still set and read it like the visible
    // groups.
    m_groupStart->setVisible(false);

    m_groupLanguage = GroupBox(5, QStringLiteral("Sprachauswahl"), this);
    m_cbSprache = TypedList(m_groupLanguage);
    m_cbSprache->setObjectName(QStringLiteral("cbSprache"));
    m_label2 = new QLabel(QStringLiteral("Fahrzeugtyp"), m_groupLanguage);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_cbFahrzeugtyp = new QComboBox(m_groupLanguage);
    m_cbFahrzeugtyp->setObjectName(QStringLiteral("cbFahrzeugtyp"));
    m_label1 = new QLabel(QStringLiteral("Erstzulassung"), m_groupLanguage);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_cbEuPl = TypedList(m_groupLanguage);
    m_cbEuPl->setObjectName(QStringLiteral("cbEuPl"));
    auto *languageLayout = new QVBoxLayout(m_groupLanguage);
    for (QWidget *w : std::initializer_list<QWidget *>{m_cbSprache, m_label2, m_cbFahrzeugtyp,
                                                       m_label1, m_cbEuPl})
        languageLayout->addWidget(w);
    languageLayout->addStretch();

    m_button1 = new QPushButton(QStringLiteral("OK"), this);
    m_button2 = new QPushButton(QStringLiteral("Übernehmen"), this);
    m_button3 = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button2->setObjectName(QStringLiteral("Button2"));
    m_button3->setObjectName(QStringLiteral("Button3"));
    // Enter in the dialog presses OK.
    m_button1->setDefault(true);
    connect(m_button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(m_button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(m_button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // These signals also fire while fillLists rebuilds the lists; the handlers ignore them while
    // m_filling is set.
    connect(m_cbSprache, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { languageTextChanged(text); });
    connect(m_cbEuPl, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { periodTextChanged(text); });

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_groupPrint, 0, 0);
    grid->addWidget(m_groupDelete, 1, 0);
    grid->addWidget(m_groupPort, 0, 1, 2, 1);
    grid->addWidget(m_groupLanguage, 0, 2, 2, 1);
    grid->addWidget(m_groupPlates, 2, 0);
    grid->addWidget(m_groupStart, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_button1);
    buttons->addWidget(m_button2);
    buttons->addWidget(m_button3);
    grid->addLayout(buttons, 3, 0, 1, 3);
}

void TfoGrundeinstellung::fillLists() {
    // clear() and setCurrentText() emit currentTextChanged. Without the flag, the handlers would
    // treat rebuilding a list as the operator picking from it.
    m_filling = true;
    m_cbSprache->clear();
    // The three language names in the state's current language; the current one is picked by the
    // model's LanguageText.
    for (LangRow row : {txtLangGerman, txtLangEnglish, txtLangThird})
        m_cbSprache->addItem(m_state.Text(row));
    m_cbSprache->setCurrentText(m_model.LanguageText);
    m_cbFahrzeugtyp->clear();
    m_cbFahrzeugtyp->addItems(m_model.VehicleTypeItems);
    m_cbFahrzeugtyp->setCurrentText(m_model.VehicleTypeText);
    m_cbEuPl->clear();
    m_cbEuPl->addItems(m_model.PeriodItems);
    m_cbEuPl->setCurrentText(m_model.PeriodText);
    m_label1->setVisible(m_model.PeriodVisible);
    m_cbEuPl->setVisible(m_model.PeriodVisible);
    m_label2->setVisible(m_model.VehicleTypeVisible);
    m_cbFahrzeugtyp->setVisible(m_model.VehicleTypeVisible);
    m_filling = false;
}

void TfoGrundeinstellung::modelToControls() {
    Check(m_startView, m_model.StartViewButton);
    Check(m_printMode, m_model.PrintModeButton);
    Check(m_deletePeriod, m_model.DeletePeriodButton);
    Check(m_comPort, m_model.ComPortButton);
    Check(m_plateCount, m_model.PlateCountButton);
    fillLists();
}

// Reads only the radio groups. The combo boxes reach the state and model through their change
// handlers as the operator picks.
void TfoGrundeinstellung::controlsToModel() {
    m_model.StartViewButton = Checked(m_startView);
    m_model.PrintModeButton = Checked(m_printMode);
    m_model.DeletePeriodButton = Checked(m_deletePeriod);
    m_model.ComPortButton = Checked(m_comPort);
    m_model.PlateCountButton = Checked(m_plateCount);
}

void TfoGrundeinstellung::LoadSettings() {
    controlsToModel();
    // A group whose stored value has no button keeps its checked button.
    ::LoadSettings(m_state, m_model);
    modelToControls();
}

void TfoGrundeinstellung::SaveSettings() {
    // The radio picks go into the model first; otherwise the values written would be the ones last
    // loaded.
    controlsToModel();
    ::SaveSettings(m_state, m_model, m_reopenPort);
}

void TfoGrundeinstellung::setCaptionWriter(std::function<void()> applyCaptions) {
    m_applyCaptions = std::move(applyCaptions);
}

void TfoGrundeinstellung::ApplyCaptions() {
    setWindowTitle(m_state.Text(txtSettingsTitle));
    m_groupPrint->setTitle(m_state.Text(txtSettingsPrint));
    m_printMode->button(1)->setText(m_state.Text(txtSettingsPrintNow));
    m_printMode->button(2)->setText(m_state.Text(txtSettingsPrintConfirm));
    m_groupDelete->setTitle(m_state.Text(txtSettingsDeleteUnprocessed));
    m_deletePeriod->button(1)->setText(m_state.Text(txtSettingsDaily));
    m_deletePeriod->button(2)->setText(m_state.Text(txtSettingsWeekly));
    m_deletePeriod->button(3)->setText(m_state.Text(txtSettingsMonthly));
    m_button1->setText(m_state.Text(txtSettingsOk));
    m_button2->setText(m_state.Text(txtSettingsApply));
    m_button3->setText(m_state.Text(txtSettingsCancel));
    m_groupPort->setTitle(m_state.Text(txtSettingsSerialPort));
    m_groupLanguage->setTitle(m_state.Text(txtSettingsLanguage));
}

void TfoGrundeinstellung::ApplyLabelCaptions() {
    m_label2->setText(m_state.Text(txtSettingsVehicleType));
    m_label1->setText(m_state.Text(txtSettingsFirstRegistration));
    m_label3->setText(m_state.Text(txtSettingsPlates));
}

void TfoGrundeinstellung::FillLanguageList() {
    // The current language's name in that language: "deutsch", "English" or "francaise".
    m_model.LanguageText = m_state.Text(LangRow(txtLangGerman + m_state.LanguageIndex - 1));
    fillLists();
}

void TfoGrundeinstellung::FillVehicleTypeList() {
    ::FillVehicleTypeList(m_state, m_model);
    const CountryVariant variant = m_state.countryVariant;
    // PL shows both the period and vehicle-type controls, RUS only the vehicle type, and every
    // other variant neither.
    m_model.PeriodVisible = variant == CountryVariant::PL;
    m_model.VehicleTypeVisible = variant == CountryVariant::PL || variant == CountryVariant::RUS;
    fillLists();
}

void TfoGrundeinstellung::applyAllCaptions() {
    // A caption writer set by setCaptionWriter replaces the local steps below entirely.
    if (m_applyCaptions) {
        m_applyCaptions();
        return;
    }
    // On its own (no other windows): this dialog's part, in the same order.
    m_state.applyLanguage();
    ApplyCaptions();
    ApplyLabelCaptions();
    FillLanguageList();
    FillVehicleTypeList();
}

void TfoGrundeinstellung::languageTextChanged(const QString &text) {
    if (m_filling)
        return;
    // Typed text that names no language changes nothing.
    LanguageListChanged(m_state, m_cbSprache->findText(text, Qt::MatchFixedString));
}

void TfoGrundeinstellung::periodTextChanged(const QString &text) {
    if (m_filling)
        return;
    // MatchFixedString compares the whole text, ignoring case. It returns -1 when no item matches,
    // and then nothing changes.
    const int item = m_cbEuPl->findText(text, Qt::MatchFixedString);
    if (item < 0)
        return;
    PeriodListChanged(m_state, m_model, item);
    // The period change has given the model a new vehicle-type list. It is rebuilt with the flag
    // set, so clearing it is not taken as an operator's pick.
    m_filling = true;
    m_cbFahrzeugtyp->clear();
    m_cbFahrzeugtyp->addItems(m_model.VehicleTypeItems);
    m_cbFahrzeugtyp->setCurrentText(m_model.VehicleTypeText);
    m_filling = false;
}

void TfoGrundeinstellung::reopen() {
    // With no reopen callback, the port is left as it is.
    if (m_reopenPort)
        m_reopenPort(m_state.ComPortName);
}

// close() comes last inside the handler, so an exception from saving, captions or reopening leaves
// the lambda before it and the dialog stays open.
void TfoGrundeinstellung::Button1Click() {
    RunHandler(this, [this] {
        SaveSettings();
        applyAllCaptions();
        reopen();
        close();
    });
}

// Same as OK, but the dialog stays open.
void TfoGrundeinstellung::Button2Click() {
    RunHandler(this, [this] {
        SaveSettings();
        applyAllCaptions();
        reopen();
    });
}

// Nothing is saved. The controls keep their picks until the next non-spontaneous show loads the
// settings again.
void TfoGrundeinstellung::Button3Click() {
    close();
}

void TfoGrundeinstellung::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Restoring a minimised dialog keeps what the operator has picked so far.
    if (event->spontaneous())
        return;
    // Every show from the program reads the settings file again. This drops picks that "Abbrechen"
    // left behind and puts the captions in the current language.
    RunHandler(this, [this] {
        LoadSettings();
        applyAllCaptions();
    });
}
