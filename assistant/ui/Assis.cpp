// The main window: creation, showing, closing, the timers, the menu and the print button.
#include "Assis.h"
#include "backupdialog.h"

#include "app/appsettings.h"
#include "app/currenttest.h"
#include "app/listmodels.h"
#include "app/printservice.h"
#include "app/reportservice.h"
#include "app/verificationcodes.h"
#include "barview.h"
#include "base/error.h"
#include "curveview.h"
#include "deletedtestsdialog.h"
#include "errorbox.h"
#include "journaltakeover.h"
#include "link/comport.h"
#include "listfilterbar.h"
#include "numericview.h"
#include "printmenu.h"
#include "settings/say.h"
#include "statistics/keptresults.h"
#include "statusarea.h"
#include "statusline.h"
#include "store/journalverify.h"
#include "testlisttab.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

// What the station tells the window: errors in the error box, the lists and views follow.
class TfoAssi::StationEvents : public StationListener {
public:
    explicit StationEvents(TfoAssi &window) : m_window(window) {}
    void TestStored(int32_t, const QString &) override {
        m_window.m_statusLine->setReceiving(0);
        m_window.m_statusLine->setLastTest(m_window.m_options.clock());
        m_window.testsStored();
    }
    void PortStateChanged(PortState) override { m_window.refreshStatusLine(); }
    void BytesReceived(int64_t testBytes) override {
        m_window.m_statusLine->setReceiving(testBytes);
    }
    void CurrentTestChanged(int32_t) override { m_window.currentTestChangedByStation(); }
    // Said without waiting for anyone: receiving goes on while a box is open.
    void TestDropped(const Said &notice) override { PostErrorBox(&m_window, notice); }
    void StationError(const Said &error) override { PostErrorBox(&m_window, error); }
    void DatabaseReachable(bool reachable) override { m_window.databaseReachable(reachable); }
    void HousekeepingDone(const HousekeepingResult &result) override {
        m_window.housekeepingDone(result);
    }

private:
    TfoAssi &m_window;
};

TfoAssi::TfoAssi(const AssiOptions &options, QWidget *parent)
    : QMainWindow(parent), m_options(options) {
    setObjectName(QStringLiteral("foAssi"));
    setWindowTitle(QStringLiteral("KOVA Assistant 6.4"));
    resize(LayoutSize);
    setStyleSheet(QStringLiteral("TfoAssi, QTabWidget > QWidget { background: white; }"));
    // Numbers are read and written with the decimal comma throughout the program.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    // Each start-up file is read on its own: one that cannot be read (a language file, the
    // settings, the company address) is said once, with what is used in its place, and does not
    // keep the others from being read. Said in the language of the state it goes on with.
    std::vector<Said> unreadFiles;
    StartUp startUp = options.startUp;
    startUp.UnreadFiles = &unreadFiles;
    const std::optional<Said> startError =
        CaughtSaid([this, &startUp] { m_state = MakeReadyState(startUp); });
    if (!m_state) {
        StartUp fresh = options.startUp;
        fresh.ReadFiles = false;
        StationLanguages languages = LoadStationLanguages(options.startUp);
        fresh.Languages = std::move(languages.table);
        m_state = MakeReadyState(fresh);
        m_state->LanguageFileError = languages.error;
    }
    // The boxes speak the interface language from here on.
    SetBoxWording([state = m_state.get()](const Said &said) { return state->Worded(said); });
    if (startError)
        ShowErrorBox(this, *startError);
    // A language file of the station that cannot be used: said once, the built-in texts apply.
    if (m_state->LanguageFileError)
        ShowErrorBox(this, *m_state->LanguageFileError);
    for (const Said &unread : unreadFiles)
        ShowErrorBox(this, unread);
    m_database = OpenStationDatabase(m_state->WorkDir, DatabaseAccess::ReadWrite,
                                     JournalTakeOverProgress(this, *m_state));
    // A read-only database of an earlier release is read without the indexes it lacks, more
    // slowly: said once, as a notice.
    if (const std::optional<Said> notice = m_database->missingIndexNotice())
        ShowInfoBox(this, *notice);
    m_current = std::make_unique<CurrentTest>(*m_state, *m_database);
    m_listResults = std::make_unique<KeptResults>(*m_database, *m_state);
    m_stationEvents = std::make_unique<StationEvents>(*this);
    StationClock clock;
    clock.now = options.clock;
    m_station = std::make_unique<Station>(*m_state, *m_database, *m_current, *m_stationEvents,
                                          &m_printer, clock);
    m_loadSettings = [this] { LoadSettings(*m_state); };

    buildMenu();
    buildTabs();
    buildShortcuts();
    m_statusLine = new StatusLine(*m_state, this);
    setStatusBar(m_statusLine);
    m_statusLine->setDatabase(QDir::toNativeSeparators(m_database->location()));
    RunHandler(this, [this] { m_statusLine->setLastTest(LastReceivedTestTime(*m_database)); });
    m_statusTimer = new QTimer(this);
    m_statusTimer->setInterval(1000);
    connect(m_statusTimer, &QTimer::timeout, this, [this] { refreshStatusLine(); });
    m_statusTimer->start();

    m_station->StartHousekeeping();
}

