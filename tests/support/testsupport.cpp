/*
 * Gives tests their build and source folders, taken from macros set when the tests are compiled,
 * and reads or writes whole files, failing the running test on errors instead of throwing.
 */
#include "testsupport.h"

#include <QFile>
#include <gtest/gtest.h>

QString BinDir() {
    return QStringLiteral(KOVA_BIN_DIR);
}

QString SourceDir() {
    return QStringLiteral(KOVA_SOURCE_DIR);
}

QByteArray ReadFileBytes(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

void WriteFileBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // A short write counts as a failure as well.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}
