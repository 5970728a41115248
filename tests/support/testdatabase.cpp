// Fresh databases on both drivers for the store tests.
#include "testdatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Runs one statement on the server's maintenance database.
void RunOnServer(const ServerConnection &server, const QString &sql) {
    const QString name = QStringLiteral("admin-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(server.host);
        if (server.port > 0)
            db.setPort(server.port);
        db.setUserName(server.user);
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open())
            ADD_FAILURE() << db.lastError().text().toStdString();
        else {
            QSqlQuery query(db);
            if (!query.exec(sql))
                ADD_FAILURE() << sql.toStdString() << ": "
                              << query.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

std::optional<ServerConnection> TestServer() {
    const QString connection = qEnvironmentVariable("KOVA_TEST_POSTGRES").trimmed();
    if (connection.isEmpty())
        return std::nullopt;
    ServerConnection server;
    for (const QString &pair : connection.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        const QString value = pair.section(QLatin1Char('='), 1);
        if (key == QLatin1String("host"))
            server.host = value;
        else if (key == QLatin1String("port"))
            server.port = value.toInt();
        else if (key == QLatin1String("user"))
            server.user = value;
    }
    return server;
}

std::vector<std::string> TestDrivers() {
    return {"SQLite", "PostgreSQL"};
}

std::string DriverName(const testing::TestParamInfo<std::string> &info) {
    return info.param;
}

TestDatabase::TestDatabase(const std::string &driver) {
    if (driver == "SQLite")
        return;
    m_server = TestServer();
    if (!m_server) {
        m_skipped = true;
        return;
    }
    // A name of our own making: letters and digits only.
    m_server->database = QStringLiteral("kovatest_") + QUuid::createUuid().toString(QUuid::Id128);
    RunOnServer(*m_server, QStringLiteral("CREATE DATABASE %1").arg(m_server->database));
}

TestDatabase::~TestDatabase() {
    if (m_server)
        RunOnServer(
            *m_server,
            QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_server->database));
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
