// The fixed-size settings files are replaced whole or not at all: a write the disk refuses (full
// disk, file size limit) raises an error naming the file and leaves the old file as it was.
#include "base/error.h"
#include "settings/binaryfile.h"
#include "testsupport.h"
#include "writesrefused.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(BinaryFile, ARefusedWriteKeepsTheOldFileWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("KOVA_Assistant.ini"));
    const QByteArray old(32, '\x01');
    WriteFileAtomically(path, old);
    {
        WritesRefused refused;
        try {
            WriteFileAtomically(path, QByteArray(32, '\x02'));
            ADD_FAILURE() << "a refused write was reported as done";
        } catch (const KovaError &error) {
            EXPECT_TRUE(error.text().contains(QStringLiteral("KOVA_Assistant.ini")))
                << error.what();
        }
    }
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file left";
}
