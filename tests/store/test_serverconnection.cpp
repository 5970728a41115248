// The server connection text that names the test and benchmark servers, read as
// tests/pg/start-server.sh writes it and as a user may write it by hand.
#include "serverconnection.h"

#include <gtest/gtest.h>

TEST(ServerConnectionText, EveryKeyIsReadAndTheRestPassedOver) {
    struct Case {
        const char *text;
        const char *host;
        int port;
        const char *user;
        const char *database;
        const char *service;
    };
    const Case cases[] = {
        {"host=/tmp/kova-pg port=5432 user=kova", "/tmp/kova-pg", 5432, "kova", "", ""},
        {"  user=u   host=db.example  ", "db.example", 0, "u", "", ""},
        {"dbname=station service=lane sslmode=require", "", 0, "", "station", "lane"},
        // A value may hold '=' (only the first one separates); a key without value is empty.
        {"host=/tmp/a=b user=", "/tmp/a=b", 0, "", "", ""},
        {"port=none", "", 0, "", "", ""},
        {"", "", 0, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const ServerConnection server = ParseServerConnection(QString::fromLatin1(c.text));
        EXPECT_EQ(server.host, QString::fromLatin1(c.host));
        EXPECT_EQ(server.port, c.port);
        EXPECT_EQ(server.user, QString::fromLatin1(c.user));
        EXPECT_EQ(server.database, QString::fromLatin1(c.database));
        EXPECT_EQ(server.service, QString::fromLatin1(c.service));
    }
}

TEST(ServerConnectionText, AnUnsetOrBlankVariableNamesNoServer) {
    const char *variable = "KOVA_SERVER_TEXT_UNDER_TEST";
    qunsetenv(variable);
    EXPECT_FALSE(ServerFromEnvironment(variable));
    qputenv(variable, "   ");
    EXPECT_FALSE(ServerFromEnvironment(variable));
    qputenv(variable, "host=h port=7");
    const std::optional<ServerConnection> server = ServerFromEnvironment(variable);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->host, QStringLiteral("h"));
    EXPECT_EQ(server->port, 7);
    qunsetenv(variable);
}
