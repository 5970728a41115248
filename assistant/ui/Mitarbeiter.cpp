// The employee text-line dialog over its model of the employee table.
#include "Mitarbeiter.h"

#include "app/appstate.h"
#include "app/employeelines.h"
#include "app/reportservice.h"
#include "errorbox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

EmployeeGrid::EmployeeGrid(EmployeeLinesModel &model, QWidget *parent)
    : QTableView(parent), m_model(model) {
    setModel(&model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setStretchLastSection(true);
}

void EmployeeGrid::PostEdit() {
    if (state() != QAbstractItemView::EditingState)
        return;
    // The cell's editor is the one widget the grid puts on its viewport.
    QWidget *editor = QApplication::focusWidget();
    if (!editor || editor->parentWidget() != viewport()) {
        editor = nullptr;
        for (QWidget *child : viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                editor = child;
    }
    if (!editor)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void EmployeeGrid::keyPressEvent(QKeyEvent *event) {
    const bool lastRow = currentIndex().row() == model()->rowCount() - 1;
    if ((event->key() == Qt::Key_Down && (lastRow || model()->rowCount() == 0)) ||
        event->key() == Qt::Key_Insert) {
        // The row being edited is posted before the cursor leaves it for the new one.
        PostEdit();
        const int row = m_model.appendRow();
        if (row >= 0)
            setCurrentIndex(m_model.index(row, 0));
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers().testFlag(Qt::ControlModifier)) {
        PostEdit();
        const int row = currentIndex().row();
        if (m_model.deleteRow(row) && m_model.rowCount() > 0)
            setCurrentIndex(m_model.index(std::min(row, m_model.rowCount() - 1), 0));
        return;
    }
    QTableView::keyPressEvent(event);
}

TfoMitarbeiter::TfoMitarbeiter(AppState &state, KovaDatabase &database, QWidget *parent)
    : QDialog(parent), m_state(state), m_database(database),
      m_model(std::make_unique<EmployeeLinesModel>(database)) {
    setObjectName(QStringLiteral("foMitarbeiter"));
    setWindowTitle(QStringLiteral("Mitarbeiter Text erfassen"));
    setModal(false);
    setAttribute(Qt::WA_QuitOnClose, false);
    m_model->setErrorHandler(ErrorBoxFor(this));
    m_grid = new EmployeeGrid(*m_model, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_buSpeichern = new QPushButton(QStringLiteral("Speichern"), this);
    m_buSpeichern->setObjectName(QStringLiteral("buSpeichern"));
    connect(m_buSpeichern, &QPushButton::clicked, this, [this] { buSpeichernClick(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_buSpeichern);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    // An 81-character line fits without scrolling sideways.
    resize(m_grid->fontMetrics().averageCharWidth() * 84 + 60, 300);
    // The table is open from creation on, as the reports' loading of the lines uses it too.
    RunHandler(this, [this] { m_model->open(); });
}

TfoMitarbeiter::~TfoMitarbeiter() {
    // The grid goes before the model it shows.
    delete m_grid;
}

void TfoMitarbeiter::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Restoring a minimised dialog keeps the line being typed and the current row.
    if (!event->spontaneous())
        FormShow();
}

void TfoMitarbeiter::FormShow() {
    RunHandler(this, [this] {
        // Texts the table refused wait in the grid for the next "Speichern"; reading the table
        // again would drop them.
        if (!m_model->hasPending())
            m_model->open();
        if (m_model->rowCount() > 0)
            m_grid->setCurrentIndex(m_model->index(0, 0));
    });
}

void TfoMitarbeiter::buSpeichernClick() {
    m_grid->PostEdit();
    // A text that the table refused stays in the grid, and the dialog with it: closing would lose
    // what was typed. Its error has been shown.
    if (!m_model->storePending())
        return;
    m_model->close();
    // The rows are stored; a failed reload is shown and the reports keep the lines they had.
    RunHandler(this, [this] { LoadEmployeeLines(m_state, m_database); });
    close();
}

void TfoMitarbeiter::ApplyCaptions(const AppState &state) {
    setWindowTitle(state.Text(txtEmployeeTitle));
    m_buSpeichern->setText(state.Text(txtSave));
    m_model->setColumnTitle(state.Text(txtText));
}
