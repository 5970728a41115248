// Paged fetching of a list query.
#include "app/pagedlistmodel.h"

#include "base/error.h"
#include "store/database.h"
#include "store/fieldvalue.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Binds the single key bound of the key-range reads in fetchKeys, fetchPage and countRows. Keyed
// pages use the numbered names ":pageKey0", ":pageKey1", and so on.
const QString KeyPlaceholder = QStringLiteral(":pageKey");

// Every statement built here contains the query's where, so each of its binds has a placeholder to
// go to.
void BindAll(QSqlQuery &sql, const ListQuery &query) {
    for (const auto &[name, value] : query.binds)
        sql.bindValue(name, value);
}

} // namespace

// Without a handler the edit runs bare and any error throws to the caller. With one, CaughtSaid
// turns a failure into a Said, which goes to the handler, and the result is false.
bool RunModelEdit(const ModelErrorHandler &handler, const std::function<void()> &edit) {
    if (!handler) {
        edit();
        return true;
    }
    if (const std::optional<Said> said = CaughtSaid(edit)) {
        handler(*said);
        return false;
    }
    return true;
}

// A null value shows as empty text whatever the column's kind.
QString ListDisplayText(const QVariant &value, FieldKind kind) {
    if (value.isNull())
        return QString();
    switch (kind) {
    case FieldKind::Date: {
        const QDate date = ValueAsDate(value);
        if (!date.isValid())
            return value.toString();
        // "dd.MM.yy", written directly: the calendar's formatter costs more than the cell.
        const int parts[] = {date.day(), date.month(), int(std::abs(date.year()) % 100)};
        // Eight dots; part i fills positions 3i and 3i+1, leaving the dots at 2 and 5. Day 7 and
        // month 11 give "07.11." followed by the year's last two digits. abs keeps the digits
        // valid for a negative year.
        QString text(8, QLatin1Char('.'));
        for (int i = 0; i < 3; ++i) {
            text[3 * i] = QLatin1Char(char('0' + parts[i] / 10));
            text[3 * i + 1] = QLatin1Char(char('0' + parts[i] % 10));
        }
        return text;
    }
    case FieldKind::Time: {
        // One form whatever the driver hands over: a time from the server ("18:41:31.000" as
        // Qt writes it) as a text from the local file ("18:11:51").
        const QTime time = ValueAsTime(value);
        // A value that cannot be read as a time is shown as its raw text.
        return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : value.toString();
    }
    case FieldKind::Float:
    case FieldKind::Integer:
        return ValueAsText(value);
    default:
        return value.toString();
    }
}

PagedListModel::PagedListModel(KovaDatabase &database, std::vector<ListColumn> columns,
                               QObject *parent)
    : QAbstractTableModel(parent), m_database(database), m_columns(std::move(columns)) {}

