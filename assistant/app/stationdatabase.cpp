/*
 * Opens the station's database under the alias kovadb for workDir, as the engine configuration's
 * default file describes it.
 */
#include "app/stationdatabase.h"

#include "store/engineconfig.h"

std::unique_ptr<KovaDatabase> OpenStationDatabase(const QString &workDir, DatabaseAccess access,
                                                  const TakeOverProgress &progress) {
    return KovaDatabase::OpenAlias(workDir, EngineConfig::DefaultFilePath(), KovaAliasName, access,
                                   progress);
}
