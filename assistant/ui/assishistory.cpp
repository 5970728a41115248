// The main window's "Verlauf" handler.
#include "Assis.h"

#include "app/currenttest.h"
#include "errorbox.h"
#include "historywindow.h"
#include "testlisttab.h"

void TfoAssi::ShowHistory(TestListTab &tab) {
    RunHandler(this, [this, &tab] {
        const int32_t id = tab.currentId();
        // A list with no current row (Id 0) shows the history of the test currently loaded in the
        // main window instead.
        ShowHistoryWindow(this, *m_state, *m_database, id != 0 ? id : m_current->id());
    });
}
