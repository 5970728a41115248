// The vehicle search dialog "Suchen KFZ": pick one vehicle by its registration, typing moves the
// grid to the nearest registration at every key release.
#pragma once

#include <QDialog>
#include <memory>

class KovaDatabase;
class PagedListModel;
class QLabel;
class QLineEdit;
class QTableView;
struct ReportContext;

class TfoSuchenKFZ : public QDialog {
public:
    TfoSuchenKFZ(KovaDatabase &database, QWidget *parent = nullptr);
    ~TfoSuchenKFZ() override;

    // The registration picked in the last search; empty when the dialog closed without a pick.
    QString ChosenRegistration() const { return m_chosen; }

    // Moves the grid to the first registration equal to or following the text of edKennz.
    void Search();
    void edKennzKeyUp(int key);
    void GridCellClick(int row);
    // The window's caption, the prompt and the column titles in the current language.
    void ApplyCaptions(const ReportContext &context);

    QLineEdit *edKennz() const { return m_edKennz; }
    QTableView *grid() const { return m_grid; }
    PagedListModel *takfz() const { return m_takfz.get(); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KovaDatabase &m_database;
    std::unique_ptr<PagedListModel> m_takfz; // opened at the first show, then kept open
    QString m_chosen;
    QLabel *m_prompt;
    QLineEdit *m_edKennz;
    QTableView *m_grid;
};
