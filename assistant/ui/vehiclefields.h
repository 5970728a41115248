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

    // Binds the edits to this row of the test list and to its vehicle row; -1 empties them. An
    // edit takes typing only while it is bound to a row (the vehicle's edits, to a vehicle row):
    // otherwise it is read-only and empty, so nothing typed is thrown away.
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
    void setBound(bool testBound, bool vehicleBound);

    std::map<QString, QLineEdit *> m_edits;
    // The edits that take typing while bound, and whether each belongs to the vehicle row.
    std::vector<std::pair<QLineEdit *, bool>> m_editable;
    std::vector<std::pair<QLabel *, LangRow>> m_labels;
};
