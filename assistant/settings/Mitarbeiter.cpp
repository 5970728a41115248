// Loading the employee text lines from their table.
#include "settings/Mitarbeiter.h"

#include "appstate.h"
#include "store/dataset.h"

namespace {
constexpr int EmployeeTextMax = 81;
}

// Fills EmployeeTexts from the table's rows in order. It stops at the end of the table or when
// every slot is filled; slots after the last row keep their old texts.
void LoadEmployeeTexts(AppState &state, KovaTable &taMitarbeiter) {
    taMitarbeiter.open();
    size_t n = 0;
    for (; !taMitarbeiter.eof() && !taMitarbeiter.isEmpty() && n < state.EmployeeTexts.size();
         taMitarbeiter.next(), ++n)
        state.EmployeeTexts[n] =
            taMitarbeiter.fieldText(QStringLiteral("Text")).left(EmployeeTextMax);
    taMitarbeiter.close();
}
