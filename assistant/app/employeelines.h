// The employee text lines as the employee dialog's grid edits them: every row of the table
// Mitarbeiter in table order, one column Text.
#pragma once

#include "app/pagedlistmodel.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVariant>
#include <vector>

class KovaDatabase;

// The number of employee lines a report can name; the table may hold more (another program
// wrote them), which the grid still shows so that they can be deleted.
constexpr int EmployeeLineCount = 100;

// A cell edited in the grid is stored in its row at once, as the grid posts a row when its
// cursor leaves it; a row appended at the end is stored with its first text (an appended row
// left empty is never stored); a deleted row leaves the table at once. Engine errors go to the
// error handler (thrown without one). A text that could not be stored stays in the grid as typed
// and waits for storePending(), so an engine error never loses what the operator typed.
class EmployeeLinesModel : public QAbstractTableModel {
public:
    explicit EmployeeLinesModel(KovaDatabase &database, QObject *parent = nullptr);

    // Reads every row of the table; engine errors throw and leave the model closed.
    void open();
    // Forgets the rows (an appended row not yet stored goes with them).
    void close();
    bool isOpen() const { return m_open; }
    void setErrorHandler(ModelErrorHandler handler) { m_onError = std::move(handler); }
    // The title of the text column (the field's name until one is given).
    void setColumnTitle(const QString &title);

    // Appends an empty row at the end and returns its number; -1 when the model is closed or
    // the table already holds EmployeeLineCount rows (reported to the error handler), or when an
    // appended row is still empty (it is returned instead).
    int appendRow();
    // Deletes the row from the table; engine errors go to the error handler.
    bool deleteRow(int row);
    // The Id of the stored row, null for an appended row not yet stored or outside the list.
    QVariant idAt(int row) const;
    // Stores every text that could not be stored when it was typed; false when one still cannot
    // be (its error went to the error handler).
    bool storePending();
    bool hasPending() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    struct Line {
        QVariant id; // null until stored
        QString text;
        bool pending = false; // text typed but not stored
    };
    bool store(int row);

    KovaDatabase &m_database;
    ModelErrorHandler m_onError;
    std::vector<Line> m_lines;
    bool m_open = false;
    QString m_columnTitle;
};
