/*
 * Sets up a throwaway workstation in a temporary folder and checks each step with test
 * expectations. The constructor creates drive C and the configuration file's folder, so
 * writeConfig can open the file at once. writeConfig always appends a [DRIVE C] section naming
 * driveC(), config() parses that same file, and driveTree lists what the code under test left
 * below drive C. WritesRefused lowers this process's file size limit to zero while it lives, then
 * puts back the saved limit and SIGXFSZ handler.
 */
#include "workstation.h"

#include "store/engineconfig.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>

Workstation::Workstation() {
    EXPECT_TRUE(m_dir.isValid());
    EXPECT_TRUE(QDir().mkpath(driveC()));
    EXPECT_TRUE(QDir().mkpath(QFileInfo(configFile()).absolutePath()));
}

QString Workstation::configHome() const {
    return m_dir.filePath(QStringLiteral("config"));
}

QString Workstation::configFile() const {
    return configHome() + QStringLiteral("/kova/engine.conf");
}

QString Workstation::driveC() const {
    return m_dir.filePath(QStringLiteral("c"));
}

void Workstation::writeConfig(const QByteArray &sections) const {
    QFile file(configFile());
    // ASSERT_TRUE returns only from this helper, so the calling test goes on without a written
    // file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        << configFile().toStdString();
    // The drive section starts on a fresh line, so the given sections need no trailing newline.
    file.write(sections + "\n[DRIVE C]\nPATH=" + driveC().toUtf8() + "\n");
}

QByteArray Workstation::configBytes() const {
    QFile file(configFile());
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << configFile().toStdString();
        // An empty array after the recorded failure, so callers never see stale bytes.
        return {};
    }
    return file.readAll();
}

EngineConfig Workstation::config() const {
    return EngineConfig::Load(configFile());
}

void Workstation::makeFolders(const QStringList &paths) const {
    for (const QString &path : paths)
        EXPECT_TRUE(QDir(driveC()).mkpath(path)) << path.toStdString();
}

QStringList Workstation::driveTree() const {
    QStringList tree;
    // Hidden is included so dot-files are listed too.
    QDirIterator it(driveC(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    const QDir root(driveC());
    while (it.hasNext()) {
        const QString path = it.next();
        // A folder reads as "Windows/TEMP", a file below it as "Windows/TEMP/a.tmp (file)".
        tree << root.relativeFilePath(path) +
                    (it.fileInfo().isDir() ? QString() : QStringLiteral(" (file)"));
    }
    // Sorting makes the result independent of the directory iteration order.
    tree.sort();
    return tree;
}

WritesRefused::WritesRefused() {
    getrlimit(RLIMIT_FSIZE, &m_saved);
    // Past the limit the kernel sends SIGXFSZ, which would end the test program.
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = m_saved;
    // Only the soft limit drops to zero; the hard limit stays, so the destructor can raise the
    // soft limit back.
    none.rlim_cur = 0;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
}

WritesRefused::~WritesRefused() {
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedHandler);
}
