// The basic settings dialog "Grundeinstellungen": print mode, deletion period, serial port,
// language, vehicle type and first-registration period, plate count. Shown without blocking the
// main window.
#pragma once

#include "settings/Grundeinstellung.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
struct AppState;

class TfoGrundeinstellung : public QDialog {
public:
    using ReopenPort = std::function<void(const QString &comPortName)>;

    // Reads the settings file at once (LoadSettings), as at start-up.
    TfoGrundeinstellung(AppState &state, ReopenPort reopenPort, QWidget *parent = nullptr);

    // Reads the settings file into the state and sets the controls from it.
    void LoadSettings();
    // Reads the controls into the state, reopens the port and writes the settings file.
    void SaveSettings();
    // The program-wide captions, run by "OK", "Übernehmen" and showing; without one, this
    // dialog's parts below in their order.
    void setCaptionWriter(std::function<void()> applyCaptions);
    // The parts of the captions that concern this dialog: the window, group boxes, radio buttons
    // and buttons; the labels of vehicle type, first registration and plates; the language list
    // (the three names in the current language, its text the current language's own name); the
    // vehicle-type list of the country variant, and the limit controls' visibility.
    void ApplyCaptions();
    void ApplyLabelCaptions();
    void FillLanguageList();
    void FillVehicleTypeList();

    void Button1Click(); // OK
    void Button2Click(); // Übernehmen
    void Button3Click(); // Abbrechen

    QButtonGroup *PrintModeGroup() const { return m_printMode; }
    QButtonGroup *DeletePeriodGroup() const { return m_deletePeriod; }
    QButtonGroup *ComPortGroup() const { return m_comPort; }
    QButtonGroup *PlateCountGroup() const { return m_plateCount; }
    QComboBox *cbSprache() const { return m_cbSprache; }
    QComboBox *cbFahrzeugtyp() const { return m_cbFahrzeugtyp; }
    QComboBox *cbEuPl() const { return m_cbEuPl; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void modelToControls();
    void controlsToModel();
    void fillLists();
    void languageTextChanged(const QString &text);
    void periodTextChanged(const QString &text);
    void reopen();
    void applyAllCaptions();

    AppState &m_state;
    ReopenPort m_reopenPort;
    SettingsDialogModel m_model;
    bool m_filling = false;

    QGroupBox *m_groupPrint = nullptr, *m_groupDelete = nullptr, *m_groupPort = nullptr,
              *m_groupLanguage = nullptr, *m_groupPlates = nullptr, *m_groupStart = nullptr;
    QButtonGroup *m_startView = nullptr, *m_printMode = nullptr, *m_deletePeriod = nullptr,
                 *m_comPort = nullptr, *m_plateCount = nullptr;
    QComboBox *m_cbSprache = nullptr, *m_cbFahrzeugtyp = nullptr, *m_cbEuPl = nullptr;
    QLabel *m_label1 = nullptr, *m_label2 = nullptr, *m_label3 = nullptr;
    std::function<void()> m_applyCaptions;
    QPushButton *m_button1 = nullptr, *m_button2 = nullptr, *m_button3 = nullptr;
};
