// The least a program on Qt's SQL layer pays to answer one statement: a core application, the
// SQLite driver loaded, the file opened, "select 1" run and printed. bench/kovactl_startup.sh sets
// kovactl's fixed cost beside it and beside the sqlite3 shell.
//   qtsql_floor FILE
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: qtsql_floor FILE\n");
        return 2;
    }
    int result = 1;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        database.setDatabaseName(QString::fromLocal8Bit(argv[1]));
        if (database.open()) {
            QSqlQuery query(database);
            if (query.exec(QStringLiteral("select 1")) && query.next()) {
                std::printf("%d\n", query.value(0).toInt());
                result = 0;
            }
        }
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    return result;
}
