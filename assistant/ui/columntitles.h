// Column titles of a list grid in the current language, each set on the column that shows its
// field (a field the list does not show is passed over).
#pragma once

#include "settings/sprachen.h"

#include <initializer_list>

class PagedListModel;
struct ReportContext;

struct ColumnTitle {
    const char *field;
    LangRow row;
};

void ApplyColumnTitles(PagedListModel &model, const ReportContext &context,
                       std::initializer_list<ColumnTitle> titles);