TfoAssi::~TfoAssi() {
    SetBoxWording({});                   // the state that words the boxes goes with the window
    m_station.reset();                   // its timers stop and the port closes
    delete FindDeletedTestsDialog(this); // it lists from the database
    // The tabs' models query the database: they go first.
    delete m_tabs;
    m_tabs = nullptr;
    m_listResults.reset();
}

const EvaluatedTest &TfoAssi::evaluated() const {
    return m_current->evaluated();
}

int32_t TfoAssi::currentTestId() const {
    return m_current->id();
}

void TfoAssi::setSettingsLoader(std::function<void()> loadSettings) {
    m_loadSettings = std::move(loadSettings);
}

void TfoAssi::setCaptionWriter(std::function<void()> applyCaptions) {
    m_applyCaptions = std::move(applyCaptions);
}

void TfoAssi::setWindows(QWidget *grundeinstellung, QWidget *firma, QWidget *mitarbeiter,
                         TfoSuchenKFZ *suchenKfz) {
    m_foGrundeinstellung = grundeinstellung;
    m_foFirma = firma;
    m_foMitarbeiter = mitarbeiter;
    m_foSuchenKFZ = suchenKfz;
}

void TfoAssi::buildMenu() {
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Datei"));
    m_menuFile = file->menuAction();
    m_menuPrinterSetup =
        file->addAction(QStringLiteral("Drucker&einrichtung"), this, [this] { PrinterSetup(); });
    m_menuBackup = file->addAction(QStringLiteral("Daten&sicherung…"), this,
                                   [this] { ShowBackupDialog(this, m_state->WorkDir); });
    m_menuBackup->setObjectName(QStringLiteral("Datensicherung1"));
    file->addSeparator();
    m_menuPrintCodes = file->addAction(QStringLiteral("Prüfcode auf Berichten drucken"));
    m_menuPrintCodes->setCheckable(true);
    m_menuPrintCodes->setChecked(m_state->PrintVerificationCode);
    connect(m_menuPrintCodes, &QAction::toggled, this,
            [this](bool on) { SetPrintVerificationCode(on); });
    m_menuCheckCode = file->addAction(QStringLiteral("Prüfcode prüfen …"), this,
                                      [this] { CheckVerificationCodeAsked(); });
    file->addSeparator();
    m_menuClose = file->addAction(QStringLiteral("Sch&ließen"), this, [this] { close(); });
    QMenu *settings = menuBar()->addMenu(QStringLiteral("Einstellungen"));
    m_menuSettings = settings->menuAction();
    m_menuBasic = settings->addAction(QStringLiteral("&Grundeinstellungen"), this,
                                      [this] { showWindow(m_foGrundeinstellung); });
    m_menuEmployee = settings->addAction(QStringLiteral("Mitarbeiter Textzeile"), this,
                                         [this] { showWindow(m_foMitarbeiter); });
    m_menuCompany = settings->addAction(QStringLiteral("Firmenanschrift"), this,
                                        [this] { showWindow(m_foFirma); });
    m_menuStatistics =
        settings->addAction(QStringLiteral("Statistik"), this, [this] { ShowStatistics(); });
    m_menuStatistics->setObjectName(QStringLiteral("Statistik1"));
    settings->addSeparator();
    m_menuDeleted = settings->addAction(QStringLiteral("Gelöschte Tests…"), this,
                                        [this] { ShowDeletedTests(); });
    const std::pair<QAction *, const char *> names[] = {{m_menuFile, "Datei1"},
                                                        {m_menuPrinterSetup, "Druckereinrichtung1"},
                                                        {m_menuClose, "Schlieen1"},
                                                        {m_menuSettings, "Einstellungen1"},
                                                        {m_menuBasic, "Grundeinstellungen1"},
                                                        {m_menuEmployee, "MitarbeiterTextzeile1"},
                                                        {m_menuCompany, "Firmenanschrift1"},
                                                        {m_menuDeleted, "GeloeschteTests1"},
                                                        {m_menuPrintCodes, "PruefcodeDrucken1"},
                                                        {m_menuCheckCode, "PruefcodePruefen1"}};
    for (const auto &[action, name] : names)
        action->setObjectName(QString::fromLatin1(name));
}

