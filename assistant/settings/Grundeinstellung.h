// The basic settings: the record, its 32-byte file "KOVA_Assistant.ini" in the working directory,
// and a plain model of the settings dialog's choices that the dialog window binds to.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

struct ReportContext;

struct Settings {
    int32_t StartView = 0;          // 1..4, stored and restored only
    int32_t PrintMode = 0;          // 1 print at once, 2 on request
    int32_t DeletePeriod = 0;       // 1 daily, 2 weekly, 3 monthly
    int32_t ComPort = 0;            // 1..8
    int32_t Language = 0;           // stored copy of LanguageIndex, 1..3
    int32_t VehicleType = 0;        // 1..6, also set by each decoded test
    int32_t RegistrationPeriod = 0; // 1 from 01.07.1999, 2 up to 30.06.1999
    int32_t PlateCount = 0;         // 2 or 4 brake plates
};

constexpr int SettingsFileSize = 32;
extern const char *const SettingsFileName; // "KOVA_Assistant.ini"

// The settings file: the bare name in the working directory (the process's current directory
// when workDir is empty).
QString SettingsFilePath(const QString &workDir);

// "COM1:" .. "COM8:" for port 1..8.
QString ComPortNameOf(int comPort);

// Which radio button of each group is checked (the field value it stands for), the lists and the
// visibility of the limit controls. Every group has a checked button from creation on, so what
// the dialog shows is what "OK" stores: as created, the values a missing settings file stands for
// (start view 1, "Sofort Drucken", "Täglich", "COM5:", "2" plates); a stored value without a
// button leaves its group as it was.
struct SettingsDialogModel {
    int StartViewButton = 1;    // RadioButton1..4 -> 1..4
    int PrintModeButton = 1;    // RadioButton5, 6 -> 1, 2
    int DeletePeriodButton = 1; // RadioButton7..9 -> 1..3
    int ComPortButton = 5;      // RadioButton10..13, 16..19 -> 1..8
    int PlateCountButton = 2;   // RadioButton14, 15 -> 2, 4

    QString LanguageText;         // text of cbSprache
    QStringList VehicleTypeItems; // cbFahrzeugtyp
    QString VehicleTypeText;
    bool VehicleTypeVisible = false; // Label2, cbFahrzeugtyp: PL and RUS
    QStringList PeriodItems{QStringLiteral("01.07.1999 - "), QStringLiteral("- 30.06.1999")};
    QString PeriodText;         // cbEuPl
    bool PeriodVisible = false; // Label1, cbEuPl: PL only
};

// Reads the settings file of workDir into context.settings and sets the dialog model,
// comPortName and the context's LanguageIndex. A missing file leaves the defaults (StartView,
// PrintMode, DeletePeriod, VehicleType, RegistrationPeriod 1; ComPort, Language and PlateCount as
// they were). A file that exists but holds fewer than 32 bytes or cannot be read throws KovaError
// naming the file; the defaults are then set and nothing else is changed.
void LoadSettings(ReportContext &context, const QString &workDir, QString &comPortName,
                  SettingsDialogModel &dialog);
// The same without a dialog (start-up, kovactl).
void LoadSettings(ReportContext &context, const QString &workDir, QString &comPortName);

// Reads the dialog's checked buttons into the settings (a group without a checked button leaves
// its field), stores LanguageIndex as Language, calls reopenPort with comPortName (the caller owns
// the port), then writes the file of workDir atomically: a failed write throws KovaError and leaves
// the old file whole.
void SaveSettings(ReportContext &context, const QString &workDir, QString &comPortName,
                  const SettingsDialogModel &dialog,
                  const std::function<void(const QString &comPortName)> &reopenPort = {});

// Refills the vehicle-type list from the limits tables of the active variant (PL: the period's
// six names in the current language; RUS: the four categories; EU: untouched) and sets its text to
// the entry of VehicleType.
void FillVehicleTypeList(const ReportContext &context, SettingsDialogModel &dialog);

// The language list: LanguageIndex := item + 1 at once. An item outside the list (typed text that
// matches no language) is ignored.
void LanguageListChanged(ReportContext &context, int itemIndex);
// The period list: RegistrationPeriod := item + 1 at once, then the vehicle-type list is refilled.
// An item outside the list is ignored.
void PeriodListChanged(ReportContext &context, SettingsDialogModel &dialog, int itemIndex);
