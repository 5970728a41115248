// kovactl migrate: the tests of the station's local database copied into a shared one.
#include "base/error.h"
#include "kovactl.h"
#include "store/engineconfig.h"
#include "store/migration.h"

#include <QDir>

namespace {

int RunMigrate(KovactlContext &context, const QStringList &args) {
    QString from = KovaAliasName;
    QString to;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if ((arg == QLatin1String("--to") || arg == QLatin1String("--from")) && i + 1 < args.size())
            (arg == QLatin1String("--to") ? to : from) = args[++i];
        else
            throw UsageError(QStringLiteral("unexpected argument %1").arg(arg).toStdString());
    }
    if (to.isEmpty())
        throw UsageError("--to ALIAS is required");
    const QString configFile = EngineConfig::DefaultFilePath();
    const EngineConfig config = EngineConfig::Load(configFile);
    if (!ResolveAlias(config, from).IsLocal())
        throw KovaError(
            QStringLiteral("The alias %1 is not a local database; migrate copies from a local one")
                .arg(from));
    std::unique_ptr<KovaDatabase> source =
        KovaDatabase::OpenAlias(context.workDir, configFile, from);
    std::unique_ptr<KovaDatabase> target = KovaDatabase::OpenAlias(context.workDir, configFile, to);
    for (const CopiedTable &table : CopyDatabase(*source, *target))
        PrintLine(QStringLiteral("copied %1 %2 rows, %3 blob bytes, checked")
                      .arg(table.name)
                      .arg(table.rows)
                      .arg(table.blobBytes));
    PrintLine(QStringLiteral("migrated %1 to %2").arg(source->location(), target->location()));
    return 0;
}

const KovactlRegistration registration({
    "migrate",
    "migrate --to ALIAS [--from ALIAS]",
    "copy every table of the local database (alias kovadb) into the empty database of ALIAS, "
    "checking every row",
    &RunMigrate,
});

} // namespace
