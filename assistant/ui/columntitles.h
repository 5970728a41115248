// Column titles of a list grid in the current language, each set on the column that shows its
// field (a field the list does not show is passed over).
#pragma once

#include "settings/sprachen.h"

#include <initializer_list>

class PagedListModel;
class QTableView;
struct ReportContext;

struct ColumnTitle {
    const char *field;
    LangRow row;
};

void ApplyColumnTitles(PagedListModel &model, const ReportContext &context,
                       std::initializer_list<ColumnTitle> titles);

// Keeps every column of the grid at least as wide as its title needs, whenever the titles change
// (another language) or the model is reset (a refreshed list); a wider column stays as it is.
void KeepTitlesWhole(QTableView *grid);
