// The main window's list handlers: showing and picking in the two lists, filing, deleting,
// searching the archive, the housekeeping, and loading the current test.
#include "Assis.h"

#include "SuchenKFZ.h"
#include "app/currenttest.h"
#include "app/listmodels.h"
#include "app/reportservice.h"
#include "barview.h"
#include "base/error.h"
#include "curveview.h"
#include "deletedtestsdialog.h"
#include "errorbox.h"
#include "numericview.h"
#include "printmenu.h"
#include "settings/say.h"
#include "statusarea.h"
#include "testlisttab.h"
#include "vehiclefields.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

void TfoAssi::tabChanged(int index) {
    switch (index) {
    case TabCustomerVehicle:
        ShowUnprocessed();
        break;
    case TabNumeric:
        m_numericView->ShowNumericTab();
        break;
    case TabCurves:
        m_curveView->ShowCurveTab();
        break;
    case TabArchive:
        ShowArchive();
        break;
    default:
        // The bar tab draws from its paint event.
        break;
    }
}

void TfoAssi::LoadTest(int32_t id) {
    // No test under this Id (an empty list): the views keep what they show.
    if (!m_current->load(id))
        return;
    testLoaded();
    // Loading made or updated the test's vehicle row: the edits of the list show it.
    for (TestListTab *tab : {m_unprocessed, m_archive})
        if (tab->currentId() == id)
            tab->fields()->showRow(tab->currentRow());
}

void TfoAssi::testLoaded() {
    m_curveView->SetTestLabels(m_current->labels());
    m_barView->SetTestLabels(m_current->labels());
    // The view on screen follows the new test.
    switch (m_tabs->currentIndex()) {
    case TabNumeric:
        m_numericView->pbVorschau()->update();
        break;
    case TabCurves:
        m_curveView->ShowCurveTab();
        break;
    case TabBars:
        m_barView->pbbGrafik()->update();
        break;
    default:
        break;
    }
}

void TfoAssi::goToRowAndLoad(TestListTab &tab, int row, bool reload) {
    m_movingRow = true;
    tab.goToRow(row);
    m_movingRow = false;
    followRow(tab, reload);
}

void TfoAssi::followRow(TestListTab &tab, bool reload) {
    // While the program moves the row, the move's own caller loads.
    if (m_movingRow || &tab != m_activeList)
        return;
    const int32_t id = tab.currentId();
    m_printMenu->SetReportItemsEnabled(id != 0);
    if (id != 0 && (reload || id != m_current->id()))
        LoadTest(id);
}

void TfoAssi::showList(TestListTab &tab, const ListQuery &query) {
    RunHandler(this, [this, &tab, &query] {
        m_activeList = &tab;
        tab.model().setQuery(query);
        goToRowAndLoad(tab, 0); // the newest test
    });
}

void TfoAssi::ShowUnprocessed() {
    showList(*m_unprocessed, UnprocessedQuery());
}

void TfoAssi::ShowArchive() {
    showList(*m_archive, ArchiveQuery());
}

void TfoAssi::pick(TestListTab &tab) {
    RunHandler(this, [this, &tab] {
        m_state->TestSelected = true;
        m_activeList = &tab;
        followRow(tab, true);
    });
}

void TfoAssi::PickUnprocessed() {
    pick(*m_unprocessed);
}

void TfoAssi::PickArchived() {
    pick(*m_archive);
}

void TfoAssi::refreshUnprocessed() {
    TestListTab &tab = *m_unprocessed;
    if (tab.model().query().from.isEmpty())
        return;
    // New tests come on top; the grid stays on the current test when this list shows it (an
    // immediate print made the newest test current), else on the test it stood on.
    const int32_t id =
        m_activeList == &tab && m_current->id() != 0 ? m_current->id() : tab.currentId();
    tab.model().refresh();
    const int row = id != 0 ? tab.model().rowOfKey(id) : -1;
    goToRowAndLoad(tab, std::max(row, 0), false);
}

void TfoAssi::currentTestChangedByStation() {
    // The immediate print made a new test current: the unprocessed list is the list it is in, and
    // no other list keeps a highlighted row of another test.
    if (m_activeList != m_unprocessed) {
        m_activeList = m_unprocessed;
        m_movingRow = true;
        m_archive->goToRow(-1);
        m_movingRow = false;
    }
    testLoaded();
}

bool TfoAssi::repeatedClick(const QObject *button) {
    // A double click on a button that deletes or files would reach the row the highlight moved
    // to: the second click of a pair on the same button is ignored.
    const bool repeated = m_lastListButton == button && m_sinceListAction.isValid() &&
                          m_sinceListAction.elapsed() < QApplication::doubleClickInterval();
    m_lastListButton = button;
    m_sinceListAction.restart();
    return repeated;
}

void TfoAssi::FileTest() {
    if (repeatedClick(m_unprocessed->leftButton()))
        return;
    RunHandler(this, [this] {
        TestListTab &tab = *m_unprocessed;
        const int row = tab.currentRow();
        if (row < 0)
            return;
        tab.fields()->submit();
        const FileResult result = ::FileTest(*m_database, tab.currentId());
        if (result == FileResult::NoRegistration)
            throw KovaError(Say(txtCannotFileWithoutRegistration));
        if (result != FileResult::Filed)
            return;
        tab.model().refresh();
        goToRowAndLoad(tab, row, false);
    });
}

void TfoAssi::deleteCurrent(TestListTab &tab,
                            bool (*remove)(KovaDatabase &, int32_t, const QDateTime &)) {
    if (repeatedClick(tab.rightButton()))
        return;
    RunHandler(this, [this, &tab, remove] {
        const int row = tab.currentRow();
        if (row < 0)
            return;
        const int32_t id = tab.currentId();
        const QString described =
            DescribeTest(id, tab.model().valueAt(row, QStringLiteral("Kennzeichen")).toString(),
                         tab.model().valueAt(row, QStringLiteral("Datum")),
                         tab.model().valueAt(row, QStringLiteral("Uhrzeit")));
        const bool deleted = remove(*m_database, id, m_options.clock());
        // The same query again (a search stays in force); the highlight stays on the row, which
        // the next test takes.
        tab.model().refresh();
        goToRowAndLoad(tab, row, false);
        if (!deleted)
            return;
        m_undoableId = id;
        m_statusArea->offerUndo(m_state->Text(txtStatusTestDeleted).arg(described),
                                m_state->Text(txtButtonUndo), [this, id] { RestoreDeleted(id); });
        refreshDeletedTests();
    });
}

void TfoAssi::DeleteUnprocessed() {
    deleteCurrent(*m_unprocessed, &::DeleteUnprocessed);
}

void TfoAssi::SearchArchive() {
    RunHandler(this, [this] {
        QString registration;
        if (m_foSuchenKFZ) {
            m_foSuchenKFZ->exec();
            registration = m_foSuchenKFZ->ChosenRegistration();
        }
        // The narrowed archive's first row is the current test.
        m_activeList = m_archive;
        m_archive->model().setQuery(ArchiveQuery(registration));
        goToRowAndLoad(*m_archive, 0);
    });
}

void TfoAssi::DeleteArchived() {
    deleteCurrent(*m_archive, &::DeleteArchived);
}
