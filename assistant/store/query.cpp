// Queries with bound parameters over the engine connection.
#include "query.h"

#include "base/error.h"
#include "database.h"
#include "fieldvalue.h"
#include "settings/say.h"

#include <QSqlError>
#include <QSqlRecord>

// Keeps a reference to the database, so the query must not outlive it; no statement runs until
// open or execSql.
KovaQuery::KovaQuery(KovaDatabase &database) : m_database(database) {}

KovaQuery::~KovaQuery() = default;

// Closing first means a changed text never leaves the old result readable, and the old binds are
// dropped because their placeholders belonged to the old text.
void KovaQuery::setSql(const QString &sql) {
    close();
    m_sql = sql;
    m_binds.clear();
}

// A placeholder bound twice keeps one entry with the newer value, in the place of its first
// binding.
void KovaQuery::bindValue(const QString &placeholder, const QVariant &value) {
    for (auto &bind : m_binds)
        if (bind.first == placeholder) {
            bind.second = value;
            return;
        }
    m_binds.emplace_back(placeholder, value);
}

// Prepares the text anew on each call and binds every kept value, so open and execSql can be
// repeated with the same binds.
std::unique_ptr<QSqlQuery> KovaQuery::prepared() {
    auto query = std::make_unique<QSqlQuery>(m_database.prepare(m_sql));
    for (const auto &[placeholder, value] : m_binds)
        query->bindValue(placeholder, value);
    return query;
}

void KovaQuery::open() {
    close();
    std::unique_ptr<QSqlQuery> query = prepared();
    m_database.exec(*query);
    m_query = std::move(query);
    // Makes the first row current, or sets eof for an empty result.
    first();
}

void KovaQuery::close() {
    m_query.reset();
    m_eof = true;
}

int KovaQuery::execSql() {
    close();
    std::unique_ptr<QSqlQuery> query = prepared();
    m_database.exec(*query);
    // The executed query is not kept, so active() stays false afterwards; Qt gives -1 when the
    // driver cannot tell the count.
    return query->numRowsAffected();
}

void KovaQuery::first() {
    m_eof = !m_query || !m_query->first();
    if (m_query && m_query->lastError().isValid())
        m_database.throwError(m_query->lastError());
}

// At eof nothing moves, so next before open or past the last row is harmless.
void KovaQuery::next() {
    if (m_eof)
        return;
    m_eof = !m_query->next();
    if (m_query->lastError().isValid())
        m_database.throwError(m_query->lastError());
}

void KovaQuery::last() {
    m_eof = !m_query || !m_query->last();
    if (m_query && m_query->lastError().isValid())
        m_database.throwError(m_query->lastError());
}

// Also true after moving past the last row, since the query is then no longer on a valid row.
bool KovaQuery::isEmpty() const {
    return !m_query || !m_query->isValid();
}

QVariant KovaQuery::fieldValue(const QString &column) const {
    if (!m_query)
        return QVariant();
    const int index = m_query->record().indexOf(column);
    if (index < 0)
        throw KovaError(Say(txtFieldNotFound, column));
    return m_query->isValid() ? m_query->value(index) : QVariant();
}
