// The main window "KOVA Assistant 6.4": the lists of unprocessed and archived tests, the views of
// the current test and the print menu, over the station that receives the lane's tests.
#pragma once

#include "app/readystate.h"
#include "app/station.h"
#include "printerchoice.h"
#include "viewparts.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QSize>
#include <functional>
#include <memory>

class CurrentTest;
struct ListQuery;
struct RestoredTest;
class StatusArea;
class StatusLine;
class KovaDatabase;
class KeptResults;
struct EvaluatedTest;
class BarView;
class CurveView;
class NumericView;
class PrintMenu;
class QLabel;
class QPushButton;
class QTabWidget;
class TestListTab;
class TfoSuchenKFZ;
class QAction;
class QTimer;

struct AssiOptions {
    StartUp startUp;
    // The date and time of stored tests and of the housekeeping.
    std::function<QDateTime()> clock = &QDateTime::currentDateTime;
};

class TfoAssi : public QMainWindow {
public:
    enum Tab { TabCustomerVehicle, TabNumeric, TabCurves, TabBars, TabArchive };
    // The window's size with its frame, as its layout was drawn.
    static constexpr QSize LayoutSize = MainWindowLayoutSize;
    static constexpr const char *WindowPlaceFileName = "KOVA_Fenster.ini";

    // The create steps: decimal comma, the database with its tables, the station (an empty
    // capture and receiver, the serial port object) and the current test. Settings and the company
    // address are read as at start-up. An error opening the database throws.
    explicit TfoAssi(const AssiOptions &options, QWidget *parent = nullptr);
    ~TfoAssi() override;

    // Windows the menu and the archive search open.
    void setSettingsLoader(std::function<void()> loadSettings);
    // The program-wide captions that showing the window runs; without one, this window's parts
    // and the country variant.
    void setCaptionWriter(std::function<void()> applyCaptions);
    void setWindows(QWidget *grundeinstellung, QWidget *firma, QWidget *mitarbeiter,
                    TfoSuchenKFZ *suchenKfz);

    // Event handlers.
    void FormShow();
    void ShowUnprocessed();
    void ShowArchive();
    void PickUnprocessed();
    void PickArchived();
    void FileTest();
    void DeleteUnprocessed();
    void SearchArchive();
    void DeleteArchived();
    // "Einstellungen / Gelöschte Tests…": the deleted tests, to restore one.
    void ShowDeletedTests();
    // "Datei": the verification code on reports switched on or off, and a printed code checked.
    void SetPrintVerificationCode(bool on);
    void CheckVerificationCodeAsked();
    QAction *printCodesAction() const { return m_menuPrintCodes; }
    QAction *checkCodeAction() const { return m_menuCheckCode; }
    // Brings the deleted test back to its list (the undo in the status area does it for the test
    // deleted last); that list shows it, and when it is the active list the test is current.
    void RestoreDeleted(int32_t id);
    void DruckenClick();
    void PrinterSetup();
    // Decodes the current test again from its stored texts and evaluates it, before a view or a
    // print: what is shown always matches the stored test.
    void DecodeCurrentTest();
    // "Verlauf" on a list tab: the history window for the vehicle of the tab's current test (the
    // current test when the tab stands on no row).
    void ShowHistory(TestListTab &tab);
    // "Statistik": the statistics window.
    void ShowStatistics();
    // The judging of older tests in the background, started when the window is shown.
    void StartJudgingOlderTests();

    // This window's captions in the current language: menus, tabs, the labels and grid columns of
    // the two list tabs, the result views and the print menu; and the hints of its buttons.
    void ApplyCaptions();
    void ApplyHints();

    // Closes the port and opens it again under this name (the settings dialog saves through it).
    void ReopenPort(const QString &comPortName);

    AppState &state() { return *m_state; }
    KovaDatabase &database() { return *m_database; }
    Station &station() { return *m_station; }
    PrinterChoice &printer() { return m_printer; }
    const EvaluatedTest &evaluated() const;
    // The Id of the current test of the views, 0 before any test was loaded.
    int32_t currentTestId() const;

