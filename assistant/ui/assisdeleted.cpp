// The main window's handlers of deleted tests: the dialog that lists them and restoring one, from
// the dialog or from the undo in the status area.
#include "Assis.h"

#include "app/currenttest.h"
#include "app/listmodels.h"
#include "app/testlistops.h"
#include "deletedtestsdialog.h"
#include "errorbox.h"
#include "statusarea.h"
#include "testlisttab.h"

void TfoAssi::ShowDeletedTests() {
    RunHandler(this, [this] {
        DeletedTestsDialog::Hooks hooks;
        hooks.list = [this] { return ListDeletedTests(*m_database); };
        hooks.restore = [this](int32_t id) { RestoreDeleted(id); };
        ShowDeletedTestsDialog(this, *m_state, std::move(hooks));
    });
}

void TfoAssi::refreshDeletedTests() {
    DeletedTestsDialog *dialog = FindDeletedTestsDialog(this);
    if (dialog && dialog->isVisible())
        RunHandler(this, [dialog] { dialog->reload(); });
}

void TfoAssi::RestoreDeleted(int32_t id) {
    RunHandler(this, [this, id] {
        // Restored in any way, the test's delete is nothing to undo any more.
        if (id == m_undoableId) {
            m_undoableId = 0;
            m_statusArea->endOffer();
        }
        const RestoredTest restored = RestoreDeletedTest(*m_database, id);
        if (restored.Id == 0)
            throw KovaError(m_state->Text(txtDeletedTestGone).arg(id));
        testRestored(restored);
        m_statusArea->showMessage(m_state->Text(txtStatusTestRestored)
                                      .arg(DescribeTest(restored.Id, restored.Kennzeichen,
                                                        restored.Datum, restored.Uhrzeit)));
    });
    refreshDeletedTests();
}

void TfoAssi::testRestored(const RestoredTest &restored) {
    TestListTab &tab = restored.filed() ? *m_archive : *m_unprocessed;
    // A list not shown yet reads the test when it is.
    if (tab.model().query().from.isEmpty())
        return;
    const int32_t stoodOn = tab.currentId();
    tab.model().refresh();
    const int restoredRow = tab.model().rowOfKey(restored.Id);
    const int keptRow = stoodOn != 0 ? tab.model().rowOfKey(stoodOn) : -1;
    if (&tab == m_activeList) {
        // The restored test is the current one, where its list shows it (an archive narrowed to
        // another vehicle does not); else the list stays on its test.
        goToRowAndLoad(tab, restoredRow >= 0 ? restoredRow : std::max(keptRow, 0), false);
        return;
    }
    // The other list keeps its row on the test it stood on; the current test stays.
    m_movingRow = true;
    tab.goToRow(std::max(keptRow, 0));
    m_movingRow = false;
}
