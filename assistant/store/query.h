// A query on the test database: SQL text with bound parameters, opened for reading or executed.
#pragma once

#include "fieldvalue.h"

#include <QByteArray>
#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QTime>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

class KovaDatabase;

// Every value reaches the engine as a bound parameter (":name" placeholders); nothing is pasted
// into the text. After opening, the first row is current; fields are read by case-insensitive
// column name, and an empty result reads as empty fields. Must be destroyed before its database.
class KovaQuery : public FieldReads<KovaQuery> {
public:
    explicit KovaQuery(KovaDatabase &database);
    ~KovaQuery();

    // Closes the query and forgets the parameters.
    void setSql(const QString &sql);
    QString sql() const { return m_sql; }
    // Binds a value to a ":name" placeholder; kept until the text changes.
    void bindValue(const QString &placeholder, const QVariant &value);

    // Runs the query for reading; the first row is current.
    void open();
    void close();
    bool active() const { return m_query != nullptr; }
    // Runs a statement that returns no rows; returns the number of rows it changed.
    int execSql();

    void first();
    void next();
    void last();
    // No current row: after moving past the last, or an empty result.
    bool eof() const { return m_eof; }
    bool isEmpty() const;

    // The column of the current row, by case-insensitive name; empty without a current row.
    QVariant fieldValue(const QString &column) const;

private:
    std::unique_ptr<QSqlQuery> prepared();

    KovaDatabase &m_database;
    QString m_sql;
    std::vector<std::pair<QString, QVariant>> m_binds;
    std::unique_ptr<QSqlQuery> m_query;
    bool m_eof = true;
};
