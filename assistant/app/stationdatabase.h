// The station's database as every program opens it.
#pragma once

#include "store/database.h"

#include <QString>
#include <memory>

// The database under the alias kovadb for the working folder, as the assistant opens it through
// the engine configuration of this user; created with its tables when missing.
// A database made before the journal has its rows taken into it at this opening; progress hears
// of it.
std::unique_ptr<KovaDatabase> OpenStationDatabase(const QString &workDir,
                                                  DatabaseAccess access = DatabaseAccess::ReadWrite,
                                                  const TakeOverProgress &progress = {});
