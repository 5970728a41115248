// Layout and wiring of the history window.
#include "historywindow.h"

#include "app/historytable.h"
#include "app/vehiclehistory.h"
#include "errorbox.h"
#include "historychart.h"
#include "settings/reportcontext.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString WindowName = QStringLiteral("foVerlauf");

// The rows a table shows in its height now (at least one).
int ShownRows(const QTableView *table) {
    const int rowHeight = std::max(table->verticalHeader()->defaultSectionSize(), 1);
    return std::max(table->viewport()->height() / rowHeight + 1, 1);
}

// Each column as wide as its title and the cells of the rows shown: the rows below are neither
// read nor judged to size the columns.
void FitColumnsToShownRows(QTableView *table) {
    const QAbstractItemModel *model = table->model();
    QHeaderView *header = table->horizontalHeader();
    const int first = std::max(table->rowAt(0), 0);
    const int last = std::min(model->rowCount(), first + ShownRows(table)) - 1;
    for (int column = 0; column < model->columnCount(); ++column) {
        int width = header->sectionSizeHint(column);
        for (int row = first; row <= last; ++row)
            width = std::max(width, table->sizeHintForIndex(model->index(row, column)).width());
        header->resizeSection(column, width);
    }
}

void SetUpGrid(QTableView *grid) {
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setStretchLastSection(true);
}

} // namespace

HistoryWindow::HistoryWindow(const ReportContext &context, KovaDatabase &database, QWidget *parent)
    : QDialog(parent), m_context(context), m_database(database) {
    setObjectName(WindowName);
    setModal(false);
    m_heading = new QLabel(this);
    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSize(headingFont.pointSize() + 2);
    m_heading->setFont(headingFont);

    m_table = new QTableView(this);
    SetUpGrid(m_table);
    m_table->verticalHeader()->hide();

    m_comparisonBox = new QGroupBox(this);
    m_comparison = new QTableView(m_comparisonBox);
    SetUpGrid(m_comparison);
    m_comparison->setSelectionMode(QAbstractItemView::NoSelection);
    m_comparison->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_comparison->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_comparison->setMinimumWidth(460);
    auto *comparisonLayout = new QVBoxLayout(m_comparisonBox);
    comparisonLayout->addWidget(m_comparison);

    m_brake = new QComboBox(this);
    m_chart = new HistoryChart(context, this);

    // The table over the whole width; under it the chart, and beside the chart the brake it
    // shows and the re-test's comparison.
    auto *side = new QVBoxLayout;
    side->addWidget(m_brake, 0, Qt::AlignLeft);
    side->addWidget(m_comparisonBox);
    side->addStretch();
    auto *lower = new QHBoxLayout;
    lower->addWidget(m_chart);
    lower->addLayout(side, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_table, 1);
    layout->addLayout(lower);

    connect(m_brake, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) {
        RunHandler(this, [this] { chooseRow(m_table->currentIndex().row()); });
    });
    applyCaptions();
    resize(1280, 720);
}

HistoryWindow::~HistoryWindow() {
    // The views go before the models they show, the models before the history they read.
    m_table->setModel(nullptr);
    m_comparison->setModel(nullptr);
}

void HistoryWindow::applyCaptions() {
    m_comparisonBox->setTitle(m_context.Text(txtHistoryRetest));
    const int brake = m_brake->currentIndex();
    const QSignalBlocker block(m_brake);
    m_brake->clear();
    for (const LangRow row : {txtHistoryFrontAxle, txtHistoryRearAxle, txtHistoryParkingBrake})
        m_brake->addItem(m_context.Text(row));
    m_brake->setCurrentIndex(std::max(brake, 0));
}

void HistoryWindow::showVehicleOf(int32_t testId) {
    applyCaptions();
    // The table takes its height before the rows it shows are counted.
    layout()->activate();
    const QString registration = HistoryRegistrationOfTest(m_database, testId);

    auto history = std::make_unique<VehicleHistory>(m_database, m_context, registration);
    // Each test is read as its row is painted: the rows shown are judged, whatever the height the
    // window takes on the screen.
    history->setReadBlock(1);
    auto tableModel = std::make_unique<HistoryTableModel>(*history, m_context);
    tableModel->setErrorHandler(ErrorBoxFor(this));
    auto comparisonModel = std::make_unique<RetestComparisonModel>(*history, m_context);
    m_table->setModel(tableModel.get());
    m_comparison->setModel(comparisonModel.get());
    m_chart->showTests(nullptr, -1, 0);
    m_tableModel = std::move(tableModel);
    m_comparisonModel = std::move(comparisonModel);
    m_history = std::move(history);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                RunHandler(this, [this, current] { chooseRow(current.row()); });
            });
    FitColumnsToShownRows(m_table);

    const QString title = m_context.Text(txtHistoryTitle);
    setWindowTitle(registration.isEmpty() ? title : title + QStringLiteral(" - ") + registration);
    m_heading->setText(registration.isEmpty() ? m_context.Text(txtHistoryNoRegistration)
                                              : title + QStringLiteral(": ") + registration);
    const int row = std::max(m_history->indexOfId(testId), 0);
    if (m_history->size() > 0)
        m_table->setCurrentIndex(m_tableModel->index(row, 0));
    chooseRow(m_history->size() > 0 ? row : -1);
}

void HistoryWindow::chooseRow(int row) {
    if (!m_history)
        return;
    m_comparisonModel->showTest(row);
    m_comparison->resizeColumnsToContents();
    // The whole comparison at once: its six rows under the header.
    m_comparison->setFixedHeight(m_comparison->horizontalHeader()->sizeHint().height() +
                                 m_comparison->verticalHeader()->length() +
                                 2 * m_comparison->frameWidth());
    // One test (or none) has nothing to be compared with: no box. With several, the box stands
    // and is filled when the chosen test is a re-test.
    m_comparisonBox->setVisible(m_history->size() > 1);
    m_comparisonBox->setEnabled(m_comparisonModel->isRetest());
    m_chart->showTests(m_history.get(), row, m_brake->currentIndex());
}

HistoryWindow *FindHistoryWindow(QWidget *owner) {
    // By name: the window class has no meta-object of its own, so a cast by type alone would
    // take any dialog.
    return dynamic_cast<HistoryWindow *>(
        owner->findChild<QDialog *>(WindowName, Qt::FindDirectChildrenOnly));
}

HistoryWindow *ShowHistoryWindow(QWidget *owner, const ReportContext &context,
                                 KovaDatabase &database, int32_t testId) {
    HistoryWindow *window = FindHistoryWindow(owner);
    if (!window)
        window = new HistoryWindow(context, database, owner);
    window->setWindowFlag(Qt::Window);
    window->showVehicleOf(testId);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
