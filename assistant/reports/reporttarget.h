// Where a report file may be written: a regular file, new or existing, that the station is not
// using. Replacing a device node, a FIFO or a folder with a regular file, or overwriting the
// database, would do damage a report is not worth.
#pragma once

#include <QString>
#include <QStringList>

// Throws a KovaError naming the path when it is a device, a FIFO, a socket, a folder, or one of
// the protected files (the database in use and its journal), however it is reached (relative
// path, symbolic or hard link). A path that does not exist yet is fine.
void CheckReportTarget(const QString &path, const QStringList &protectedFiles);
