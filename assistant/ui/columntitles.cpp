/*
 * Sets the titles of a list grid from language rows and keeps each header section wide enough for
 * its title. ApplyColumnTitles looks up the model column of each field and sets its header text.
 * KeepTitlesWhole widens the sections once at the start, and again after the model's header data
 * changes, the model is reset or columns are inserted.
 */
#include "columntitles.h"

#include "app/pagedlistmodel.h"
#include "settings/reportcontext.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

void ApplyColumnTitles(PagedListModel &model, const ReportContext &context,
                       std::initializer_list<ColumnTitle> titles) {
    for (const ColumnTitle &title : titles) {
        const int column = model.columnOf(QString::fromLatin1(title.field));
        // A field the model has no column for gives a negative index and is passed over.
        if (column >= 0)
            model.setHeaderData(column, Qt::Horizontal, context.Text(title.row));
    }
}

void KeepTitlesWhole(QTableView *grid) {
    QHeaderView *header = grid->horizontalHeader();
    // Each visible section takes the larger of its current size and its size hint, so a column is
    // widened but never narrowed.
    const auto fit = [header] {
        for (int column = 0; column < header->count(); ++column)
            if (!header->isSectionHidden(column))
                header->resizeSection(
                    column, std::max(header->sectionSize(column), header->sectionSizeHint(column)));
    };
    // After the header's own handling of each change, which sets the sections anew.
    const QAbstractItemModel *model = grid->model();
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, header, fit);
    QObject::connect(model, &QAbstractItemModel::modelReset, header, fit);
    QObject::connect(model, &QAbstractItemModel::columnsInserted, header, fit);
    fit();
}
