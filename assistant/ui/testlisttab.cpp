// Layout and wiring of a list tab.
#include "testlisttab.h"

#include "app/pagedlistmodel.h"
#include "columntitles.h"
#include "errorbox.h"
#include "listfilterbar.h"
#include "settings/reportcontext.h"
#include "vehiclefields.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

TestListTab::TestListTab(KovaDatabase &database, std::unique_ptr<PagedListModel> model,
                         bool editable, const QString &leftButton, const QString &rightButton,
                         QWidget *parent)
    : QWidget(parent), m_model(std::move(model)) {
    m_model->setParent(nullptr);
    m_model->setErrorHandler(ErrorBoxFor(this));
    m_grid = new QTableView(this);
    m_grid->setModel(m_model.get());
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(editable ? QAbstractItemView::SelectedClicked |
                                           QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed
                                     : QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    KeepTitlesWhole(m_grid);
    m_grid->installEventFilter(this);
    m_fields = new VehicleFields(database, *m_model, !editable, this);
    m_left = new QPushButton(leftButton, this);
    m_right = new QPushButton(rightButton, this);
    m_history = new QPushButton(QStringLiteral("&Verlauf"), this);
    m_filter = new ListFilterBar(this);
    m_filter->onChanged = [this] {
        if (onFilterChanged)
            onFilterChanged();
    };

    auto call = [](const std::function<void()> &handler) {
        if (handler)
            handler();
    };
    connect(m_grid, &QTableView::clicked, this, [this, call] { call(onPick); });
    connect(m_grid, &QTableView::doubleClicked, this, [this, call] { call(onPick); });
    connect(m_left, &QPushButton::clicked, this, [this, call] { call(onLeftButton); });
    connect(m_right, &QPushButton::clicked, this, [this, call] { call(onRightButton); });
    connect(m_history, &QPushButton::clicked, this, [this, call] { call(onHistory); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                RunHandler(this, [this, current] { m_fields->showRow(current.row()); });
                if (onRowChanged)
                    onRowChanged();
            });

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_left);
    buttons->addWidget(m_right);
    buttons->addWidget(m_history);
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(m_fields, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_filter);
    layout->addWidget(m_grid, 1);
}

TestListTab::~TestListTab() {
    // The grid and the edits go before the model they show.
    delete m_fields;
    delete m_grid;
}

int TestListTab::currentRow() const {
    const QModelIndex index = m_grid->currentIndex();
    return index.isValid() && index.row() < m_model->rowCount() ? index.row() : -1;
}

int32_t TestListTab::currentId() const {
    const int row = currentRow();
    return row < 0 ? 0 : m_model->keyAt(row).toInt();
}

void TestListTab::goToRow(int row) {
    row = std::min(row, m_model->rowCount() - 1);
    if (row < 0) {
        m_grid->setCurrentIndex(QModelIndex());
        m_fields->showRow(-1);
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
    m_fields->showRow(row);
}

void TestListTab::ApplyCaptions(const ReportContext &context) {
    m_fields->ApplyCaptions(context);
    m_filter->ApplyCaptions(context);
    // Both lists share the test's seven columns; the archive adds the owner's name.
    ApplyColumnTitles(*m_model, context,
                      {{"Kennzeichen", txtColRegNo},
                       {"Datum", txtColDate},
                       {"Uhrzeit", txtColTime},
                       {"AuftragsNr", txtColOrderNo},
                       {"Km", txtColMileage},
                       {"HU", txtColMot},
                       {"AU", txtColEmission},
                       {"Name", txtLblName},
                       {"Vorname", txtLblFirstName},
                       {"Ergebnis", txtColResult}});
    // The verdicts shown are worded in the language too.
    m_model->forgetDerivedCells();
    // A column is at least as wide as its title, which a longer language makes wider.
    QHeaderView *header = m_grid->horizontalHeader();
    for (int column = 0; column < header->count(); ++column)
        header->resizeSection(
            column, std::max(header->sectionSize(column), header->sectionSizeHint(column)));
    m_history->setText(context.Text(txtHistoryButton));
}

bool TestListTab::eventFilter(QObject *watched, QEvent *event) {
    // Enter picks the current row; while a cell is edited, its editor takes Enter itself.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (onPick)
                onPick();
            return true;
        }
        // Ctrl+End goes to the list's true last row, not only to the last of the rows read so
        // far.
        if (key == Qt::Key_End && (keyEvent->modifiers() & Qt::ControlModifier)) {
            RunHandler(this, [this] {
                m_model->fetchAll();
                goToRow(m_model->rowCount() - 1);
            });
            return true;
        }
        // Del deletes the current row's test, as the tab's delete button does (with its undo); a
        // cell being edited has its own editor, which takes Del itself.
        if (key == Qt::Key_Delete &&
            (keyEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (onRightButton)
                onRightButton();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
