// The statistics window: its controls, the counting in the background, the page, print and PDF.
#include "statisticswindow.h"

#include "canvas/paintercanvas.h"
#include "canvas/reportpage.h"
#include "errorbox.h"
#include "settings/reportcontext.h"
#include "settings/say.h"
#include "statistics/backgroundjudging.h"
#include "statistics/statisticsjob.h"
#include "statistics/statisticspage.h"
#include "store/database.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QThread>
#include <QVBoxLayout>
#include <chrono>
#include <thread>

namespace {

// The name is both the dialog's object name and the key FindStatisticsWindow searches for, which
// keeps one window per owner.
const QString WindowName = QStringLiteral("foStatistik");
// How often the window looks at the counting and the judging of older tests.
constexpr int PollMs = 100;
// The page of the preview: A4 as a 300 dpi printer describes it.
constexpr int PreviewDpi = 300;

// Converts the A4 size in centimetres to pixels, rounded to nearest. At 300 dpi, 21 / 2.54 * 300 +
// 0.5 = 2480.8 gives 2480, and 29.7 / 2.54 * 300 + 0.5 = 3508.4 gives 3508.
PrinterInfo A4At(int dpi) {
    return PrinterInfo{int(21.0 / 2.54 * dpi + 0.5), int(29.7 / 2.54 * dpi + 0.5), dpi, dpi};
}

// Indexed by the grouping combo's index, in the same order as the captions applyCaptions adds.
const StatisticsGrouping Groupings[] = {StatisticsGrouping::Day, StatisticsGrouping::Week,
                                        StatisticsGrouping::Month};

} // namespace

StatisticsPreview::StatisticsPreview(const ReportContext &context, QWidget *parent)
    : QWidget(parent), m_context(context) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    // A fixed size makes the scroll area scroll across the page instead of squeezing it.
    setFixedSize(sizeHint());
}

QSize StatisticsPreview::sizeHint() const {
    return ReportPage::PreviewPageSize(A4At(PreviewDpi));
}

void StatisticsPreview::showStatistics(const std::optional<StationStatistics> &stats) {
    m_stats = stats;
    update();
}

void StatisticsPreview::paintEvent(QPaintEvent *) {
    // Before the first figures arrive, only the white background shows.
    if (!m_stats)
        return;
    // The preview is drawn with the same DrawStatisticsPage call that printOn uses, on A4 at
    // PreviewDpi.
    RunHandler(this, [this] {
        QPainter painter(this);
        PainterCanvas canvas(painter);
        ReportPage page;
        page.BeginPage(true, 0, canvas, A4At(PreviewDpi), m_context.ProgramFolder);
        DrawStatisticsPage(page, m_context, *m_stats);
    });
}