void TfoAssi::buildTabs() {
    auto *central = new QWidget(this);
    m_tabs = new QTabWidget(central);
    m_unprocessed = new TestListTab(*m_database, MakeUnprocessedModel(*m_database), true,
                                    QStringLiteral("Speichern"), QStringLiteral("loeschen"));
    m_unprocessed->setObjectName(QStringLiteral("TabSheet1"));
    m_unprocessed->grid()->setObjectName(QStringLiteral("DBGrid1"));
    m_unprocessed->leftButton()->setObjectName(QStringLiteral("SpeedButton2"));
    m_unprocessed->rightButton()->setObjectName(QStringLiteral("SpeedButton5"));
    m_unprocessed->onPick = [this] { PickUnprocessed(); };
    m_unprocessed->onLeftButton = [this] { FileTest(); };
    m_unprocessed->onRightButton = [this] { DeleteUnprocessed(); };
    m_archive = new TestListTab(*m_database, MakeArchiveModel(*m_database), false,
                                QStringLiteral("Suchen in Datenbank"), QStringLiteral("löschen"));
    m_archive->setObjectName(QStringLiteral("TabSheet6"));
    m_archive->grid()->setObjectName(QStringLiteral("DBGrid2"));
    m_archive->leftButton()->setObjectName(QStringLiteral("SpeedButton3"));
    m_archive->rightButton()->setObjectName(QStringLiteral("buArchivLoeschen"));
    m_archive->onPick = [this] { PickArchived(); };
    m_archive->onLeftButton = [this] { SearchArchive(); };
    m_archive->onRightButton = [this] { DeleteArchived(); };
    for (TestListTab *tab : {m_unprocessed, m_archive}) {
        tab->onHistory = [this, tab] { ShowHistory(*tab); };
        // Narrowing reads the database: its error is said, not thrown out of the filter's timer.
        tab->onFilterChanged = [this, tab] {
            RunHandler(this, [this, tab] { showList(*tab, listQuery(*tab)); });
        };
        tab->onRowChanged = [this, tab] {
            RunHandler(this, [this, tab] { followRow(*tab, false); });
        };
    }
    m_activeList = m_unprocessed;
    for (TestListTab *tab : {m_unprocessed, m_archive})
        tab->model().addDerivedColumn(ResultColumn(*m_listResults, *m_state));
    // The result views of the current test.
    m_numericView = new NumericView(*m_state, m_current->evaluated(),
                                    [this] { return PrintablePage(m_printer.printer()); });
    m_numericView->setObjectName(QStringLiteral("TabSheet2"));
    const auto renderPreview = [this] { m_numericView->RenderPreviewShowingErrors(0); };
    m_curveView = new CurveView(*m_state, m_current->evaluated(),
                                CurveView::Hooks{[this] { DecodeCurrentTest(); }, renderPreview});
    m_curveView->setObjectName(QStringLiteral("Tabsheet3"));
    BarView::Hooks barHooks;
    barHooks.renderNumericPreview = renderPreview;
    barHooks.refillHeaderLines = [this] {
        RefillHeaderLines(*m_state, *m_database, m_current->id());
    };
    barHooks.writePrintData = [this] {
        WritePrintDataFile(*m_database, m_current->id(),
                           QDir(m_state->WorkDir).filePath(QStringLiteral("check.txt")));
    };
    m_barView = new BarView(*m_state, m_current->evaluated(), barHooks);
    m_barView->setObjectName(QStringLiteral("TabSheet4"));
    m_tabs->addTab(m_unprocessed, QStringLiteral("KD/Kfz Daten"));
    m_tabs->addTab(m_numericView, QStringLiteral("Test Numerisch"));
    m_tabs->addTab(m_curveView, QStringLiteral("Kurven Grafik"));
    m_tabs->addTab(m_barView, QStringLiteral("Balken Grafik"));
    m_tabs->addTab(m_archive, QStringLiteral("Testarchiv"));
    m_tabs->setCurrentIndex(TabCustomerVehicle);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { tabChanged(index); });

    PrintMenu::Hooks printHooks;
    printHooks.decodeAgain = [this] { DecodeCurrentTest(); };
    printHooks.registration = [this] { return m_current->registration(); };
    printHooks.showCurveTab = [this] { m_curveView->ShowCurveTab(); };
    printHooks.shownReport = [this] { return shownReport(); };
    printHooks.protectedFiles = [this] { return m_database->files(); };
    m_printMenu = new PrintMenu(*m_state, m_current->evaluated(), m_printer, printHooks, this);
    m_buDrucken = new QPushButton(QStringLiteral("Drucken"), central);
    m_buUnbearbeitet = new QPushButton(QStringLiteral("Unbearbeitete Tests"), central);
    m_buDrucken->setObjectName(QStringLiteral("SpeedButton1"));
    m_buUnbearbeitet->setObjectName(QStringLiteral("SpeedButton4"));
    connect(m_buDrucken, &QPushButton::clicked, this, [this] { DruckenClick(); });
    connect(m_buUnbearbeitet, &QPushButton::clicked, this,
            [this] { m_tabs->setCurrentIndex(TabCustomerVehicle); });

    // What was just done, beside the buttons: the window keeps its height for the tabs.
    m_statusArea = new StatusArea(central);
    // Beside the buttons, while the database's server cannot be reached: the tests received
    // meanwhile wait and are stored once it is back.
    m_laDatenbank = new QLabel(central);
    m_laDatenbank->setObjectName(QStringLiteral("laDatenbank"));
    m_laDatenbank->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    m_laDatenbank->setText(m_state->Text(txtDatabaseUnreachable));
    m_laDatenbank->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_buDrucken);
    buttons->addWidget(m_buUnbearbeitet);
    buttons->addWidget(m_statusArea, 1);
    buttons->addWidget(m_laDatenbank);
    auto *layout = new QVBoxLayout(central);
    // Narrow margins: the widest page (the bars, 787 pixels) fits the window of the layout's size
    // within the frames of the usual desktops.
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    setCentralWidget(central);
}

