// The employee dialog's model: rows read whole (there are at most a few hundred), each edit
// stored through the table object in a transaction of its own.
#include "app/employeelines.h"

#include "base/error.h"
#include "settings/say.h"
#include "store/database.h"
#include "store/dataset.h"

namespace {
const QString TextField = QStringLiteral("Text");
}

EmployeeLinesModel::EmployeeLinesModel(KovaDatabase &database, QObject *parent)
    : QAbstractTableModel(parent), m_database(database) {}

void EmployeeLinesModel::open() {
    std::vector<Line> lines;
    KovaTable table(m_database, MitarbeiterTable());
    table.open();
    // isEmpty is checked as well as eof, so an empty table adds no row.
    for (; !table.eof() && !table.isEmpty(); table.next())
        lines.push_back({table.fieldValue(QStringLiteral("Id")), table.fieldText(TextField)});
    table.close();
    // Rows are collected before the reset starts, so a table error thrown while reading leaves
    // m_lines and the views untouched.
    beginResetModel();
    m_lines = std::move(lines);
    m_open = true;
    endResetModel();
}

void EmployeeLinesModel::close() {
    beginResetModel();
    m_lines.clear();
    m_open = false;
    endResetModel();
}

int EmployeeLinesModel::appendRow() {
    if (!m_open)
        return -1;
    // An appended row that is still unstored and untyped (null id, not pending) is handed back
    // instead of adding a second empty one.
    if (!m_lines.empty() && m_lines.back().id.isNull() && !m_lines.back().pending)
        return int(m_lines.size()) - 1;
    // The limit counts the rows in the list, including any beyond the report's range that another
    // program wrote. With the handler set, the error goes to it and nothing is thrown.
    if (int(m_lines.size()) >= EmployeeLineCount) {
        const Said text = Say(txtEmployeeLinesFull, m_lines.size());
        if (!m_onError)
            throw KovaError(text);
        m_onError(text);
        return -1;
    }
    const int row = int(m_lines.size());
    beginInsertRows(QModelIndex(), row, row);
    m_lines.push_back({});
    endInsertRows();
    return row;
}

bool EmployeeLinesModel::deleteRow(int row) {
    if (row < 0 || row >= int(m_lines.size()))
        return false;
    // A row never stored (null id) is only removed from the list; the table is not touched.
    const QVariant id = m_lines[size_t(row)].id;
    // RunModelEdit gives false when the engine failed (the handler was told); the row then stays
    // in the grid.
    if (!id.isNull() && !RunModelEdit(m_onError, [&] {
            KovaTable table(m_database, MitarbeiterTable());
            table.open();
            // A row already gone from the table is not an error; it still leaves the list.
            if (table.findKey(id))
                table.deleteRow();
            table.close();
        }))
        return false;
    beginRemoveRows(QModelIndex(), row, row);
    m_lines.erase(m_lines.begin() + row);
    endRemoveRows();
    return true;
}

QVariant EmployeeLinesModel::idAt(int row) const {
    return row >= 0 && row < int(m_lines.size()) ? m_lines[size_t(row)].id : QVariant();
}

int EmployeeLinesModel::rowCount(const QModelIndex &parent) const {
    // The model is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int EmployeeLinesModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant EmployeeLinesModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= int(m_lines.size()))
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_lines[size_t(index.row())].text;
    return QVariant();
}

QVariant EmployeeLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    // The row numbers are the employee numbers a test names: "1" beside the first row.
    if (orientation == Qt::Vertical)
        return QString::number(section + 1);
    if (section != 0)
        return QVariant();
    // Without a title the field's name "Text" heads the column.
    return m_columnTitle.isEmpty() ? TextField : m_columnTitle;
}

void EmployeeLinesModel::setColumnTitle(const QString &title) {
    m_columnTitle = title;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

Qt::ItemFlags EmployeeLinesModel::flags(const QModelIndex &index) const {
    // Every valid cell is editable.
    return QAbstractTableModel::flags(index) |
           (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

bool EmployeeLinesModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= int(m_lines.size()))
        return false;
    Line &line = m_lines[size_t(index.row())];
    const QString text = value.toString();
    // An appended row is not pending, so setting it to its empty text returns here without
    // storing; that is how an appended row left empty never reaches the table.
    if (text == line.text && !line.pending)
        return true; // unchanged; an appended row is stored with its first text
    line.text = text;
    // pending is set before storing, so if store fails the typed text stays marked for
    // storePending.
    line.pending = true;
    store(index.row());
    emit dataChanged(index, index);
    return true;
}

bool EmployeeLinesModel::storePending() {
    bool stored = true;
    for (int row = 0; row < int(m_lines.size()); ++row) {
        if (!m_lines[size_t(row)].pending)
            continue;
        // store runs first in the expression, so every pending row is tried even after an earlier
        // one failed.
        stored = store(row) && stored;
        // Emitted even when storing failed, so the grid shows the text as it now stands.
        emit dataChanged(index(row, 0), index(row, 0));
    }
    return stored;
}

bool EmployeeLinesModel::hasPending() const {
    for (const Line &line : m_lines)
        if (line.pending)
            return true;
    return false;
}

bool EmployeeLinesModel::store(int row) {
    Line &line = m_lines[size_t(row)];
    return RunModelEdit(m_onError, [&] {
        KovaTable table(m_database, MitarbeiterTable());
        table.open();
        // A null id means an appended row: it is appended to the table rather than looked up.
        if (line.id.isNull()) {
            table.append();
        } else {
            if (!table.findKey(line.id))
                throw KovaError(Say(txtEmployeeLineGone, row + 1));
            table.edit();
        }
        table.setField(TextField, line.text);
        table.post();
        // What the table holds (a text is cut to the field's 81 characters).
        line.id = table.postedKey();
        line.text = table.fieldText(TextField);
        // pending is cleared only after the post succeeded; a throw anywhere above leaves it set.
        line.pending = false;
        table.close();
    });
}
