// The PostgreSQL server that the tests (KOVA_TEST_POSTGRES) and the benchmarks
// (KOVA_BENCH_POSTGRES) run on, named in the environment as tests/pg/start-server.sh prints it:
// "host=/tmp/dir port=5432 user=kova". Both read it here, and make and drop their databases here.
#pragma once

#include "store/engineconfig.h"

#include <QString>
#include <optional>

// The connection that a text of blank-separated key=value pairs names (host, port, user,
// dbname, service; other keys are passed over).
ServerConnection ParseServerConnection(const QString &text);
// The server named by the environment variable, without a database; none when it is unset or
// blank.
std::optional<ServerConnection> ServerFromEnvironment(const char *variable);

// Runs one statement on the server's maintenance database; the error's text, empty when it went.
QString RunOnServer(const ServerConnection &server, const QString &sql);
// Creates a database of a new name (prefix, then letters and digits) on the server and names it
// in server.database; the error's text, empty when it went.
QString CreateServerDatabase(ServerConnection &server, const QString &prefix);
// Drops the database that server.database names, ending its open connections.
QString DropServerDatabase(const ServerConnection &server);
