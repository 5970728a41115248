// Loading the employee text lines from their table.
#include "store/Mitarbeiter.h"

#include "settings/reportcontext.h"
#include "store/dataset.h"

namespace {
// Longest text kept per entry; a longer Text field is cut by left() to its first 81 characters.
constexpr int EmployeeTextMax = 81;
}

void LoadEmployeeTexts(ReportContext &context, KovaTable &taMitarbeiter) {
    taMitarbeiter.open();
    size_t n = 0;
    // Fills EmployeeTexts from index 0 in table order, stopping at the table's end, on an empty
    // table, or once every entry is filled.
    for (; !taMitarbeiter.eof() && !taMitarbeiter.isEmpty() && n < context.EmployeeTexts.size();
         taMitarbeiter.next(), ++n)
        context.EmployeeTexts[n] =
            taMitarbeiter.fieldText(QStringLiteral("Text")).left(EmployeeTextMax);
    taMitarbeiter.close();
}
