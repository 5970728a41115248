/*
 * Opens a second SQLite connection to a file, registered under a per-instance unique name so that
 * it never collides with the connections of the code under test; statement errors fail the running
 * test rather than throwing.
 */
#include "rawsqlite.h"

#include <QSqlError>
#include <QUuid>
#include <gtest/gtest.h>

RawSqlite::RawSqlite(const QString &filePath)
    : m_name(QStringLiteral("raw-") + QUuid::createUuid().toString(QUuid::Id128)) {
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(filePath);
    // With only 100 ms of busy waiting, a lock held elsewhere turns quickly into an error instead
    // of a long stall.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
    if (!m_db.open())
        ADD_FAILURE() << m_db.lastError().text().toStdString();
}

RawSqlite::~RawSqlite() {
    m_db.close();
    // The handle is emptied first so that no QSqlDatabase still refers to the name when
    // removeDatabase drops it.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QSqlQuery RawSqlite::run(const QString &sql) {
    QSqlQuery query(m_db);
    if (!query.exec(sql))
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
    return query;
}

QVariant RawSqlite::value(const QString &sql) {
    QSqlQuery query = run(sql);
    return query.next() ? query.value(0) : QVariant();
}