void TfoAssi::ApplyCaptions() {
    const AppState &s = *m_state;
    m_menuFile->setText(s.Text(txtMenuFile));
    m_menuPrinterSetup->setText(s.Text(txtMenuPrinterSetup));
    m_menuClose->setText(s.Text(txtMenuClose));
    m_menuSettings->setText(s.Text(txtMenuSettings));
    m_menuBasic->setText(s.Text(txtMenuBasicSettings));
    m_menuEmployee->setText(s.Text(txtMenuEmployeeLine));
    m_menuCompany->setText(s.Text(txtMenuCompanyAddress));
    m_menuStatistics->setText(s.Text(txtMenuStatistics));
    m_menuDeleted->setText(s.Text(txtMenuDeletedTests));
    m_menuPrintCodes->setText(s.Text(txtMenuPrintCodes));
    m_menuCheckCode->setText(s.Text(txtMenuCheckCode));
    if (DeletedTestsDialog *dialog = FindDeletedTestsDialog(this))
        dialog->ApplyCaptions();
    m_menuBackup->setText(s.Text(txtMenuBackup));
    const LangRow tabs[] = {txtTabCustomerVehicle, txtTabNumeric, txtTabCurves, txtTabBars,
                            txtTabArchive};
    for (int i = 0; i < 5; ++i)
        m_tabs->setTabText(i, s.Text(tabs[i]));
    m_unprocessed->ApplyCaptions(s);
    m_archive->ApplyCaptions(s);
    const std::pair<QPushButton *, LangRow> buttons[] = {
        {m_buDrucken, txtButtonPrint},
        {m_buUnbearbeitet, txtButtonUnprocessed},
        {m_unprocessed->leftButton(), txtButtonSave},
        {m_unprocessed->rightButton(), txtButtonDelete},
        {m_archive->leftButton(), txtButtonSearchDb},
        {m_archive->rightButton(), txtButtonArchiveDelete}};
    for (const auto &[button, row] : buttons)
        button->setText(s.Text(row));
    m_laDatenbank->setText(s.Text(txtDatabaseUnreachable));
    m_printMenu->ApplyCaptions(s);
    m_statusLine->ApplyCaptions();
    m_curveView->ApplyCaptions(s);
    m_barView->ApplyCaptions(s);
}

