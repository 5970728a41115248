// The company address dialog "Firmen Anschrift": the eight address lines printed at the top of
// every report, saved to "Params.ini" in the program folder. Shown without blocking the main
// window. The edits take only what the file keeps (49 characters of its code page), and beside
// each line the dialog says how it prints: at full size, condensed, or cut as too long.
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
struct ReportContext;

class TfoFirma : public QDialog {
public:
    explicit TfoFirma(ReportContext &context, QWidget *parent = nullptr);

    // The address lines into Edit1 .. Edit8.
    void FormShow();
    // "Speichern": the edits into the address lines, the file written, the dialog closed. A file
    // that cannot be written, or one that could not be read at start and would be written over,
    // is reported and the dialog stays open with what was typed.
    void Button1Click();
    // "Abbrechen": closes; nothing changes.
    void Button2Click();
    void ApplyCaptions(const ReportContext &context);

    QLineEdit *edit(int line) const { return m_edits.at(size_t(line - 1)); }
    // Beside edit n: how its line prints (empty for an empty line).
    QLabel *fitLabel(int line) const { return m_fits.at(size_t(line - 1)); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showFit(int line);

    ReportContext &m_context;
    std::array<QLineEdit *, 8> m_edits{};
    std::array<QLabel *, 8> m_fits{};
    std::array<QLabel *, 7> m_labels{}; // Label1 .. Label7; Edit4 has none
    QPushButton *m_button1 = nullptr;
    QPushButton *m_button2 = nullptr;
};
