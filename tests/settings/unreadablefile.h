// The ways a fixed-size settings file can fail to be read, run against a loader.
#pragma once

#include "base/error.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Puts each unreadable form of dir/name in place in turn (empty, one byte short of size, a folder
// of that name), calls prepare(), expects load() to throw an error naming the file, then calls
// check(what) to look at what loading kept.
template <class Prepare, class Load, class Check>
void ForEachUnreadableFile(const QString &dir, const QString &name, int size, Prepare prepare,
                           Load load, Check check) {
    struct Case {
        const char *what;
        int bytes;
        bool directory;
    };
    const Case cases[] = {
        {"empty", 0, false},
        {"one byte short", size - 1, false},
        {"a folder of that name", 0, true},
    };
    const QString path = QDir(dir).filePath(name);
    for (const Case &c : cases) {
        QDir(dir).rmdir(name);
        QFile::remove(path);
        if (c.directory)
            ASSERT_TRUE(QDir(dir).mkdir(name));
        else
            WriteFileBytes(path, QByteArray(c.bytes, '\x02'));
        prepare();
        try {
            load();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const KovaError &error) {
            EXPECT_TRUE(error.text().contains(name)) << error.text().toStdString();
        }
        check(c.what);
    }
}