StatisticsWindow::StatisticsWindow(const ReportContext &context, KovaDatabase &database,
                                   QWidget *parent)
    : QDialog(parent), m_context(context), m_database(database) {
    setObjectName(WindowName);
    setModal(false);
    m_period = new QComboBox(this);
    m_from = new QDateEdit(this);
    m_to = new QDateEdit(this);
    for (QDateEdit *edit : {m_from, m_to}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        edit->setDate(QDate::currentDate());
    }
    m_grouping = new QComboBox(this);
    m_progress = new QProgressBar(this);
    m_progressText = new QLabel(this);
    m_preview = new StatisticsPreview(context, this);
    m_print = new QPushButton(this);
    m_pdf = new QPushButton(this);
    m_close = new QPushButton(this);
    // applyCaptions must run before the indices are set, because the combos get their items there.
    // Setting ThisMonth before the connects fires no handler, so the constructor calls spanChosen
    // itself at the end.
    applyCaptions();
    m_period->setCurrentIndex(ThisMonth);
    m_grouping->setCurrentIndex(0);

    auto *choice = new QHBoxLayout;
    choice->addWidget(m_period);
    choice->addWidget(m_from);
    choice->addWidget(m_to);
    choice->addWidget(m_grouping);
    choice->addStretch();
    auto *judging = new QHBoxLayout;
    judging->addWidget(m_progressText, 1);
    judging->addWidget(m_progress);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_preview);
    scroll->setAlignment(Qt::AlignHCenter);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(m_pdf);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addLayout(judging);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
    resize(m_preview->sizeHint().width() + 80, 900);

    connect(m_period, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { RunHandler(this, [this] { spanChosen(); }); });
    // A date edit recounts only in FromTo. For the other spans, spanChosen sets the dates under
    // signal blockers, so the period is counted once.
    for (QDateEdit *edit : {m_from, m_to})
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            if (m_period->currentIndex() == FromTo)
                RunHandler(this, [this] { recount(); });
        });
    connect(m_grouping, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { RunHandler(this, [this] { recount(); }); });
    connect(m_print, &QPushButton::clicked, this,
            [this] { RunHandler(this, [this] { print(); }); });
    connect(m_pdf, &QPushButton::clicked, this, [this] { RunHandler(this, [this] { askPdf(); }); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    // The poll timer runs for the window's whole life and shows the progress of both the
    // background judging and the counting.
    m_poll.setInterval(PollMs);
    connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
    m_poll.start();
    spanChosen();
}

StatisticsWindow::~StatisticsWindow() = default;

void StatisticsWindow::applyCaptions() {
    setWindowTitle(m_context.Text(txtStatsTitle));
    const int period = m_period->currentIndex();
    const int grouping = m_grouping->currentIndex();
    // The blockers keep clear and refill from firing spanChosen or recount. clear leaves index -1,
    // so std::max turns that into 0, which is also the case on the first call.
    const QSignalBlocker periodBlocker(m_period);
    const QSignalBlocker groupingBlocker(m_grouping);
    m_period->clear();
    for (const LangRow row :
         {txtStatsToday, txtStatsThisWeek, txtStatsThisMonth, txtStatsThisYear, txtStatsFromTo})
        m_period->addItem(m_context.Text(row));
    m_period->setCurrentIndex(std::max(period, 0));
    m_grouping->clear();
    for (const LangRow row : {txtStatsPerDay, txtStatsPerWeek, txtStatsPerMonth})
        m_grouping->addItem(m_context.Text(row));
    m_grouping->setCurrentIndex(std::max(grouping, 0));
    m_print->setText(m_context.Text(txtStatsPrint));
    m_pdf->setText(m_context.Text(txtStatsSavePdf));
    m_close->setText(m_context.Text(txtStatsClose));
    m_preview->update();
}

void StatisticsWindow::spanChosen() {
    const int span = m_period->currentIndex();
    const bool fromTo = span == FromTo;
    m_from->setEnabled(fromTo);
    m_to->setEnabled(fromTo);
    if (!fromTo) {
        const StatisticsSpan spans[] = {StatisticsSpan::Today, StatisticsSpan::Week,
                                        StatisticsSpan::Month, StatisticsSpan::Year};
        // The span index is clamped to 0–3, because FromTo never reaches this branch. The blockers
        // keep the two setDate calls from each recounting.
        const auto [from, to] = SpanOf(spans[std::clamp(span, 0, 3)], QDate::currentDate());
        const QSignalBlocker fromBlocker(m_from);
        const QSignalBlocker toBlocker(m_to);
        m_from->setDate(from);
        m_to->setDate(to);
    }
    recount();
}

void StatisticsWindow::recount() {
    // Older tests are judged meanwhile in the background, for this window and every later one.
    if (QObject *owner = parent())
        StartBackgroundJudging(owner, m_database, m_context);
    const QDate from = m_from->date();
    // A to date before the from date is raised to it. From 10.03 and to 01.03 counts 10.03 alone.
    const QDate to = std::max(from, m_to->date());
    const StatisticsGrouping grouping =
        Groupings[size_t(std::clamp(m_grouping->currentIndex(), 0, 2))];
    // The old job is dropped before the new one is made, so poll only ever sees the job of the
    // last recount.
    m_job.reset();
    m_job = std::make_unique<StatisticsJob>(m_database, m_context, from, to, grouping);
}

void StatisticsWindow::poll() {
    // The judging of older tests, in the background or for the period being counted.
    int done = 0;
    int of = 0;
    // The two progress sources are added together. Background 40 of 100 plus job 5 of 20 shows 45
    // of 120.
    if (BackgroundJudging *background = parent() ? FindBackgroundJudging(parent()) : nullptr) {
        const BackgroundJudging::Progress progress = background->progress();
        if (progress.Running) {
            done = progress.Done;
            of = progress.Total;
        }
    }
    if (m_job && !m_job->finished()) {
        const auto [jobDone, jobOf] = m_job->progress();
        done += jobDone;
        of += jobOf;
    }
    m_progress->setVisible(of > done);
    // The maximum is at least 1, because a 0..0 range would make QProgressBar show a busy
    // indicator.
    m_progress->setRange(0, std::max(of, 1));
    m_progress->setValue(done);
    m_progressText->setText(of > done ? m_context.Text(txtStatsJudging).arg(done).arg(of)
                                      : m_context.Text(txtStatsAllJudged));
    if (m_job && m_job->finished()) {
        // The finished job is moved out, so its result or error is taken exactly once. On an error
        // the figures shown before stay.
        std::unique_ptr<StatisticsJob> job = std::move(m_job);
        if (!job->error().isEmpty()) {
            ShowErrorBox(this, job->error());
            return;
        }
        m_stats = job->result();
        m_preview->showStatistics(m_stats);
    }
}

bool StatisticsWindow::waitForFigures() {
    if (m_job)
        m_job->wait();
    // failed is read before poll, because poll moves the finished job out of m_job. poll then
    // shows either the figures or the error box.
    const bool failed = m_job && !m_job->error().isEmpty();
    poll();
    return !failed;
}

void StatisticsWindow::printOn(QPrinter &printer) {
    if (!m_stats)
        return;
    QPainter painter;
    // The throw from here reaches RunHandler when printOn is called from the print button.
    if (!painter.begin(&printer))
        throw KovaError(Say(txtPrintJobNotStarted));
    PainterCanvas canvas(painter);
    ReportPage page;
    // The page is sized from the printer's printable area, not from A4At.
    page.BeginPage(false, 0, canvas, PrintablePage(printer), m_context.ProgramFolder);
    DrawStatisticsPage(page, m_context, *m_stats);
    painter.end();
}

void StatisticsWindow::savePdf(const QString &path) {
    // Nothing is written before figures exist. The file is written at PreviewDpi, with the
    // database's files passed along.
    if (m_stats)
        WriteStatisticsFile(m_context, *m_stats, path, true, PreviewDpi, m_database.files());
}

void StatisticsWindow::print() {
    // The page is A4 portrait with zero margins, and the printer's own dialog can still change it.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    printer.setDocName(m_context.Text(txtStatsTitle));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printOn(printer);
}

void StatisticsWindow::askPdf() {
    // The suggested name has no folder, so the dialog starts wherever it starts by default.
    const QString path = QFileDialog::getSaveFileName(this, m_context.Text(txtStatsSavePdf),
                                                      QStringLiteral("statistik.pdf"),
                                                      QStringLiteral("PDF (*.pdf)"));
    if (!path.isEmpty())
        savePdf(path);
}

StatisticsWindow *FindStatisticsWindow(QWidget *owner) {
    return dynamic_cast<StatisticsWindow *>(
        owner->findChild<QDialog *>(WindowName, Qt::FindDirectChildrenOnly));
}

StatisticsWindow *ShowStatisticsWindow(QWidget *owner, const ReportContext &context,
                                       KovaDatabase &database) {
    StatisticsWindow *window = FindStatisticsWindow(owner);
    if (!window) {
        // Made a child of owner, so the owner's destruction deletes it and a later
        // FindStatisticsWindow finds it.
        window = new StatisticsWindow(context, database, owner);
    } else {
        // The language or the settings may have changed since it was last shown.
        window->applyCaptions();
        window->recount();
    }
    // The Qt::Window flag makes it a top-level window. raise and activateWindow bring an already
    // open window to the front.
    window->setWindowFlag(Qt::Window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
