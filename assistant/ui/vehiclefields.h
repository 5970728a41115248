// The edits above a list: the test's order number and the owner and vehicle fields of the
// vehicle row of the current test, bound to their models.
#pragma once

#include "settings/sprachen.h"

#include <QWidget>
#include <map>
#include <utility>
#include <vector>

class KovaDatabase;
class PagedListModel;
class QDataWidgetMapper;
class QLineEdit;
class VehicleRowModel;
class QLabel;
struct ReportContext;

class VehicleFields : public QWidget {
public:
    // Every edit read-only when readOnly; otherwise all but Kennzeichen, TÜV and AU take edits,
    // which are stored when the edit is left or Enter is pressed.
    VehicleFields(KovaDatabase &database, PagedListModel &tests, bool readOnly,
                  QWidget *parent = nullptr);
    ~VehicleFields() override;

    // Binds the edits to this row of the test list and to its vehicle row; -1 empties them.
    void showRow(int row);
    // Stores an edit in progress.
    void submit();
    // The labels' texts in the current language.
    void ApplyCaptions(const ReportContext &context);

    // The edit of a vehicle field ("Name", "F_id", ...) or of "AuftragsNr".
    QLineEdit *edit(const QString &field) const;
    VehicleRowModel &vehicle() const { return *m_vehicle; }

private:
    PagedListModel &m_tests;
    VehicleRowModel *m_vehicle;
    QDataWidgetMapper *m_testMapper;
    QDataWidgetMapper *m_vehicleMapper;
    std::map<QString, QLineEdit *> m_edits;
    std::vector<std::pair<QLabel *, LangRow>> m_labels;
};
