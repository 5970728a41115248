// A grid model over a query of the test database that fetches rows only as they scroll into view:
// a station's whole history of tests lists as fast as a day's.
#pragma once

#include "base/said.h"
#include "store/schema.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class KovaDatabase;

// Where a model reports an error of an edit that a view stored (the view cannot pass it on). With
// none set, the error is thrown to the caller of setData.
using ModelErrorHandler = std::function<void(const Said &said)>;
// Runs an edit; an error goes to the handler (true: the edit was stored).
bool RunModelEdit(const ModelErrorHandler &handler, const std::function<void()> &edit);

struct ListColumn {
    QString sql;   // the column as selected, e.g. "Messungen.Kennzeichen"
    QString field; // the field it shows, e.g. "Kennzeichen" (edits are stored under this name)
    QString title;
    FieldKind kind = FieldKind::Text;
    bool editable = false;
};

// A column worked out from a row's key rather than read with the row (a test's result): asked for
// the rows a view shows only, once per row and query.
struct DerivedCell {
    QString text;
    QColor background; // invalid: the view's own
};
struct DerivedColumn {
    QString field; // its name for columnOf, e.g. "Ergebnis"
    QString title;
    std::function<DerivedCell(const QVariant &key)> cell;
};

// What a list shows: the rows of `from` that satisfy `where` (with bound values), in the order of
// `key`, a column whose values are unique.
struct ListQuery {
    QString from;
    QString where;
    std::vector<std::pair<QString, QVariant>> binds;
    QString key;
    // Newest (largest key) first, and the rows are never counted: the keys are read in batches
    // as the grid scrolls down, so the first page of a list of a million tests costs what the
    // first page of ten does. Otherwise in key order, counted when the query is set.
    bool newestFirst = false;
};

// In key order, rows are counted when the query is set and fetched a page at a time when a view
// asks for them: a page next to one already fetched continues from its key, any other page is
// counted from the nearer end of the list. Newest first, only the keys of the rows scrolled past
// are held (8 bytes a row) and a page is read by its first and last key. Only a bounded number of
// pages is kept. Reads and writes go through the
// engine with bound values only. Engine errors throw out of setQuery, refresh and setData (to the
// error handler when one is set); a row that cannot be read while a view paints shows empty cells
// and its error goes to the error handler once per query, after the paint.
class PagedListModel : public QAbstractTableModel {
public:
    static constexpr int PageRows = 128;
    static constexpr int KeptPages = 64;
    static constexpr int KeyBatch = 8192;

    // Stores an edited cell: the row's key, the column's field and the value as typed.
    using Editor =
        std::function<void(const QVariant &key, const QString &field, const QVariant &value)>;

    PagedListModel(KovaDatabase &database, std::vector<ListColumn> columns,
                   QObject *parent = nullptr);

    void setQuery(const ListQuery &query);
    const ListQuery &query() const { return m_query; }
    // Counts again and forgets the fetched rows (after rows were added, changed or deleted).
    void refresh();
    void setEditor(Editor editor) { m_editor = std::move(editor); }
    void setErrorHandler(ModelErrorHandler handler) { m_onError = std::move(handler); }
    // Adds a worked-out column after the read ones.
    void addDerivedColumn(DerivedColumn column);
    // Works the derived cells out again as they are next shown (their language or the settings
    // they follow changed).
    void forgetDerivedCells();
    // Rows whose derived cells were worked out since the query was set (for the benchmarks and
    // the tests that only shown rows are worked out).
    int derivedCellsMade() const { return int(m_derivedCells.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // A column's title (the captions of the current language).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;
    // Reads every key still to come in one query, so that the last row of the list is a row of
    // the model (a list of a million tests: about 8 MB of keys).
    void fetchAll();

    // The key of a row; null outside the list.
    QVariant keyAt(int row) const;
    // The raw value of a column (by field name) in a row; null outside the list.
    QVariant valueAt(int row, const QString &field) const;
    // The first row whose key is equal to or follows key in the list's order; the last row past the
    // end; -1 when the list is empty.
    int nearestRow(const QVariant &key) const;
    // The row of this key, or -1.
    int rowOfKey(const QVariant &key) const;
    int columnOf(const QString &field) const;
    // Pages fetched since the query was set (for the benchmarks and tests of lazy fetching).
    int pagesFetched() const { return m_pagesFetched; }

private:
    struct Page {
        std::vector<std::vector<QVariant>> rows; // columns, then the key
        quint64 lastUse = 0;
    };
    const std::vector<QVariant> *rowValues(int row) const;
    const Page &page(int number) const;
    Page fetchPage(int number) const;
    int countRows(const QString &extraCondition, const QVariant &bound) const;
    QString selectList() const;
    QString whereWith(const QString &extra) const;
    // Newest first: reads the next batch of keys; false when there were none left.
    bool fetchKeys(int count);
    Page fetchKeyedPage(int number) const;
    void fetchMoreKeys(int count);

    KovaDatabase &m_database;
    std::vector<ListColumn> m_columns;
    ListQuery m_query;
    Editor m_editor;
    ModelErrorHandler m_onError;
    int m_rowCount = 0;
    std::vector<QVariant> m_keys; // newest first: the keys read so far
    bool m_moreKeys = false;
    mutable std::map<int, Page> m_pages;
    mutable quint64 m_useClock = 0;
    mutable int m_pagesFetched = 0;
    mutable bool m_readErrorTold = false;
    std::vector<DerivedColumn> m_derived;
    // Per derived column index, by key.
    mutable std::map<std::pair<int, qint64>, DerivedCell> m_derivedCells;
    QVariant derivedData(int row, int derivedColumn, int role) const;
    void tellReadError(const std::exception &error) const;
};

// The text a grid shows for a stored value: dates "DD.MM.YY", numbers with the decimal comma.
QString ListDisplayText(const QVariant &value, FieldKind kind);
