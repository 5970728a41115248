// A second, independent connection to a database file: to look at what was really stored, or to
// hold a lock the way another program would.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

class RawSqlite {
public:
    explicit RawSqlite(const QString &filePath);
    ~RawSqlite();
    RawSqlite(const RawSqlite &) = delete;
    RawSqlite &operator=(const RawSqlite &) = delete;

    // Runs a statement; fails the running test on an error.
    QSqlQuery run(const QString &sql);
    // First column of the first row, or an invalid QVariant.
    QVariant value(const QString &sql);

private:
    QString m_name;
    QSqlDatabase m_db;
};
