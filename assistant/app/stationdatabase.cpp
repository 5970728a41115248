#include "app/stationdatabase.h"

#include "store/engineconfig.h"

std::unique_ptr<KovaDatabase> OpenStationDatabase(const QString &workDir, DatabaseAccess access) {
    return KovaDatabase::OpenAlias(workDir, EngineConfig::DefaultFilePath(), KovaAliasName, access);
}
