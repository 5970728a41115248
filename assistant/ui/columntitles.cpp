#include "columntitles.h"

#include "app/pagedlistmodel.h"
#include "settings/reportcontext.h"

void ApplyColumnTitles(PagedListModel &model, const ReportContext &context,
                       std::initializer_list<ColumnTitle> titles) {
    for (const ColumnTitle &title : titles) {
        const int column = model.columnOf(QString::fromLatin1(title.field));
        if (column >= 0)
            model.setHeaderData(column, Qt::Horizontal, context.Text(title.row));
    }
}
