// The main window: creation, showing, closing, the timers, the menu and the print button.
#include "Assis.h"

#include "app/appsettings.h"
#include "app/listmodels.h"
#include "app/printservice.h"
#include "app/reportservice.h"
#include "errorbox.h"
#include "link/comport.h"
#include "link/framereceiver.h"
#include "link/testcapture.h"
#include "printmenu.h"
#include "receivepoll.h"
#include "store/dataset.h"
#include "testlisttab.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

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
        m_state = MakeReadyState(fresh);
    }
    m_port = std::make_unique<TComport>();
    m_database = OpenStationDatabase(m_state->WorkDir);
    m_captureTable = std::make_unique<KovaTable>(*m_database, MessungenTable());
    m_captureTable->open();
    m_immediatePrint = std::make_unique<ImmediatePrint>(
        *m_state, *m_database, m_printer, m_evaluated,
        [this](int32_t id, const QString &registration) { testLoaded(id, registration); });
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
}

void TfoAssi::buildTabs() {
    auto *central = new QWidget(this);
    m_tabs = new QTabWidget(central);
    m_unprocessed = new TestListTab(*m_database, MakeUnprocessedModel(*m_database), true,
                                    QStringLiteral("Speichern"), QStringLiteral("loeschen"));
    m_unprocessed->setObjectName(QStringLiteral("tsKdKfz"));
    m_unprocessed->onPick = [this] { PickUnprocessed(); };
    m_unprocessed->onLeftButton = [this] { FileTest(); };
    m_unprocessed->onRightButton = [this] { DeleteUnprocessed(); };
    m_archive = new TestListTab(*m_database, MakeArchiveModel(*m_database), false,
                                QStringLiteral("Suchen in Datenbank"), QStringLiteral("löschen"));
    m_archive->setObjectName(QStringLiteral("tsArchiv"));
    m_archive->onPick = [this] { PickArchived(); };
    m_archive->onLeftButton = [this] { SearchArchive(); };
    m_archive->onRightButton = [this] { DeleteArchived(); };
    // The result views of the current test; they draw the reports in a later release.
    m_numericView = new QLabel;
    m_curveView = new QLabel;
    m_barView = new QLabel;
    for (QLabel *view : {m_numericView, m_curveView, m_barView})
        view->setAlignment(Qt::AlignCenter);
    m_tabs->addTab(m_unprocessed, QStringLiteral("KD/Kfz Daten"));
    m_tabs->addTab(m_numericView, QStringLiteral("Test Numerisch"));
    m_tabs->addTab(m_curveView, QStringLiteral("Kurven Grafik"));
    m_tabs->addTab(m_barView, QStringLiteral("Balken Grafik"));
    m_tabs->addTab(m_archive, QStringLiteral("Testarchiv"));
    m_tabs->setCurrentIndex(TabCustomerVehicle);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) { tabChanged(index); });

    m_printMenu = new PrintMenu(
        [this](ReportKind kind, CurveSelection curves) { PrintCurrent(kind, curves); }, this);
    m_buDrucken = new QPushButton(QStringLiteral("Drucken"), central);
    m_buUnbearbeitet = new QPushButton(QStringLiteral("Unbearbeitete Tests"), central);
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
    m_state->deriveCountryVariant();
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
    RunHandler(this, [this] { ApplyCaptions(); });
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

void TfoAssi::PrintCurrent(ReportKind kind, CurveSelection curves) {
    RunHandler(this, [this, kind, curves] {
        m_state->TestSelected = true;
        m_evaluated = Evaluate(*m_state, *m_state);
        PrintReport(*m_state, m_evaluated, kind, curves, m_currentRegistration, m_printer);
    });
}