// Everything cached for the previous query is dropped inside the reset. A newest-first list reads
// its first PageRows keys at once; any other list is counted, and its pages are read later on
// demand.
void PagedListModel::setQuery(const ListQuery &query) {
    beginResetModel();
    m_query = query;
    m_pages.clear();
    m_pagesFetched = 0;
    m_rowCount = 0;
    m_keys.clear();
    m_moreKeys = false;
    m_readErrorTold = false;
    m_derivedCells.clear();
    try {
        if (m_query.newestFirst) {
            m_moreKeys = !m_query.from.isEmpty();
            fetchKeys(PageRows);
        } else {
            m_rowCount = countRows(QString(), QVariant());
        }
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

// Rereads the same query from the start: pages, keys, counts and derived cells are all dropped.
void PagedListModel::refresh() {
    setQuery(ListQuery(m_query));
}

// The key is appended as the last selected value; fetchPage, rowValues and keyAt depend on each
// row's back() being its key.
QString PagedListModel::selectList() const {
    QStringList list;
    for (const ListColumn &column : m_columns)
        list << column.sql;
    list << m_query.key;
    return list.join(QStringLiteral(", "));
}

// The query's where is parenthesised so an OR inside it cannot swallow the extra condition: "a OR
// b" with "Id < :pageKey" gives " WHERE (a OR b) AND Id < :pageKey".
QString PagedListModel::whereWith(const QString &extra) const {
    QStringList conditions;
    if (!m_query.where.isEmpty())
        conditions << QStringLiteral("(%1)").arg(m_query.where);
    if (!extra.isEmpty())
        conditions << extra;
    return conditions.isEmpty()
               ? QString()
               : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// An empty from gives 0 without any query. bound is bound only when an extra condition uses
// KeyPlaceholder.
int PagedListModel::countRows(const QString &extraCondition, const QVariant &bound) const {
    if (m_query.from.isEmpty())
        return 0;
    QSqlQuery sql = m_database.prepare(
        QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(m_query.from, whereWith(extraCondition)));
    BindAll(sql, m_query);
    if (!extraCondition.isEmpty())
        sql.bindValue(KeyPlaceholder, bound);
    m_database.exec(sql);
    return sql.next() ? sql.value(0).toInt() : 0;
}

// Keyset paging: the first batch has no key condition, and later ones take keys below the last key
// read, so a batch never repeats or skips rows whatever OFFSET would cost.
bool PagedListModel::fetchKeys(int count) {
    if (!m_moreKeys)
        return false;
    const bool continuing = !m_keys.empty();
    const QString text =
        QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %1 DESC LIMIT %4")
            .arg(m_query.key, m_query.from,
                 whereWith(continuing ? QStringLiteral("%1 < %2").arg(m_query.key, KeyPlaceholder)
                                      : QString()))
            .arg(count);
    QSqlQuery sql = m_database.prepare(text, true);
    BindAll(sql, m_query);
    if (continuing)
        sql.bindValue(KeyPlaceholder, m_keys.back());
    m_database.exec(sql);
    std::vector<QVariant> keys;
    while (sql.next())
        keys.push_back(sql.value(0));
    // More keys are assumed only when the batch came back full: 250 keys read 100 at a time come
    // as 100, 100 and 50, and the last batch ends reading. An exact multiple costs one more query
    // that returns nothing.
    m_moreKeys = int(keys.size()) == count;
    if (keys.empty())
        return false;
    m_keys.insert(m_keys.end(), keys.begin(), keys.end());
    m_rowCount = int(m_keys.size());
    return true;
}

// Only newest-first lists grow; the others know their row count from setQuery.
bool PagedListModel::canFetchMore(const QModelIndex &parent) const {
    return !parent.isValid() && m_query.newestFirst && m_moreKeys;
}

void PagedListModel::fetchMore(const QModelIndex &parent) {
    if (canFetchMore(parent))
        fetchMoreKeys(KeyBatch);
}

// LIMIT of the largest int reads every remaining key in one query.
void PagedListModel::fetchAll() {
    if (canFetchMore())
        fetchMoreKeys(std::numeric_limits<int>::max());
}

void PagedListModel::fetchMoreKeys(int count) {
    const int before = m_rowCount;
    try {
        // Read first, announce after: the view learns of the rows only once they exist. A failed
        // read appends nothing.
        if (!fetchKeys(count))
            return;
    } catch (...) {
        // With an error handler the failure is not rethrown. tellReadError is not called here, and
        // the list ends at the keys already read.
        m_moreKeys = false; // a view asks again at once; the error is not repeated endlessly
        if (m_onError)
            return;
        throw;
    }
    const int after = m_rowCount;
    // beginInsertRows must see the count before the insert; the new count returns only after it,
    // so rowCount stays consistent with the announced change.
    m_rowCount = before;
    beginInsertRows(QModelIndex(), before, after - 1);
    m_rowCount = after;
    endInsertRows();
}

PagedListModel::Page PagedListModel::fetchKeyedPage(int number) const {
    // Page number n covers keys n·PageRows up to the end of m_keys; the last page may be short.
    const size_t first = size_t(number) * PageRows;
    const size_t end = std::min(m_keys.size(), first + PageRows);
    // The page's rows by their keys: a narrowed list's keys may lie far apart, and a range
    // between its first and last key would walk every row in between.
    QStringList placeholders;
    for (size_t k = first; k < end; ++k)
        placeholders << QStringLiteral(":pageKey%1").arg(k - first);
    // DESC puts the rows in the same order as m_keys, so rowValues can match row and key by
    // position.
    const QString text =
        QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 DESC")
            .arg(selectList(), m_query.from,
                 whereWith(QStringLiteral("%1 IN (%2)")
                               .arg(m_query.key, placeholders.join(QStringLiteral(", ")))),
                 m_query.key);
    QSqlQuery sql = m_database.prepare(text, true);
    BindAll(sql, m_query);
    for (size_t k = first; k < end; ++k)
        sql.bindValue(placeholders[int(k - first)], m_keys[k]);
    m_database.exec(sql);
    Page page;
    // Each row holds the column values plus the key at the end.
    const int width = int(m_columns.size()) + 1;
    while (sql.next()) {
        std::vector<QVariant> values(static_cast<size_t>(width));
        for (int c = 0; c < width; ++c)
            values[size_t(c)] = sql.value(c);
        page.rows.push_back(std::move(values));
    }
    // A row deleted since its key was read leaves a gap: the page is read again after refresh().
    ++m_pagesFetched;
    return page;
}

// Offset lists: each page is read from whichever side is cheapest.
PagedListModel::Page PagedListModel::fetchPage(int number) const {
    if (m_query.newestFirst)
        return fetchKeyedPage(number);
    const int start = number * PageRows;
    const int end = std::min(m_rowCount, start + PageRows);
    const auto before = m_pages.find(number - 1);
    const auto after = m_pages.find(number + 1);
    QString extra;
    QVariant bound;
    bool descending = false;
    int offset = 0;
    // A cached neighbour page gives a key bound: after the previous page's last key, or, read in
    // reverse, before the next page's first key, so no rows are skipped by OFFSET.
    if (before != m_pages.end() && !before->second.rows.empty()) {
        extra = QStringLiteral("%1 > %2").arg(m_query.key, KeyPlaceholder);
        bound = before->second.rows.back().back();
    } else if (after != m_pages.end() && !after->second.rows.empty()) {
        extra = QStringLiteral("%1 < %2").arg(m_query.key, KeyPlaceholder);
        bound = after->second.rows.front().back();
        descending = true;
    } else if (start <= m_rowCount - end) {
        offset = start;
    } else {
        descending = true;
        offset = m_rowCount - end;
    }
    const QString text = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 %5 LIMIT %6 OFFSET %7")
                             .arg(selectList(), m_query.from, whereWith(extra), m_query.key,
                                  descending ? QStringLiteral("DESC") : QStringLiteral("ASC"))
                             .arg(end - start)
                             .arg(offset);
    QSqlQuery sql = m_database.prepare(text, true);
    BindAll(sql, m_query);
    if (!extra.isEmpty())
        sql.bindValue(KeyPlaceholder, bound);
    m_database.exec(sql);
    Page page;
    const int width = int(m_columns.size()) + 1;
    while (sql.next()) {
        std::vector<QVariant> values(static_cast<size_t>(width));
        for (int c = 0; c < width; ++c)
            values[size_t(c)] = sql.value(c);
        page.rows.push_back(std::move(values));
    }
    // Rows read descending are turned back into ascending order.
    if (descending)
        std::reverse(page.rows.begin(), page.rows.end());
    ++m_pagesFetched;
    return page;
}

// A cache of at most KeptPages pages: the page used least recently, by m_useClock, is dropped
// before a new one goes in. The fetch comes first, so a failed read leaves the cache as it was.
// The returned reference stays valid until that page is erased.
const PagedListModel::Page &PagedListModel::page(int number) const {
    auto found = m_pages.find(number);
    if (found == m_pages.end()) {
        Page fetched = fetchPage(number);
        if (int(m_pages.size()) >= KeptPages) {
            auto oldest =
                std::min_element(m_pages.begin(), m_pages.end(), [](const auto &a, const auto &b) {
                    return a.second.lastUse < b.second.lastUse;
                });
            m_pages.erase(oldest);
        }
        found = m_pages.emplace(number, std::move(fetched)).first;
    }
    found->second.lastUse = ++m_useClock;
    return found->second;
}

// Null for a row out of range, a row missing from a short page, or a newest-first row whose key no
// longer matches.
const std::vector<QVariant> *PagedListModel::rowValues(int row) const {
    if (row < 0 || row >= m_rowCount)
        return nullptr;
    const Page &p = page(row / PageRows);
    const size_t at = size_t(row % PageRows);
    if (at >= p.rows.size())
        return nullptr;
    // Newest first a page is read by key range; a row deleted meanwhile shifts the rest.
    if (m_query.newestFirst && p.rows[at].back() != m_keys[size_t(row)])
        return nullptr;
    return &p.rows[at];
}

int PagedListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

int PagedListModel::columnCount(const QModelIndex &parent) const {
    // The plain columns come first, then the derived ones, in the order they were added.
    return parent.isValid() ? 0 : int(m_columns.size() + m_derived.size());
}

void PagedListModel::tellReadError(const std::exception &error) const {
    // A view asks while it paints: the error is told once per query, after the paint, and the
    // cells stay empty.
    if (m_readErrorTold || !m_onError)
        return;
    m_readErrorTold = true;
    const Said said = SaidOf(error);
    // The model is the timer's context: the handler runs from the event loop, and not at all if
    // the model is destroyed first. It captures copies of the handler and the message.
    QTimer::singleShot(0, this, [handler = m_onError, said] { handler(said); });
}

// Views are told that every derived cell changed, so they ask again and each cell is computed
// afresh.
void PagedListModel::forgetDerivedCells() {
    m_derivedCells.clear();
    if (m_rowCount > 0 && !m_derived.empty())
        emit dataChanged(index(0, int(m_columns.size())), index(m_rowCount - 1, columnCount() - 1));
}

// A reset, because the column count changes.
void PagedListModel::addDerivedColumn(DerivedColumn column) {
    beginResetModel();
    m_derived.push_back(std::move(column));
    m_derivedCells.clear();
    endResetModel();
}

// Derived cells are cached per column and key, and computed once on first ask. A row whose values
// are not available has a null key and shows nothing.
QVariant PagedListModel::derivedData(int row, int derivedColumn, int role) const {
    if (role != Qt::DisplayRole && role != Qt::BackgroundRole)
        return QVariant();
    try {
        const QVariant key = keyAt(row);
        if (key.isNull())
            return QVariant();
        const std::pair<int, qint64> at{derivedColumn, key.toLongLong()};
        auto found = m_derivedCells.find(at);
        if (found == m_derivedCells.end())
            found = m_derivedCells.emplace(at, m_derived[size_t(derivedColumn)].cell(key)).first;
        if (role == Qt::DisplayRole)
            return found->second.text;
        // An invalid background means no colour, so the view's default applies.
        return found->second.background.isValid() ? QVariant(found->second.background) : QVariant();
    } catch (const std::exception &error) {
        tellReadError(error);
        return QVariant();
    }
}

QVariant PagedListModel::data(const QModelIndex &index, int role) const {
    // Derived columns are answered first for their own roles; plain columns serve display and edit
    // with the same text.
    if (index.isValid() && index.column() >= int(m_columns.size()))
        return derivedData(index.row(), index.column() - int(m_columns.size()), role);
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const std::vector<QVariant> *values = nullptr;
    try {
        values = rowValues(index.row());
    } catch (const std::exception &error) {
        tellReadError(error);
        return QVariant();
    }
    if (!values)
        return QVariant();
    const ListColumn &column = m_columns[size_t(index.column())];
    return ListDisplayText(values->at(size_t(index.column())), column.kind);
}

QVariant PagedListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal && section >= 0 && section < int(m_columns.size()))
        return m_columns[size_t(section)].title;
    if (orientation == Qt::Horizontal && section >= int(m_columns.size()) &&
        section < columnCount())
        return m_derived[size_t(section) - m_columns.size()].title;
    return QVariant();
}

// Only horizontal titles in display or edit role can be set; a derived column's title is kept with
// that column.
bool PagedListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                   int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount() ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    if (section < int(m_columns.size()))
        m_columns[size_t(section)].title = value.toString();
    else
        m_derived[size_t(section) - m_columns.size()].title = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags PagedListModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // A column is editable only when it is flagged and an editor has been set.
    if (index.isValid() && m_editor && index.column() < int(m_columns.size()) &&
        m_columns[size_t(index.column())].editable)
        result |= Qt::ItemIsEditable;
    return result;
}

