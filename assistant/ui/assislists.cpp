// The main window's list handlers: showing and picking in the two lists, filing, deleting,
// searching the archive, the housekeeping, and loading the current test.
#include "Assis.h"

#include "SuchenKFZ.h"
#include "app/currenttest.h"
#include "app/listmodels.h"
#include "app/reportservice.h"
#include "barview.h"
#include "curveview.h"
#include "errorbox.h"
#include "numericview.h"
#include "printmenu.h"
#include "testlisttab.h"
#include "vehiclefields.h"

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

void TfoAssi::ShowUnprocessed() {
    RunHandler(this, [this] {
        m_unprocessed->model().setQuery(UnprocessedQuery());
        m_unprocessed->goToRow(0); // the newest test
        const int32_t id = m_unprocessed->currentId();
        m_printMenu->SetReportItemsEnabled(id != 0);
        LoadTest(id);
    });
}

void TfoAssi::ShowArchive() {
    RunHandler(this, [this] {
        m_archive->model().setQuery(ArchiveQuery());
        m_archive->goToRow(0); // the newest test
        const int32_t id = m_archive->currentId();
        m_printMenu->SetReportItemsEnabled(id != 0);
        LoadTest(id);
    });
}

void TfoAssi::PickUnprocessed() {
    RunHandler(this, [this] {
        m_state->TestSelected = true;
        LoadTest(m_unprocessed->currentId());
    });
}

void TfoAssi::PickArchived() {
    RunHandler(this, [this] {
        m_state->TestSelected = true;
        LoadTest(m_archive->currentId());
    });
}

void TfoAssi::refreshUnprocessed() {
    TestListTab &tab = *m_unprocessed;
    if (tab.model().query().from.isEmpty())
        return;
    // New tests come on top; the grid stays on the test it stood on.
    const int32_t id = tab.currentId();
    tab.model().refresh();
    const int row = id != 0 ? tab.model().rowOfKey(id) : -1;
    tab.goToRow(std::max(row, 0));
    if (m_tabs->currentIndex() == TabCustomerVehicle)
        m_printMenu->SetReportItemsEnabled(tab.model().rowCount() > 0);
}

void TfoAssi::FileTest() {
    RunHandler(this, [this] {
        TestListTab &tab = *m_unprocessed;
        const int row = tab.currentRow();
        if (row < 0)
            return;
        tab.fields()->submit();
        // A test without registration cannot be filed: nothing happens.
        if (::FileTest(*m_database, tab.currentId()) != FileResult::Filed)
            return;
        tab.model().refresh();
        tab.goToRow(row);
    });
}

void TfoAssi::DeleteUnprocessed() {
    RunHandler(this, [this] {
        TestListTab &tab = *m_unprocessed;
        const int row = tab.currentRow();
        if (row < 0)
            return;
        ::DeleteUnprocessed(*m_database, tab.currentId());
        tab.model().refresh();
        tab.goToRow(row);
    });
}

void TfoAssi::SearchArchive() {
    RunHandler(this, [this] {
        QString registration;
        if (m_foSuchenKFZ) {
            m_foSuchenKFZ->exec();
            registration = m_foSuchenKFZ->ChosenRegistration();
        }
        m_archive->model().setQuery(ArchiveQuery(registration));
        m_archive->goToRow(0);
    });
}

void TfoAssi::DeleteArchived() {
    RunHandler(this, [this] {
        TestListTab &tab = *m_archive;
        const int row = tab.currentRow();
        if (row < 0)
            return;
        ::DeleteArchived(*m_database, tab.currentId());
        // The same query again: a search stays in force.
        tab.model().refresh();
        tab.goToRow(row);
    });
}
