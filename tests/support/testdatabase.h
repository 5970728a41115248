// The databases the store tests run on: a fresh SQLite file in a temporary folder, and, when the
// environment names a PostgreSQL server (KOVA_TEST_POSTGRES, set by tests/pg/start-server.sh), a
// fresh database on that server. Without the server the PostgreSQL cases are skipped, so the tests
// run on SQLite only. (Both cases are always listed: CTest keeps the list of a test program until
// the program changes, whichever environment it was listed in.)
#pragma once

#include "store/database.h"
#include "store/engineconfig.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// "SQLite" and "PostgreSQL".
std::vector<std::string> TestDrivers();
// Readable parameter names for gtest.
std::string DriverName(const testing::TestParamInfo<std::string> &info);

// The server named by KOVA_TEST_POSTGRES ("host=/tmp/dir port=5432 user=kova"), without a
// database; none when it is not set.
std::optional<ServerConnection> TestServer();

// One empty database for one test: a folder (the local driver) or a database created on the test
// server and dropped again at the end. Connections to it must be closed before it ends.
class TestDatabase {
public:
    explicit TestDatabase(const std::string &driver);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    bool isLocal() const { return !m_server; }
    // The server and its database made for the test; none on the local driver.
    const std::optional<ServerConnection> &server() const { return m_server; }
    // A PostgreSQL case without a test server: the fixture skips the test (GTEST_SKIP in SetUp);
    // open() gives a local database meanwhile, so that the fixture can be built.
    bool skipped() const { return m_skipped; }
    static constexpr const char *SkipReason = "no PostgreSQL test server (KOVA_TEST_POSTGRES)";
    // A new connection to it, as a workstation opens it.
    std::unique_ptr<KovaDatabase> open() const;
    // Writes an engine configuration in which the alias name reaches this database.
    void writeAlias(const QString &configFile, const QString &aliasName) const;
    QString folder() const { return m_dir.filePath(QStringLiteral("kovadb")); }

private:
    QTemporaryDir m_dir;
    std::optional<ServerConnection> m_server;
    bool m_skipped = false;
};