bool PagedListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QVariant key = keyAt(index.row());
    // A row whose values cannot be read has no key to store under.
    if (key.isNull())
        return false;
    if (data(index, Qt::EditRole) == value)
        return true;
    const QString &field = m_columns[size_t(index.column())].field;
    if (!RunModelEdit(m_onError, [&] { m_editor(key, field, value); }))
        return false;
    // The cached page is dropped, so the next read shows the stored value. The whole row is
    // announced, so derived cells are asked again too.
    m_pages.erase(index.row() / PageRows);
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

// The key is the last value of the row; see selectList.
QVariant PagedListModel::keyAt(int row) const {
    const std::vector<QVariant> *values = rowValues(row);
    return values ? values->back() : QVariant();
}

QVariant PagedListModel::valueAt(int row, const QString &field) const {
    const int column = columnOf(field);
    const std::vector<QVariant> *values = rowValues(row);
    // A derived column, or a name not found, gives an invalid value.
    return values && column >= 0 && column < int(m_columns.size()) ? values->at(size_t(column))
                                                                   : QVariant();
}

// Names match without regard to case; a derived column's index comes after all plain columns.
int PagedListModel::columnOf(const QString &field) const {
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return int(c);
    for (size_t c = 0; c < m_derived.size(); ++c)
        if (m_derived[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return int(m_columns.size() + c);
    return -1;
}

// Gives the row of key or, failing that, the nearest row. Newest first: keys 30, 20, 10 and key 25
// give row 1, reading more batches until a key no larger turns up. If every key is larger, the
// last row comes back.
int PagedListModel::nearestRow(const QVariant &key) const {
    if (m_rowCount == 0)
        return -1;
    if (m_query.newestFirst) {
        // The first row whose key is equal to or smaller than key, reading keys as needed.
        auto *self = const_cast<PagedListModel *>(this);
        for (;;) {
            const auto found = std::find_if(m_keys.begin(), m_keys.end(), [&](const QVariant &k) {
                return QVariant::compare(k, key) != QPartialOrdering::Greater;
            });
            if (found != m_keys.end())
                return int(found - m_keys.begin());
            const int before = m_rowCount;
            if (!self->m_moreKeys)
                return m_rowCount - 1;
            self->fetchMore();
            // A fetch that adds nothing, such as a failed read with a handler, ends the loop
            // instead of spinning.
            if (m_rowCount == before)
                return m_rowCount - 1;
        }
    }
    // Ascending lists: the count of smaller keys is the index of the first key no smaller. Keys
    // 10, 20, 30 give row 2 for key 25; key 40 gives 3, clamped to row 2.
    const int before = countRows(QStringLiteral("%1 < %2").arg(m_query.key, KeyPlaceholder), key);
    return std::min(before, m_rowCount - 1);
}

// nearestRow may land next to the key; only an exact match counts, otherwise the result is −1.
int PagedListModel::rowOfKey(const QVariant &key) const {
    const int row = nearestRow(key);
    return row >= 0 && keyAt(row) == key ? row : -1;
}
