// The dialog of the deleted tests.
#include "deletedtestsdialog.h"

#include "app/pagedlistmodel.h"
#include "settings/reportcontext.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The object name that FindDeletedTestsDialog looks for among the owner's direct children.
// ShowDeletedTestsDialog reuses a dialog found this way rather than making a second one.
const QString DialogName = QStringLiteral("foGeloeschteTests");

// The grid's columns, in the order of the header labels and of the cells in reload. ColumnCount
// comes last, so it equals the number of columns (six) and sizes both the grid and the cells
// array.
enum Column { ColDate, ColTime, ColRegNo, ColOrderNo, ColList, ColDeletedAt, ColumnCount };

// As the lists show them: "10.03.26", "14:05:33".
QString DateText(const QDate &date) {
    return ListDisplayText(date, FieldKind::Date);
}

QString TimeText(const QTime &time) {
    return ListDisplayText(time, FieldKind::Time);
}

} // namespace

// The context is held by reference, so it must outlive the dialog. The grid starts empty, so
// updateButton leaves restore disabled until reload fills the grid and a row is chosen.
DeletedTestsDialog::DeletedTestsDialog(const ReportContext &context, Hooks hooks, QWidget *parent)
    : QDialog(parent), m_context(context), m_hooks(std::move(hooks)) {
    setObjectName(DialogName);
    resize(640, 360);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("laGeloeschteHinweis"));
    m_note->setWordWrap(true);
    m_grid = new QTableWidget(0, ColumnCount, this);
    m_grid->setObjectName(QStringLiteral("sgGeloeschteTests"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_restore = new QPushButton(this);
    m_restore->setObjectName(QStringLiteral("buWiederherstellen"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button's role makes the box emit rejected, which the connection below turns into
    // reject().
    m_close = buttons->button(QDialogButtonBox::Close);
    buttons->addButton(m_restore, QDialogButtonBox::ActionRole);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_restore, &QPushButton::clicked, this, [this] { RestoreClick(); });
    // Each selection change re-judges the button, so restore is enabled only while a row with a
    // nonzero Id is chosen.
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, [this] { updateButton(); });
    ApplyCaptions();
    updateButton();
}

void DeletedTestsDialog::ApplyCaptions() {
    setWindowTitle(m_context.Text(txtDeletedTestsTitle));
    m_note->setText(m_context.Text(txtDeletedTestsNote).arg(DeletedTestKeptDays));
    m_restore->setText(m_context.Text(txtButtonRestore));
    // The labels follow the Column order. The loop below indexes m_rows by grid row, which holds
    // because reload sets the row count to m_rows.size() before calling this.
    m_grid->setHorizontalHeaderLabels({m_context.Text(txtColDate), m_context.Text(txtColTime),
                                       m_context.Text(txtColRegNo), m_context.Text(txtColOrderNo),
                                       m_context.Text(txtDeletedFromList),
                                       m_context.Text(txtDeletedAt)});
    // The list names the lists as their tabs do.
    for (int row = 0; row < m_grid->rowCount(); ++row)
        if (QTableWidgetItem *item = m_grid->item(row, ColList))
            item->setText(m_context.Text(m_rows[size_t(row)].filed() ? txtTabArchive
                                                                     : txtTabCustomerVehicle));
}

void DeletedTestsDialog::reload() {
    // The chosen test is remembered by Id, not by position, so it is found again after the rows
    // shift.
    const int32_t chosen = chosenId();
    // If list throws, m_rows and the grid keep their old contents.
    m_rows = m_hooks.list();
    // Without this, the selection would stay on the same row positions and could pick a different
    // test once the rows change.
    m_grid->clearSelection();
    m_grid->setRowCount(int(m_rows.size()));
    int chosenRow = -1;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const DeletedTestRow &r = m_rows[i];
        // The list cell stays empty here and is named by ApplyCaptions below. The deleted-at text
        // is trimmed, so an empty date or time leaves no stray space.
        const QString cells[ColumnCount] = {
            DateText(r.Datum),
            TimeText(r.Uhrzeit),
            r.Kennzeichen,
            r.AuftragsNr,
            QString(), // the list's name, from ApplyCaptions
            (DateText(r.GeloeschtDatum) + QLatin1Char(' ') + TimeText(r.GeloeschtUhrzeit))
                .trimmed()};
        for (int column = 0; column < ColumnCount; ++column)
            m_grid->setItem(int(i), column, new QTableWidgetItem(cells[column]));
        // An Id of 0 means nothing was chosen, so it never matches.
        if (chosen != 0 && r.Id == chosen)
            chosenRow = int(i);
    }
    ApplyCaptions();
    m_grid->resizeColumnsToContents();
    // When the chosen test is no longer listed, chosenRow stays -1 and no row is selected.
    if (chosenRow >= 0)
        m_grid->selectRow(chosenRow);
    // This is needed when no selection signal fired, for example when nothing was or is chosen.
    updateButton();
}

int32_t DeletedTestsDialog::chosenId() const {
    const QList<QTableWidgetItem *> items = m_grid->selectedItems();
    // With SingleSelection and SelectRows, the selected items are the cells of at most one row, so
    // the first item's row is the chosen row.
    return items.isEmpty() ? 0 : idAt(items.first()->row());
}

int32_t DeletedTestsDialog::idAt(int row) const {
    // Example: with 5 rows, row 5 or -1 gives 0.
    return row >= 0 && size_t(row) < m_rows.size() ? m_rows[size_t(row)].Id : 0;
}

void DeletedTestsDialog::updateButton() {
    m_restore->setEnabled(chosenId() != 0);
}

void DeletedTestsDialog::RestoreClick() {
    const int32_t id = chosenId();
    if (id == 0)
        return;
    // restore shows its own errors. reload below can still throw from list.
    m_hooks.restore(id);
    // Restored, or gone meanwhile: the list shows what is there now, with no row chosen, so that
    // a second click of a double click restores nothing more.
    m_grid->clearSelection();
    // The selection was cleared first, so chosenId in reload is 0 and no row is selected again.
    reload();
}

DeletedTestsDialog *FindDeletedTestsDialog(QWidget *owner) {
    return owner->findChild<DeletedTestsDialog *>(DialogName, Qt::FindDirectChildrenOnly);
}

DeletedTestsDialog *ShowDeletedTestsDialog(QWidget *owner, const ReportContext &context,
                                           DeletedTestsDialog::Hooks hooks) {
    DeletedTestsDialog *dialog = FindDeletedTestsDialog(owner);
    if (!dialog)
        dialog = new DeletedTestsDialog(context, std::move(hooks), owner);
    dialog->reload();
    // When no earlier choice survives, the first row is chosen so restore is ready at once.
    if (dialog->chosenId() == 0 && dialog->grid()->rowCount() > 0)
        dialog->grid()->selectRow(0);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

QString DescribeTest(int32_t id, const QString &kennzeichen, const QVariant &datum,
                     const QVariant &uhrzeit) {
    // Example: id 17, registration "M-AB 123", empty date and time texts gives "17 (M-AB 123)". A
    // blank registration with empty date and time texts gives "17".
    QStringList parts;
    const QString when = (ListDisplayText(datum, FieldKind::Date) + QLatin1Char(' ') +
                          ListDisplayText(uhrzeit, FieldKind::Time))
                             .trimmed();
    for (const QString &part : {kennzeichen.trimmed(), when})
        if (!part.isEmpty())
            parts << part;
    return parts.isEmpty()
               ? QString::number(id)
               : QStringLiteral("%1 (%2)").arg(id).arg(parts.join(QStringLiteral(", ")));
}
