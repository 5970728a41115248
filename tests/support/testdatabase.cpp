// Fresh databases on both drivers for the store tests.
#include "testdatabase.h"

#include "serverconnection.h"

std::optional<ServerConnection> TestServer() {
    return ServerFromEnvironment("KOVA_TEST_POSTGRES");
}

std::vector<std::string> TestDrivers() {
    return {"SQLite", "PostgreSQL"};
}

std::string DriverName(const testing::TestParamInfo<std::string> &info) {
    return info.param;
}

TestDatabase::TestDatabase(const std::string &driver) {
    // The local driver needs nothing more: its folder lies inside m_dir, which the QTemporaryDir
    // creates and removes.
    if (driver == "SQLite")
        return;
    m_server = TestServer();
    // Without a server m_server stays empty, so open and writeAlias fall back to the local folder
    // and the destructor drops nothing.
    if (!m_server) {
        m_skipped = true;
        return;
    }
    // The call writes the new database name into m_server->database, which open, writeAlias and
    // the destructor then use.
    const QString error = CreateServerDatabase(*m_server, QStringLiteral("kovatest_"));
    if (!error.isEmpty())
        ADD_FAILURE() << error.toStdString();
}

TestDatabase::~TestDatabase() {
    // Only a server case has a database to drop; a failed drop fails the test.
    if (!m_server)
        return;
    const QString error = DropServerDatabase(*m_server);
    if (!error.isEmpty())
        ADD_FAILURE() << error.toStdString();
}

std::unique_ptr<KovaDatabase> TestDatabase::open() const {
    if (m_server)
        return std::make_unique<KovaDatabase>(*m_server);
    return std::make_unique<KovaDatabase>(folder());
}

void TestDatabase::writeAlias(const QString &configFile, const QString &aliasName) const {
    EngineConfig config = EngineConfig::Load(configFile);
    if (m_server)
        config.AddServerAlias(aliasName, *m_server);
    else
        config.AddStandardAlias(aliasName, folder(), LocalTableDriver);
    config.Save(configFile);
}
