/*
 * Checks whether the station's local database folder, found through the engine configuration's
 * alias, still holds an earlier installation's Paradox tables, and imports them into a new
 * database in that folder. StationParadoxFolder decides whether an import is due, and
 * ImportStationParadoxTables runs it. A cancelled import removes the new database's files, so the
 * folder again looks not yet imported.
 */
#include "app/paradoxstation.h"

#include "store/database.h"
#include "store/engineconfig.h"

#include <QDir>
#include <QFile>

QString StationParadoxFolder(const QString &workDir) {
    const QString configFile = EngineConfig::DefaultFilePath();
    const EngineAlias alias = ResolveAlias(EngineConfig::Load(configFile), KovaAliasName);
    if (!alias.IsLocal())
        return {};
    const QString folder = AliasFolder(alias, workDir);
    // An existing local database file in the folder means the tables were already imported.
    if (!HoldsParadoxTables(folder) ||
        QFile::exists(QDir(folder).filePath(KovaDatabase::LocalFileName)))
        return {};
    return folder;
}

std::optional<ParadoxImportResult> ImportStationParadoxTables(const QString &workDir,
                                                              ParadoxImportOptions options) {
    KovaDatabase database(options.folder);
    options.reportPath = ParadoxReportPath(database, workDir);
    try {
        return ImportParadoxTables(database, options);
    } catch (const ParadoxImportCancelled &) {
        // Nothing stored: the empty database goes, so the next start asks again.
        database.connection().close();
        for (const QString &file : database.files())
            QFile::remove(file);
        return std::nullopt;
    }
}
