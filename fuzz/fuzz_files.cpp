// The loaders of the settings file "KOVA_Assistant.ini", the company address file "Params.ini"
// and the engine configuration file, each on arbitrary file content, as start-up and the
// database set-up read them.
//
// Input: one byte choosing the file (0 settings, 1 company address, 2 engine configuration,
// modulo 3), then the file's content.
#include "app/readystate.h"
#include "base/error.h"
#include "fuzzsupport.h"
#include "settings/Firma.h"
#include "settings/Grundeinstellung.h"
#include "store/engineconfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

void WriteFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

QByteArray ReadFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

// Start-up with this settings file or company file: settings, language and variant, address.
void StartUpWith(const QString &folder) {
    StartUp startUp;
    startUp.WorkDir = folder;
    startUp.ProgramFolder = folder + QLatin1Char('/');
    try {
        std::unique_ptr<AppState> state = MakeReadyState(startUp);
        SettingsDialogModel dialog;
        QString comPortName;
        LoadSettings(*state, folder, comPortName, dialog);
        LoadCompanyFile(*state);
    } catch (const KovaError &) {
        // A file that cannot be read is said in words.
    }
}

// The names of the alias sections in a configuration text.
QStringList AliasNames(const QByteArray &text) {
    QStringList names{KovaAliasName};
    for (const QByteArray &line : text.split('\n')) {
        const QString trimmed = QString::fromUtf8(line).trimmed();
        if (trimmed.startsWith(QLatin1String("[ALIAS "), Qt::CaseInsensitive) &&
            trimmed.endsWith(QLatin1Char(']')))
            names << trimmed.mid(7, trimmed.size() - 8).trimmed();
    }
    return names;
}

void LoadEngineConfig(const QString &folder, const QByteArray &text) {
    const QString path = folder + QStringLiteral("/engine.conf");
    WriteFile(path, text);
    EngineConfig config;
    try {
        config = EngineConfig::Load(path);
    } catch (const KovaError &) {
        return;
    }
    for (const QString &name : AliasNames(text)) {
        try {
            const EngineAlias alias = ResolveAlias(config, name);
            (void)alias.IsLocal();
            (void)alias.server.Description(alias.driver);
            (void)AliasFolder(alias, folder);
            (void)config.GetAliasParams(name);
        } catch (const KovaError &) {
        }
    }
    for (const char *driver : {"PARADOX", "POSTGRESQL"})
        (void)config.DriverEntries(QString::fromLatin1(driver));
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        (void)config.DriveFolder(QString(QLatin1Char(letter)));

    // What was loaded is written back as it was read: saving the loaded file and loading and
    // saving that again gives the same file.
    const QString again = folder + QStringLiteral("/again.conf");
    config.Save(again);
    const QByteArray saved = ReadFile(again);
    EngineConfig::Load(again).Save(again);
    if (ReadFile(again) != saved)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    StartFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static QTemporaryDir *dir = new QTemporaryDir;
    if (!dir->isValid())
        std::abort();
    const QString folder = dir->path();
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        QFile::remove(folder + QLatin1Char('/') + name);

    FuzzInput in(data, size);
    const int file = in.takeByte() % 3;
    const QByteArray content = in.rest();
    if (file == 0) {
        WriteFile(SettingsFilePath(folder), content);
        StartUpWith(folder);
    } else if (file == 1) {
        WriteFile(folder + QLatin1Char('/') + QString::fromLatin1(CompanyFileName), content);
        StartUpWith(folder);
    } else {
        LoadEngineConfig(folder, content);
    }
    return 0;
}
