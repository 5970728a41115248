// Helpers shared by the tests: where the built programs live, temporary working folders.
#pragma once

#include <QString>

// Folder of the built programs (kovactl, lanesim, the report picture folders).
QString BinDir();
// Root of the source tree, for fixtures under tests/.
QString SourceDir();
// Reads a whole file; fails the running test when it cannot.
QByteArray ReadFileBytes(const QString &path);
// Writes a whole file; fails the running test when it cannot.
void WriteFileBytes(const QString &path, const QByteArray &bytes);
