// The checks and repairs of the network directory and the alias kovadb on the engine
// configuration file.
#include "bdesetup.h"

#include "base/error.h"
#include "store/engineconfig.h"
#include "systemdrive.h"

#include <QStringList>

namespace {

// The path parameter's name and its equals sign, at the start of the alias's first parameter.
const QString PathParameter = QStringLiteral("PATH=");

// "Initialising the engine" is reading its configuration; a file that cannot be read or is
// malformed leaves the engine uninitialised.
std::optional<EngineConfig> InitialiseEngine(const QString &configFile, QString &error) {
    try {
        return EngineConfig::Load(configFile);
    } catch (const KovaError &failure) {
        error = failure.text();
        return std::nullopt;
    }
}

} // namespace

bool IsDriveCRoot(const QString &netDir) {
    return netDir.trimmed().compare(QLatin1String("C:\\"), Qt::CaseInsensitive) == 0;
}

bool IsStandardAliasPath(const QString &path) {
    return path.compare(KovaDefaultAliasPath, Qt::CaseInsensitive) == 0;
}

NetDirState ReadNetDir(const QString &configFile) {
    NetDirState state{NetDirCaption, std::nullopt, QString()};
    const std::optional<EngineConfig> config = InitialiseEngine(configFile, state.engineError);
    if (!config)
        return state;
    const std::optional<QString> value = config->DriverEntry(LocalTableDriver, NetDirEntry);
    if (!value)
        return state;
    state.acceptable = !IsDriveCRoot(*value);
    state.caption += *value;
    return state;
}

NetDirRepair RepairNetDir(const QString &configFile) {
    NetDirRepair repair;
    std::optional<EngineConfig> config = InitialiseEngine(configFile, repair.engineError);
    if (config) {
        if (const std::optional<QString> value =
                config->DriverEntry(LocalTableDriver, NetDirEntry)) {
            repair.foundCaption = NetDirRepairCaption + *value;
            const SystemDrive drive = SystemDrive::ForConfig(*config);
            QString newValue = *value;
            // An existing temporary folder or missing rights do not stop the repair: the value
            // is written all the same.
            if (drive.FindFolder(WindowsFolder)) {
                newValue = WindowsNetDir;
                drive.MakeFolder(WindowsTempFolder);
            } else if (drive.FindFolder(WinntFolder)) {
                newValue = WinntNetDir;
                drive.MakeFolder(WinntTempFolder);
            }
            try {
                config->SetDriverEntry(LocalTableDriver, NetDirEntry, newValue);
                config->Save(configFile);
                repair.writtenValue = newValue;
            } catch (const KovaError &failure) {
                repair.engineError = failure.text();
            }
        }
    }
    repair.state = ReadNetDir(configFile);
    if (repair.engineError.isEmpty())
        repair.engineError = repair.state.engineError;
    return repair;
}

AliasState ReadAlias(const QString &configFile) {
    const EngineConfig config = EngineConfig::Load(configFile);
    AliasState state;
    // Without the alias the assistant opens its tables in the built-in default folder: that is
    // what applies, and it is in order.
    if (!config.IsAlias(KovaAliasName)) {
        state.caption = AliasCaption + KovaDefaultAliasPath.toUpper() + AliasDefaultNote;
        state.correct = true;
        return state;
    }
    // A shared database has a connection instead of a folder; it is in order when it names its
    // driver and a database (or a connection service), and recreating it would cut the workstation
    // off from the station's tests, so the button stays disabled then.
    const std::optional<EngineAlias> alias = config.Alias(KovaAliasName);
    if (alias && !alias->driver.isEmpty() && !alias->IsLocal()) {
        state.caption =
            AliasCaption + alias->server.Description(alias->driver).left(AliasPathShown);
        state.correct = alias->driver.compare(SharedServerDriver, Qt::CaseInsensitive) == 0 &&
                        !(alias->server.database.isEmpty() && alias->server.service.isEmpty());
        return state;
    }
    // The path line comes first; an alias without one has no path rather than a piece of its
    // driver line.
    const QStringList params = config.GetAliasParams(KovaAliasName);
    QString path;
    if (!params.isEmpty() && params.first().startsWith(PathParameter, Qt::CaseInsensitive))
        path = params.first().mid(PathParameter.size()).left(AliasPathShown).toUpper();
    state.caption = AliasCaption + path;
    state.correct = IsStandardAliasPath(path);
    return state;
}

AliasState RecreateAlias(const QString &configFile) {
    EngineConfig config = EngineConfig::Load(configFile);
    if (config.IsAlias(KovaAliasName))
        config.DeleteAlias(KovaAliasName);
    config.AddStandardAlias(KovaAliasName, KovaDefaultAliasPath, LocalTableDriver);
    config.Save(configFile);
    return ReadAlias(configFile);
}