void TfoAssi::ApplyHints() {
    const AppState &s = *m_state;
    m_buDrucken->setToolTip(s.Text(txtHintPrint));
    m_buUnbearbeitet->setToolTip(s.Text(txtHintCurrentTests));
    m_unprocessed->rightButton()->setToolTip(s.Text(txtHintDelete));
    m_unprocessed->leftButton()->setToolTip(s.Text(txtHintSave));
    m_archive->leftButton()->setToolTip(s.Text(txtHintSearchDb));
    // The archive's delete button does what the unprocessed tab's does, and says so alike.
    m_archive->rightButton()->setToolTip(s.Text(txtHintDelete));
}

void TfoAssi::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        // The size and place this workstation's operator left the window at, when there is one;
        // otherwise the layout's size in the middle of the screen.
        if (restoreWindowPlace()) {
            FormShow();
            return;
        }
        fitFrame();
        // A window manager may frame the window only a moment after it was shown, and tells
        // nobody: the frame is looked at again for a second.
        auto *watch = new QTimer(this);
        watch->setInterval(50);
        connect(watch, &QTimer::timeout, this, [this, watch, ticks = 0]() mutable {
            fitFrame();
            if (++ticks == 20)
                watch->deleteLater();
        });
        watch->start();
        FormShow();
    }
}

QString TfoAssi::windowPlaceFile() const {
    return QDir(m_state->WorkDir).filePath(QString::fromLatin1(WindowPlaceFileName));
}

bool TfoAssi::restoreWindowPlace() {
    const QSettings file(windowPlaceFile(), QSettings::IniFormat);
    const QByteArray geometry = file.value(QStringLiteral("Hauptfenster/Geometrie")).toByteArray();
    return !geometry.isEmpty() && restoreGeometry(geometry);
}

void TfoAssi::saveWindowPlace() {
    QSettings file(windowPlaceFile(), QSettings::IniFormat);
    file.setValue(QStringLiteral("Hauptfenster/Geometrie"), saveGeometry());
    file.sync();
    if (file.status() != QSettings::NoError)
        throw KovaError(Say(txtWindowPlaceNotSaved, QDir::toNativeSeparators(windowPlaceFile())));
}

void TfoAssi::fitFrame() {
    const QSize frame = frameGeometry().size() - size();
    if (m_frameFitted && frame == m_frame)
        return;
    m_frameFitted = true;
    m_frame = frame;
    // The window takes its size with its frame, as its layout was drawn: the content fits inside
    // whatever frame the desktop adds. It opens in the middle of its screen.
    resize(LayoutSize - frame);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
}

