// The vehicle search dialog over its own view of the vehicle table.
#include "SuchenKFZ.h"

#include "app/listmodels.h"
#include "columntitles.h"
#include "errorbox.h"
#include "settings/reportcontext.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

// Lets the user pick one vehicle by its registration: a prompt and a line edit sit above a
// read-only, single-row grid over a vehicle model the dialog owns. The event filter passes each
// key release in the edit to edKennzKeyUp, which moves the grid to the nearest registration. The
// release of Enter, or a click on a row, stores that row's Kennzeichen in m_chosen and accepts the
// dialog. Each non-spontaneous show clears the last pick and the edit, and either sets the vehicle
// query for the first time or refreshes it.
TfoSuchenKFZ::TfoSuchenKFZ(KovaDatabase &database, QWidget *parent)
    : QDialog(parent), m_database(database), m_takfz(MakeVehicleModel(database)) {
    setObjectName(QStringLiteral("foSuchenKFZ"));
    setWindowTitle(QStringLiteral("Suchen KFZ"));
    m_prompt = new QLabel(QStringLiteral("Kennzeichen eingeben"), this);
    m_prompt->setObjectName(QStringLiteral("Label1"));
    m_edKennz = new QLineEdit(this);
    m_edKennz->setObjectName(QStringLiteral("edKennz"));
    // The dialog sees the edit's key presses and releases before the edit does; eventFilter
    // decides which of them go on.
    m_edKennz->installEventFilter(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are only picked here, never edited; a click passes its row to GridCellClick.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->setModel(m_takfz.get());
    KeepTitlesWhole(m_grid);
    connect(m_grid, &QTableView::clicked, this,
            [this](const QModelIndex &index) { GridCellClick(index.row()); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_edKennz);
    layout->addWidget(m_grid);
    resize(820, 420);
}

// Defined here, where PagedListModel is a complete type, because std::unique_ptr has to destroy
// it.
TfoSuchenKFZ::~TfoSuchenKFZ() = default;

void TfoSuchenKFZ::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Restoring a minimised dialog keeps the registration typed so far.
    if (event->spontaneous())
        return;
    // A fresh search starts with no pick, so closing without one leaves ChosenRegistration empty.
    m_chosen.clear();
    m_edKennz->clear();
    m_edKennz->setFocus();
    RunHandler(this, [this] {
        // An empty from means no query was ever set on the model, which is only the case on the
        // first show.
        if (m_takfz->query().from.isEmpty())
            m_takfz->setQuery(VehicleQuery());
        else
            m_takfz->refresh(); // vehicles may have been added since the last search
    });
}

void TfoSuchenKFZ::Search() {
    // A negative row means no registration was found, and the grid stays where it was.
    const int row = m_takfz->nearestRow(m_edKennz->text());
    if (row < 0)
        return;
    m_grid->setCurrentIndex(m_takfz->index(row, 0));
    // The found row is put at the top of the visible part of the grid, so the registrations after
    // it show below.
    m_grid->scrollTo(m_takfz->index(row, 0), QAbstractItemView::PositionAtTop);
}

void TfoSuchenKFZ::edKennzKeyUp(int key) {
    RunHandler(this, [this, key] {
        // Search runs on every release, so the grid follows each character typed or deleted.
        Search();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Without a current row, -1 goes to valueAt, and whatever it returns becomes the pick.
            const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
            m_chosen = m_takfz->valueAt(row, QStringLiteral("Kennzeichen")).toString();
            // The caller reads ChosenRegistration after exec returns.
            accept();
        }
    });
}

void TfoSuchenKFZ::GridCellClick(int row) {
    RunHandler(this, [this, row] {
        // A single click picks at once; there is no separate confirm.
        m_chosen = m_takfz->valueAt(row, QStringLiteral("Kennzeichen")).toString();
        accept();
    });
}

void TfoSuchenKFZ::ApplyCaptions(const ReportContext &context) {
    setWindowTitle(context.Text(txtSearchVehicleTitle));
    m_prompt->setText(context.Text(txtSearchVehicleEnterRegNo));
    // Each pair maps a column name of the vehicle model to the text row that titles it.
    ApplyColumnTitles(*m_takfz, context,
                      {{"Kennzeichen", txtLblRegNo},
                       {"Fabrikat", txtLblMake},
                       {"Modell", txtLblModel},
                       {"F_id", txtLblChassisNo},
                       {"TueV", txtLblMot},
                       {"AU", txtLblEmission},
                       {"Inspektion", txtLblInspection},
                       {"Reifen", txtLblTyres},
                       {"Km", txtLblMileage},
                       {"Name", txtLblName},
                       {"Vorname", txtLblFirstName},
                       {"Strasse", txtLblStreet},
                       {"Plz", txtLblPostCode},
                       {"Ort", txtLblCity},
                       {"Telefon", txtLblPhone},
                       {"EMail", txtLblEmail}});
}

bool TfoSuchenKFZ::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_edKennz) {
        if (event->type() == QEvent::KeyRelease &&
            !static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
            edKennzKeyUp(static_cast<QKeyEvent *>(event)->key());
            // Returning false lets the edit still receive the release.
            return false;
        }
        // Enter is handled on its release, not as the dialog's default button.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
        }
    }
    // Every other event and object gets QDialog's handling.
    return QDialog::eventFilter(watched, event);
}