    QTabWidget *tabs() const { return m_tabs; }
    TestListTab *unprocessedTab() const { return m_unprocessed; }
    TestListTab *archiveTab() const { return m_archive; }
    PrintMenu *printMenu() const { return m_printMenu; }
    NumericView *numericView() const { return m_numericView; }
    CurveView *curveView() const { return m_curveView; }
    BarView *barView() const { return m_barView; }
    QPushButton *buDrucken() const { return m_buDrucken; }
    QPushButton *buUnbearbeitet() const { return m_buUnbearbeitet; }
    StatusArea *statusArea() const { return m_statusArea; }
    StatusLine *statusLine() const { return m_statusLine; }
    // The status line reads the port, the printer and the print mode again.
    void refreshStatusLine();
    QAction *deletedTestsAction() const { return m_menuDeleted; }
    // Shown while the database's server cannot be reached.
    QLabel *laDatenbank() const { return m_laDatenbank; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    class StationEvents;
    void buildMenu();
    void buildTabs();
    // Ctrl+S, Ctrl+P, F5, Ctrl+F (the list's filter) and the tab steps (Ctrl+Tab, Ctrl+PgDn and
    // back); Del and Ctrl+End are the lists' own.
    void buildShortcuts();
    void tabChanged(int index);
    void LoadTest(int32_t id);
    // The views follow the current test that was loaded.
    void testLoaded();
    void testsStored();
    // Closing: what the port delivered is stored. When the database refuses tests, the operator
    // chooses to wait (false: the window stays open) or to save them into a file (true).
    bool finishReceiving();
    void currentTestChangedByStation();
    void databaseReachable(bool reachable);
    // The current test follows the active list's current row (reload: even when it is the
    // current test already).
    void followRow(TestListTab &tab, bool reload);
    void goToRowAndLoad(TestListTab &tab, int row, bool reload = true);
    void showList(TestListTab &tab, const ListQuery &query);
    // The tab's query narrowed by its filter (the archive also by the vehicle searched for).
    ListQuery listQuery(TestListTab &tab) const;
    void pick(TestListTab &tab);
    bool repeatedClick(const QObject *button);
    // Deletes the test of the tab's current row with remove, offering to undo it.
    void deleteCurrent(TestListTab &tab,
                       bool (*remove)(KovaDatabase &, int32_t, const QDateTime &));
    void testRestored(const RestoredTest &restored);
    // The deleted tests' dialog, when it is open, lists them anew.
    void refreshDeletedTests();
    void housekeepingDone(const HousekeepingResult &result);
    std::pair<ReportKind, CurveSelection> shownReport() const;
    void refreshUnprocessed();
    void showWindow(QWidget *window);
    // The window's size and place on this workstation: in WindowPlaceFileName of the working
    // folder, written when the window closes, read when it is first shown.
    QString windowPlaceFile() const;
    bool restoreWindowPlace();
    void saveWindowPlace();
    // Sizes the window to LayoutSize with the frame it has now and centres it on its screen,
    // when the frame is new (first shown, or framed a moment later by a window manager).
    void fitFrame();

    AssiOptions m_options;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<KovaDatabase> m_database;
    PrinterChoice m_printer;
    std::unique_ptr<CurrentTest> m_current;
    // The judgements of the lists' column "Ergebnis".
    std::unique_ptr<KeptResults> m_listResults;
    std::unique_ptr<StationEvents> m_stationEvents;
    std::unique_ptr<Station> m_station;
    bool m_shown = false;
    bool m_frameFitted = false;
    QSize m_frame; // what the frame adds to the window's size, as last fitted
    // The list whose current row the current test is: the list tab shown last.
    TestListTab *m_activeList = nullptr;
    bool m_movingRow = false;
    QElapsedTimer m_sinceListAction;
    const QObject *m_lastListButton = nullptr;
    // New tests were stored: the list is refreshed once, after the poll that stored them.
    bool m_refreshPending = false;
    std::function<void()> m_loadSettings;
    std::function<void()> m_applyCaptions;

    QTabWidget *m_tabs = nullptr;
    TestListTab *m_unprocessed = nullptr;
    TestListTab *m_archive = nullptr;
    // The vehicle the archive was narrowed to by "Suchen in Datenbank"; empty: all.
    QString m_archiveRegistration;
    NumericView *m_numericView = nullptr;
    CurveView *m_curveView = nullptr;
    BarView *m_barView = nullptr;
    PrintMenu *m_printMenu = nullptr;
    QPushButton *m_buDrucken = nullptr;
    QPushButton *m_buUnbearbeitet = nullptr;
    StatusArea *m_statusArea = nullptr;
    StatusLine *m_statusLine = nullptr;
    // The port, the printer and the print mode may change from several dialogs: the status line
    // reads them again every second.
    QTimer *m_statusTimer = nullptr;
    QString m_portName;
    // The test whose delete the status area offers to undo; 0 when none.
    int32_t m_undoableId = 0;
    QLabel *m_laDatenbank = nullptr;
    QAction *m_menuFile = nullptr, *m_menuPrinterSetup = nullptr, *m_menuClose = nullptr,
            *m_menuSettings = nullptr, *m_menuBasic = nullptr, *m_menuEmployee = nullptr,
            *m_menuCompany = nullptr, *m_menuDeleted = nullptr, *m_menuBackup = nullptr;
    QAction *m_menuStatistics = nullptr;
    QAction *m_menuPrintCodes = nullptr, *m_menuCheckCode = nullptr;
    QWidget *m_foGrundeinstellung = nullptr;
    QWidget *m_foFirma = nullptr;
    QWidget *m_foMitarbeiter = nullptr;
    TfoSuchenKFZ *m_foSuchenKFZ = nullptr;
};
