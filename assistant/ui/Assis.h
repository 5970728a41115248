// The main window "KOVA Assistant 6.4": the lists of unprocessed and archived tests, the views of
// the current test, the print menu, and the two timers that receive tests and keep house.
#pragma once

#include "app/readystate.h"
#include "app/testlistops.h"
#include "evaluation/evaluate.h"
#include "printerchoice.h"

#include <QDateTime>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>

class FrameReceiver;
class ImmediatePrint;
class KovaDatabase;
class KovaTable;
struct LoadedTestInfo;
class BarView;
class CurveView;
class NumericView;
class PrintMenu;
class QPushButton;
class QTabWidget;
class ReceivePoll;
class TComport;
class TestCapture;
class TestListTab;
class TfoSuchenKFZ;
class QAction;

struct AssiOptions {
    StartUp startUp;
    // The date and time of stored tests and of the housekeeping.
    std::function<QDateTime()> clock = &QDateTime::currentDateTime;
};

class TfoAssi : public QMainWindow {
public:
    enum Tab { TabCustomerVehicle, TabNumeric, TabCurves, TabBars, TabArchive };

    // The create steps: decimal comma, an empty capture and receiver, the serial port object, the
    // database with its tables. Settings and the company address are read as at start-up. An
    // error opening the database throws.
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
    void Poll();
    void HousekeepingTick();
    void ShowUnprocessed();
    void ShowArchive();
    void PickUnprocessed();
    void PickArchived();
    void FileTest();
    void DeleteUnprocessed();
    void SearchArchive();
    void DeleteArchived();
    void Housekeeping();
    void DruckenClick();
    void PrinterSetup();
    // Decodes the current test again from its stored texts and evaluates it, before a view or a
    // print: what is shown always matches the stored test.
    void DecodeCurrentTest();
    // "Verlauf" on a list tab: the history window for the vehicle of the tab's current test (the
    // current test when the tab stands on no row).
    void ShowHistory(TestListTab &tab);

    // This window's captions in the current language: menus, tabs, the labels and grid columns of
    // the two list tabs, the result views and the print menu; and the hints of its buttons.
    void ApplyCaptions();
    void ApplyHints();

    // Closes the port and opens it again under this name (the settings dialog saves through it).
    void ReopenPort(const QString &comPortName);

    AppState &state() { return *m_state; }
    KovaDatabase &database() { return *m_database; }
    TComport &port() { return *m_port; }
    PrinterChoice &printer() { return m_printer; }
    const EvaluatedTest &evaluated() const { return m_evaluated; }
    // The Id of the current test of the views, 0 before any test was loaded.
    int32_t currentTestId() const { return m_currentId; }
    const HousekeepingState &housekeepingState() const { return m_housekeeping; }
    int housekeepingTicks() const { return m_ticks; }
    const ReceivePoll &receivePoll() const { return *m_receivePoll; }

    QTabWidget *tabs() const { return m_tabs; }
    TestListTab *unprocessedTab() const { return m_unprocessed; }
    TestListTab *archiveTab() const { return m_archive; }
    PrintMenu *printMenu() const { return m_printMenu; }
    NumericView *numericView() const { return m_numericView; }
    CurveView *curveView() const { return m_curveView; }
    BarView *barView() const { return m_barView; }
    QPushButton *buDrucken() const { return m_buDrucken; }
    QPushButton *buUnbearbeitet() const { return m_buUnbearbeitet; }
    QTimer &receiveTimer() { return m_receiveTimer; }
    QTimer &housekeepingTimer() { return m_housekeepingTimer; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    class StoredTests;
    void buildMenu();
    void buildTabs();
    void tabChanged(int index);
    void LoadTest(int32_t id);
    void testLoaded(int32_t id, const LoadedTestInfo &info);
    std::pair<ReportKind, CurveSelection> shownReport() const;
    void refreshUnprocessed();
    void showWindow(QWidget *window);

    AssiOptions m_options;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<KovaDatabase> m_database;
    std::unique_ptr<TComport> m_port;
    std::unique_ptr<KovaTable> m_captureTable;
    EvaluatedTest m_evaluated;
    PrinterChoice m_printer;
    std::unique_ptr<ImmediatePrint> m_immediatePrint;
    std::unique_ptr<StoredTests> m_storedTests;
    std::unique_ptr<TestCapture> m_capture;
    std::unique_ptr<FrameReceiver> m_receiver;
    std::unique_ptr<ReceivePoll> m_receivePoll;
    HousekeepingState m_housekeeping;
    int m_ticks = 0;
    bool m_shown = false;
    bool m_newTestsStored = false;
    int32_t m_currentId = 0;
    QString m_currentRegistration;
    std::function<void()> m_loadSettings;
    std::function<void()> m_applyCaptions;

    QTimer m_receiveTimer;
    QTimer m_housekeepingTimer;
    QTabWidget *m_tabs = nullptr;
    TestListTab *m_unprocessed = nullptr;
    TestListTab *m_archive = nullptr;
    NumericView *m_numericView = nullptr;
    CurveView *m_curveView = nullptr;
    BarView *m_barView = nullptr;
    PrintMenu *m_printMenu = nullptr;
    QPushButton *m_buDrucken = nullptr;
    QPushButton *m_buUnbearbeitet = nullptr;
    QAction *m_menuFile = nullptr, *m_menuPrinterSetup = nullptr, *m_menuClose = nullptr,
            *m_menuSettings = nullptr, *m_menuBasic = nullptr, *m_menuEmployee = nullptr,
            *m_menuCompany = nullptr;
    QWidget *m_foGrundeinstellung = nullptr;
    QWidget *m_foFirma = nullptr;
    QWidget *m_foMitarbeiter = nullptr;
    TfoSuchenKFZ *m_foSuchenKFZ = nullptr;
};