void TfoAssi::FormShow() {
    // Each step runs on its own: an error is shown and the next step still runs, so the window
    // always ends up receiving.
    RunHandler(this, [this] { LoadEmployeeLines(*m_state, *m_database); });
    RunHandler(this, [this] {
        if (m_applyCaptions) {
            m_applyCaptions();
            return;
        }
        m_state->applyLanguage();
        ApplyCaptions();
        ApplyHints();
    });
    RunHandler(this, [this] { m_loadSettings(); });
    m_portName = m_state->ComPortName;
    m_station->OpenPort(m_state->ComPortName);
    refreshStatusLine();
    m_station->Housekeeping();
    // The active tab "KD/Kfz Daten" is shown: the newest unprocessed test becomes current.
    ShowUnprocessed();
    m_station->StartReceiving();
    StartJudgingOlderTests();
}

void TfoAssi::closeEvent(QCloseEvent *event) {
    // The lists' tables close with the window; the program ends.
    m_station->StopReceiving();
    // Everything the port has delivered is handled, and a test whose end arrived last is stored
    // rather than lost with the program. Tests the database does not take keep the window open
    // or go into a file.
    if (!finishReceiving()) {
        m_station->StartReceiving();
        event->ignore();
        return;
    }
    RunHandler(this, [this] { saveWindowPlace(); });
    RunHandler(this, [this] {
        m_unprocessed->model().setQuery(ListQuery{});
        m_archive->model().setQuery(ListQuery{});
    });
    for (QWidget *window : {m_foGrundeinstellung, m_foFirma, m_foMitarbeiter,
                            static_cast<QWidget *>(FindDeletedTestsDialog(this))})
        if (window)
            window->close();
    event->accept();
}

bool TfoAssi::finishReceiving() {
    while (!m_station->Finish()) {
        const QString question = m_state->Worded(
            Say(txtTestsNotStored, m_station->WaitingTests(), m_station->LastStoreError()));
        if (AskAboutUnstoredTests(this, question, m_state->Text(txtWait),
                                  m_state->Text(txtSaveTestsToFile)) == UnstoredChoice::Wait)
            return false;
        const QString path =
            QDir(m_state->WorkDir)
                .filePath(QStringLiteral("unstored-tests-%1.lane")
                              .arg(m_options.clock().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
        const std::optional<Said> error =
            CaughtSaid([this, &path] { m_station->SaveWaitingTests(path); });
        if (!error) {
            ShowInfoBox(this, Say(txtTestsSavedTo, QDir::toNativeSeparators(path)));
            return true;
        }
        ShowErrorBox(this, *error);
    }
    return true;
}

void TfoAssi::testsStored() {
    if (m_refreshPending)
        return;
    // Once the poll that stored them has ended: one refresh for all tests of a poll.
    m_refreshPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_refreshPending = false;
            RunHandler(this, [this] { refreshUnprocessed(); });
        },
        Qt::QueuedConnection);
}

void TfoAssi::databaseReachable(bool reachable) {
    m_laDatenbank->setVisible(!reachable);
}

void TfoAssi::housekeepingDone(const HousekeepingResult &result) {
    if (result.Deleted > 0)
        RunHandler(this, [this] { refreshUnprocessed(); });
    if (result.Purged > 0)
        refreshDeletedTests();
    // What went is said in the status area; a run that deleted nothing says nothing.
    QStringList done;
    if (result.Deleted > 0)
        done << m_state->Text(txtStatusUnprocessedDeleted)
                    .arg(result.Deleted)
                    .arg(result.CutOff.addDays(-1).toString(QStringLiteral("dd.MM.yy")));
    if (result.Purged > 0)
        done << m_state->Text(txtStatusDeletedPurged).arg(result.Purged).arg(DeletedTestKeptDays);
    if (!done.isEmpty())
        m_statusArea->showMessage(
            m_state->Text(txtStatusHousekeeping).arg(done.join(QStringLiteral("; "))));
}

void TfoAssi::ReopenPort(const QString &comPortName) {
    m_portName = comPortName;
    m_station->OpenPort(comPortName);
    refreshStatusLine();
}

void TfoAssi::refreshStatusLine() {
    m_statusLine->setPort(m_portName, m_station->portState(), m_station->port().PermissionDenied());
    QPrinter &printer = m_printer.printer();
    const QString target = printer.outputFormat() == QPrinter::PdfFormat
                               ? QDir::toNativeSeparators(printer.outputFileName())
                               : printer.printerName();
    m_statusLine->setPrinter(target, m_state->settings.PrintMode);
}

