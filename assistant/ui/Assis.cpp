// The main window: creation, showing, closing, the timers, the menu and the print button.
#include "Assis.h"

#include "app/appsettings.h"
#include "app/currenttest.h"
#include "app/listmodels.h"
#include "app/printservice.h"
#include "app/reportservice.h"
#include "barview.h"
#include "curveview.h"
#include "errorbox.h"
#include "link/comport.h"
#include "link/framereceiver.h"
#include "link/testcapture.h"
#include "numericview.h"
#include "printmenu.h"
#include "receivepoll.h"
#include "store/dataset.h"
#include "testlisttab.h"

#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int ReceiveIntervalMs = 100;
constexpr int HousekeepingIntervalMs = 60000;
// The housekeeping runs when the tick counter exceeds this: on every 101st minute.
constexpr int HousekeepingTicks = 100;

} // namespace

// Notes every test that capture stores, then hands it to the immediate print.
class TfoAssi::StoredTests : public NewTestPrinter {
public:
    StoredTests(bool &stored, ImmediatePrint &print) : m_stored(stored), m_print(print) {}
    void PrintNewTest(int32_t Id) override {
        m_stored = true;
        m_print.PrintNewTest(Id);
    }

private:
    bool &m_stored;
    ImmediatePrint &m_print;
};

TfoAssi::TfoAssi(const AssiOptions &options, QWidget *parent)
    : QMainWindow(parent), m_options(options) {
    setObjectName(QStringLiteral("foAssi"));
    setWindowTitle(QStringLiteral("KOVA Assistant 6.4"));
    resize(819, 585);
    setStyleSheet(QStringLiteral("TfoAssi, QTabWidget > QWidget { background: white; }"));
    // Numbers are read and written with the decimal comma throughout the program.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    // A settings or company file that cannot be read is reported; the program goes on with the
    // settings of a new installation.
    RunHandler(this, [this, &options] { m_state = MakeReadyState(options.startUp); });
    if (!m_state) {
        StartUp fresh = options.startUp;
        fresh.ReadFiles = false;
        StationLanguages languages = LoadStationLanguages(options.startUp);
        fresh.Languages = std::move(languages.table);
        m_state = MakeReadyState(fresh);
        m_state->LanguageFileError = languages.error;
    }
    // A language file of the station that cannot be used: said once, the built-in texts apply.
    if (!m_state->LanguageFileError.isEmpty())
        ShowErrorBox(this, m_state->LanguageFileError);
    m_port = std::make_unique<TComport>();
    m_database = OpenStationDatabase(m_state->WorkDir);
    m_captureTable = std::make_unique<KovaTable>(*m_database, MessungenTable());
    m_captureTable->open();
    m_immediatePrint = std::make_unique<ImmediatePrint>(
        *m_state, *m_database, m_printer, m_evaluated,
        [this](int32_t id, const LoadedTestInfo &info) { testLoaded(id, info); });
    m_storedTests = std::make_unique<StoredTests>(m_newTestsStored, *m_immediatePrint);
    m_capture = std::make_unique<TestCapture>(m_state->capture, m_state->curves, *m_captureTable,
                                              m_storedTests.get(), options.clock);
    m_capture->ResetCapture();
    m_receiver = std::make_unique<FrameReceiver>(*m_capture);
    m_receivePoll =
        std::make_unique<ReceivePoll>(*m_receiver, *m_capture, *m_port,
                                      [this](const QString &text) { ShowErrorBox(this, text); });
    m_loadSettings = [this] { LoadSettings(*m_state); };

    buildMenu();
    buildTabs();

    m_receiveTimer.setInterval(ReceiveIntervalMs);
    connect(&m_receiveTimer, &QTimer::timeout, this, [this] { Poll(); });
    m_housekeepingTimer.setInterval(HousekeepingIntervalMs);
    connect(&m_housekeepingTimer, &QTimer::timeout, this, [this] { HousekeepingTick(); });
    m_housekeepingTimer.start();
}

