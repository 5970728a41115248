// The test server's connection text, and its databases made and dropped.
#include "serverconnection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

ServerConnection ParseServerConnection(const QString &text) {
    ServerConnection server;
    // Pairs are split at blanks, and section(…, 1) keeps everything after the first '=', so a
    // value containing '=' stays whole. For example, "host=/tmp/dir port=5432" gives host
    // "/tmp/dir" and port 5432. A port that toInt cannot parse becomes 0, and keys not named below
    // are ignored.
    for (const QString &pair : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        const QString value = pair.section(QLatin1Char('='), 1);
        if (key == QLatin1String("host"))
            server.host = value;
        else if (key == QLatin1String("port"))
            server.port = value.toInt();
        else if (key == QLatin1String("user"))
            server.user = value;
        else if (key == QLatin1String("dbname"))
            server.database = value;
        else if (key == QLatin1String("service"))
            server.service = value;
    }
    return server;
}

std::optional<ServerConnection> ServerFromEnvironment(const char *variable) {
    // Text made only of whitespace counts as unset.
    const QString text = qEnvironmentVariable(variable).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return ParseServerConnection(text);
}

QString RunOnServer(const ServerConnection &server, const QString &sql) {
    // Each call gets its own connection name, so repeated calls never reuse one that is still
    // registered.
    const QString name = QStringLiteral("admin-") + QUuid::createUuid().toString(QUuid::Id128);
    QString error;
    {
        // The connection goes to the maintenance database "postgres" and not to server.database,
        // since the statement may create or drop that very database.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(server.host);
        // A port of 0 (absent or unparsable) leaves the driver's default.
        if (server.port > 0)
            db.setPort(server.port);
        db.setUserName(server.user);
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(sql))
                error = sql + QStringLiteral(": ") + query.lastError().text();
        }
        db.close();
    }
    // removeDatabase comes after the inner scope, where db and query were destroyed, because Qt
    // wants no live handle to a connection when it is removed.
    QSqlDatabase::removeDatabase(name);
    return error;
}

QString CreateServerDatabase(ServerConnection &server, const QString &prefix) {
    // A name of our own making: letters and digits only, so it needs no quoting.
    server.database = prefix + QUuid::createUuid().toString(QUuid::Id128);
    return RunOnServer(server, QStringLiteral("CREATE DATABASE %1").arg(server.database));
}

QString DropServerDatabase(const ServerConnection &server) {
    return RunOnServer(
        server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(server.database));
}
