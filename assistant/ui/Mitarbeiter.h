// The employee text-line dialog: a grid on the table Mitarbeiter, one text per employee number
// (the row number beside it), and "Speichern". Shown without blocking the main window.
#pragma once

#include <QDialog>
#include <QTableView>
#include <memory>

class EmployeeLinesModel;
class KovaDatabase;
class QPushButton;
struct AppState;

// The grid DBGrid1: Enter or leaving a row stores its edit; Down on the last row or Insert
// appends a row, Ctrl+Delete deletes the current one.
class EmployeeGrid : public QTableView {
public:
    explicit EmployeeGrid(EmployeeLinesModel &model, QWidget *parent = nullptr);
    // Stores the text of a cell being edited, if any.
    void PostEdit();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    EmployeeLinesModel &m_model;
};

class TfoMitarbeiter : public QDialog {
public:
    TfoMitarbeiter(AppState &state, KovaDatabase &database, QWidget *parent = nullptr);
    ~TfoMitarbeiter() override;

    // Opens the table in the grid (unless texts the table refused are waiting to be stored).
    void FormShow();
    // "Speichern": stores the row being edited, closes the table, loads the employee lines of the
    // reports again and closes the dialog. An edit that cannot be stored is reported and the
    // dialog stays open with it; an error loading the lines is reported, the dialog closes.
    void buSpeichernClick();
    void ApplyCaptions(const AppState &state);

    EmployeeGrid *DBGrid1() const { return m_grid; }
    EmployeeLinesModel &taMitarbeiter() const { return *m_model; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppState &m_state;
    KovaDatabase &m_database;
    std::unique_ptr<EmployeeLinesModel> m_model;
    EmployeeGrid *m_grid = nullptr;
    QPushButton *m_buSpeichern = nullptr;
};