TfoAssi::~TfoAssi() {
    m_receiveTimer.stop();
    m_housekeepingTimer.stop();
    m_port->Close();
    // The tabs' models query the database: they go first.
    delete m_tabs;
    m_tabs = nullptr;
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
    const std::pair<QAction *, const char *> names[] = {{m_menuFile, "Datei1"},
                                                        {m_menuPrinterSetup, "Druckereinrichtung1"},
                                                        {m_menuClose, "Schlieen1"},
                                                        {m_menuSettings, "Einstellungen1"},
                                                        {m_menuBasic, "Grundeinstellungen1"},
                                                        {m_menuEmployee, "MitarbeiterTextzeile1"},
                                                        {m_menuCompany, "Firmenanschrift1"}};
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
    for (TestListTab *tab : {m_unprocessed, m_archive})
        tab->onHistory = [this, tab] { ShowHistory(*tab); };
    // The result views of the current test.
    m_numericView = new NumericView(*m_state, m_evaluated,
                                    [this] { return PrintablePage(m_printer.printer()); });
    m_numericView->setObjectName(QStringLiteral("TabSheet2"));
    const auto renderPreview = [this] { m_numericView->RenderPreviewShowingErrors(0); };
    m_curveView = new CurveView(*m_state, m_evaluated,
                                CurveView::Hooks{[this] { DecodeCurrentTest(); }, renderPreview});
    m_curveView->setObjectName(QStringLiteral("Tabsheet3"));
    BarView::Hooks barHooks;
    barHooks.renderNumericPreview = renderPreview;
    barHooks.refillHeaderLines = [this] { RefillHeaderLines(*m_state, *m_database, m_currentId); };
    barHooks.writePrintData = [this] {
        WritePrintDataFile(*m_database, m_currentId,
                           QDir(m_state->WorkDir).filePath(QStringLiteral("check.txt")));
    };
    m_barView = new BarView(*m_state, m_evaluated, barHooks);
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
    printHooks.registration = [this] { return m_currentRegistration; };
    printHooks.showCurveTab = [this] { m_curveView->ShowCurveTab(); };
    printHooks.shownReport = [this] { return shownReport(); };
    printHooks.protectedFiles = [this] { return m_database->files(); };
    m_printMenu = new PrintMenu(*m_state, m_evaluated, m_printer, printHooks, this);
    m_buDrucken = new QPushButton(QStringLiteral("Drucken"), central);
    m_buUnbearbeitet = new QPushButton(QStringLiteral("Unbearbeitete Tests"), central);
    m_buDrucken->setObjectName(QStringLiteral("SpeedButton1"));
    m_buUnbearbeitet->setObjectName(QStringLiteral("SpeedButton4"));
    connect(m_buDrucken, &QPushButton::clicked, this, [this] { DruckenClick(); });
    connect(m_buUnbearbeitet, &QPushButton::clicked, this,
            [this] { m_tabs->setCurrentIndex(TabCustomerVehicle); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_buDrucken);
    buttons->addWidget(m_buUnbearbeitet);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(central);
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
    const LangRow tabs[] = {txtTabCustomerVehicle, txtTabNumeric, txtTabCurves, txtTabBars,
                            txtTabArchive};
    for (int i = 0; i < 5; ++i)
        m_tabs->setTabText(i, s.Text(tabs[i]));
    m_unprocessed->ApplyCaptions(s);
    m_archive->ApplyCaptions(s);
    m_printMenu->ApplyCaptions(s);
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
        FormShow();
    }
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
        m_state->LanguageIndex = std::clamp(m_state->LanguageIndex, 1, 3);
        ApplyCaptions();
        ApplyHints();
        m_state->deriveCountryVariant();
    });
    RunHandler(this, [this] { m_loadSettings(); });
    RunHandler(this, [this] { m_port->Open(m_state->ComPortName); });
    RunHandler(this, [this] { Housekeeping(); });
    // The active tab "KD/Kfz Daten" is shown: the newest unprocessed test becomes current.
    ShowUnprocessed();
    m_receiveTimer.start();
}

void TfoAssi::closeEvent(QCloseEvent *event) {
    // The lists' tables close with the window; the program ends.
    m_receiveTimer.stop();
    // A test whose end arrived last is stored rather than lost with the program.
    m_receivePoll->Finish();
    RunHandler(this, [this] {
        m_unprocessed->model().setQuery(ListQuery{});
        m_archive->model().setQuery(ListQuery{});
        m_captureTable->close();
    });
    for (QWidget *window : {m_foGrundeinstellung, m_foFirma, m_foMitarbeiter})
        if (window)
            window->close();
    event->accept();
}

void TfoAssi::Poll() {
    m_receivePoll->Tick();
    if (m_newTestsStored) {
        m_newTestsStored = false;
        RunHandler(this, [this] { refreshUnprocessed(); });
    }
}

void TfoAssi::HousekeepingTick() {
    if (++m_ticks > HousekeepingTicks) {
        m_ticks = 0;
        RunHandler(this, [this] { Housekeeping(); });
    }
}

void TfoAssi::ReopenPort(const QString &comPortName) {
    m_port->Close();
    m_port->Open(comPortName);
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
}

void TfoAssi::DruckenClick() {
    m_printMenu->popup(QPoint(x() + 40, y() + 350));
}

void TfoAssi::DecodeCurrentTest() {
    // A test deleted meanwhile: the views keep the test as it was loaded.
    if (DecodeTestAgain(*m_state, *m_database, m_currentId))
        m_evaluated = Evaluate(*m_state, *m_state);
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
