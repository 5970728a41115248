/*
 * Stores the basic settings as eight little-endian 32-bit integers in a 32-byte file and maps them
 * to and from the settings dialog. Loading first sets the defaults and then reads the file if it
 * exists. It copies each value that has a button into the dialog model, then derives the language
 * index, the list texts and the visibility of the limit controls. Saving goes the other way: the
 * checked buttons go into the record, the language index is stored, the port is reopened through
 * the caller's callback, and the record is written atomically. The RadioGroups table drives both
 * directions.
 */
#include "settings/Grundeinstellung.h"

#include "settings/binaryfile.h"
#include "settings/limitstables.h"
#include "settings/reportcontext.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <array>

const char *const SettingsFileName = "KOVA_Assistant.ini";

namespace {

constexpr int PortCount = 8;
constexpr int LanguageCount = 3;

// The record's fields in file order.
std::array<int32_t *, 8> Fields(Settings &s) {
    return {&s.StartView, &s.PrintMode,   &s.DeletePeriod,       &s.ComPort,
            &s.Language,  &s.VehicleType, &s.RegistrationPeriod, &s.PlateCount};
}

// A radio group of the dialog: the settings field it stands for, the model's checked button, and
// the values of its buttons. A value without a button leaves the group or the field as it was.
struct RadioGroup {
    int32_t Settings::*field;
    int SettingsDialogModel::*button;
    bool (*hasButton)(int value);
};

bool IsPort(int value) {
    return value >= 1 && value <= PortCount;
}

// Language, VehicleType and RegistrationPeriod have no group here, so no button ever changes them.
const RadioGroup RadioGroups[] = {
    {&Settings::StartView, &SettingsDialogModel::StartViewButton,
     [](int v) { return v >= 1 && v <= 4; }},
    {&Settings::PrintMode, &SettingsDialogModel::PrintModeButton,
     [](int v) { return v == 1 || v == 2; }},
    {&Settings::DeletePeriod, &SettingsDialogModel::DeletePeriodButton,
     [](int v) { return v >= 1 && v <= 3; }},
    {&Settings::ComPort, &SettingsDialogModel::ComPortButton, &IsPort},
    {&Settings::PlateCount, &SettingsDialogModel::PlateCountButton,
     [](int v) { return v == 2 || v == 4; }},
};

} // namespace

QString SettingsFilePath(const QString &workDir) {
    const QString name = QString::fromLatin1(SettingsFileName);
    // An empty workDir gives the bare name, which is resolved against the current directory when
    // the file is opened.
    return workDir.isEmpty() ? name : QDir(workDir).filePath(name);
}

QString ComPortNameOf(int comPort) {
    return QStringLiteral("COM%1:").arg(comPort);
}

void LoadSettings(ReportContext &context, const QString &workDir, QString &comPortName,
                  SettingsDialogModel &dialog) {
    Settings &s = context.settings;
    s.StartView = s.PrintMode = s.DeletePeriod = s.VehicleType = s.RegistrationPeriod = 1;

    const QString path = SettingsFilePath(workDir);
    if (QFileInfo::exists(path)) {
        // Nothing after this read runs when it throws, so the record keeps only the defaults set
        // above.
        const QByteArray bytes = ReadFixedSizeFile(path, SettingsFileSize);
        const auto fields = Fields(s);
        for (int i = 0; i < int(fields.size()); ++i)
            *fields[i] = qFromLittleEndian<int32_t>(bytes.constData() + 4 * i);

        for (const RadioGroup &group : RadioGroups)
            if (group.hasButton(s.*group.field))
                dialog.*group.button = s.*group.field;
        // A port outside 1..8 leaves comPortName as the caller passed it.
        if (IsPort(s.ComPort))
            comPortName = ComPortNameOf(s.ComPort);
    }

    // A stored Language of 0 gives index 1, and 9 gives 3; the record's Language itself stays as
    // it was read.
    context.LanguageIndex = std::clamp(int(s.Language), 1, LanguageCount);
    if (s.VehicleType < 1)
        s.VehicleType = 1;
    // The language's own name in that language: the names are consecutive rows.
    dialog.LanguageText = context.Text(LangRow(txtLangGerman + context.LanguageIndex - 1));
    // This runs after VehicleType is raised to at least 1 and LanguageIndex is set, because both
    // the list and its text depend on them.
    FillVehicleTypeList(context, dialog);
    const CountryVariant variant = context.countryVariant;
    dialog.PeriodVisible = variant == CountryVariant::PL;
    dialog.VehicleTypeVisible = variant == CountryVariant::PL || variant == CountryVariant::RUS;
}

void LoadSettings(ReportContext &context, const QString &workDir, QString &comPortName) {
    SettingsDialogModel dialog;
    LoadSettings(context, workDir, comPortName, dialog);
}

void SaveSettings(ReportContext &context, const QString &workDir, QString &comPortName,
                  const SettingsDialogModel &dialog,
                  const std::function<void(const QString &comPortName)> &reopenPort) {
    Settings &s = context.settings;
    for (const RadioGroup &group : RadioGroups)
        if (group.hasButton(dialog.*group.button))
            s.*group.field = dialog.*group.button;
    // The port name follows only a button in 1..8, and in that case s.ComPort was just set from
    // the same button.
    if (IsPort(dialog.ComPortButton))
        comPortName = ComPortNameOf(s.ComPort);
    s.Language = context.LanguageIndex;

    // The port is reopened before the file is written, so a failed write throws while the port
    // already uses the new name.
    if (reopenPort)
        reopenPort(comPortName);

    QByteArray bytes(SettingsFileSize, '\0');
    const auto fields = Fields(s);
    for (int i = 0; i < int(fields.size()); ++i)
        qToLittleEndian<int32_t>(*fields[i], bytes.data() + 4 * i);
    WriteFileAtomically(SettingsFilePath(workDir), bytes);
}

void FillVehicleTypeList(const ReportContext &context, SettingsDialogModel &dialog) {
    const CountryVariant variant = context.countryVariant;
    // EU leaves the vehicle list, its text and the period text as they were.
    if (variant == CountryVariant::EU)
        return;
    dialog.VehicleTypeItems =
        ClassNameList(variant, context.settings.RegistrationPeriod, context.LanguageIndex);
    const int entry = LimitsVehicleType(variant, context.settings.VehicleType);
    // The entry is clamped, so with the six PL names a VehicleType of 9 shows entry 6. value()
    // gives an empty text when the list is shorter.
    dialog.VehicleTypeText = dialog.VehicleTypeItems.value(entry - 1);
    const int period = LimitsRegistrationPeriod(context.settings.RegistrationPeriod);
    // PeriodItems holds the two fixed date labels; period 1 shows "01.07.1999 - ".
    dialog.PeriodText = dialog.PeriodItems.value(period - 1);
}

void LanguageListChanged(ReportContext &context, int itemIndex) {
    // LanguageIndex counts from 1, so item 0 gives 1.
    if (itemIndex >= 0 && itemIndex < LanguageCount)
        context.LanguageIndex = itemIndex + 1;
}

void PeriodListChanged(ReportContext &context, SettingsDialogModel &dialog, int itemIndex) {
    if (itemIndex < 0 || itemIndex >= dialog.PeriodItems.size())
        return;
    // Item 1 gives period 2, which selects the second Polish block and its class names when the
    // list is refilled.
    context.settings.RegistrationPeriod = itemIndex + 1;
    FillVehicleTypeList(context, dialog);
}