void TfoAssi::showWindow(QWidget *window) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

void TfoAssi::PrinterSetup() {
    RunHandler(this, [this] { m_printer.Setup(this); });
    refreshStatusLine();
}

void TfoAssi::DruckenClick() {
    m_printMenu->popup(QPoint(x() + 40, y() + 350));
    // The first item that can be chosen is selected: Enter prints it at once.
    const QList<QAction *> items = m_printMenu->actions();
    const auto first = std::find_if(items.begin(), items.end(), [](const QAction *item) {
        return item->isEnabled() && item->isVisible() && !item->isSeparator();
    });
    if (first != items.end())
        m_printMenu->setActiveAction(*first);
}

void TfoAssi::buildShortcuts() {
    const auto add = [this](const QKeySequence &keys, const char *name,
                            std::function<void()> action) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setObjectName(QLatin1String(name));
        connect(shortcut, &QShortcut::activated, this, std::move(action));
    };
    // "Speichern" files the unprocessed list's current test while that list is shown.
    add(QKeySequence(Qt::CTRL | Qt::Key_S), "scSpeichern", [this] {
        if (m_tabs->currentIndex() == TabCustomerVehicle)
            FileTest();
    });
    add(QKeySequence(Qt::CTRL | Qt::Key_P), "scDrucken", [this] { DruckenClick(); });
    add(QKeySequence(Qt::Key_F5), "scUnbearbeitet", [this] { m_buUnbearbeitet->click(); });
    // Ctrl+F: into the filter of the list shown.
    add(QKeySequence(Qt::CTRL | Qt::Key_F), "scSuchen", [this] {
        TestListTab *list = m_tabs->currentIndex() == TabArchive           ? m_archive
                            : m_tabs->currentIndex() == TabCustomerVehicle ? m_unprocessed
                                                                           : nullptr;
        if (!list)
            return;
        list->filterBar()->textEdit()->setFocus();
        list->filterBar()->textEdit()->selectAll();
    });
    const auto step = [this](int by) {
        m_tabs->setCurrentIndex((m_tabs->currentIndex() + by + m_tabs->count()) % m_tabs->count());
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_Tab), "scNaechsterTab", [step] { step(1); });
    add(QKeySequence(Qt::CTRL | Qt::Key_PageDown), "scNaechsterTab2", [step] { step(1); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), "scVorigerTab", [step] { step(-1); });
    add(QKeySequence(Qt::CTRL | Qt::Key_PageUp), "scVorigerTab2", [step] { step(-1); });
}

void TfoAssi::DecodeCurrentTest() {
    // A test deleted meanwhile: the views keep the test as it was loaded.
    m_current->decodeAgain();
}

std::pair<ReportKind, CurveSelection> TfoAssi::shownReport() const {
    switch (m_tabs->currentIndex()) {
    case TabCurves:
        return {ReportKind::Curves, m_curveView->shownSelection()};
    case TabBars:
        return {ReportKind::Bars, CurveSelection::BothAxles};
    default:
        return {ReportKind::Numeric, CurveSelection::BothAxles};
    }
}

void TfoAssi::SetPrintVerificationCode(bool on) {
    if (m_state->PrintVerificationCode == on)
        return;
    SavePrintVerificationCode(m_state->WorkDir, on);
    m_state->PrintVerificationCode = on;
    // The loaded test's reports print its code from now on, or no longer.
    m_state->VerificationCode =
        on && m_current->id() > 0 ? TestVerificationCode(*m_database, m_current->id()) : QString();
}

void TfoAssi::CheckVerificationCodeAsked() {
    const AppState &s = *m_state;
    bool ok = false;
    const QString code = QInputDialog::getText(
        this, QString(s.Text(txtMenuCheckCode)).remove(QLatin1Char('&')),
        s.Text(txtVerificationCode) + QLatin1Char(':'), QLineEdit::Normal, QString(), &ok);
    if (!ok || code.trimmed().isEmpty())
        return;
    ShowInfoBox(this, CodeCheckText(s, CheckVerificationCode(*m_database, code), code.trimmed()));
}
