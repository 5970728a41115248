// The company address dialog "Firmen Anschrift": the eight address lines printed at the top of
// every report, saved to "Params.ini" in the program folder. Shown without blocking the main
// window.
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
    // "Speichern": the edits into the address lines (each cut to 49 characters), the file
    // written, the dialog closed. A file that cannot be written is reported; the lines keep the
    // new texts in memory and the dialog stays open.
    void Button1Click();
    // "Abbrechen": closes; nothing changes.
    void Button2Click();
    void ApplyCaptions(const ReportContext &context);

    QLineEdit *edit(int line) const { return m_edits.at(size_t(line - 1)); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    ReportContext &m_context;
    std::array<QLineEdit *, 8> m_edits{};
    std::array<QLabel *, 7> m_labels{}; // Label1 .. Label7; Edit4 has none
    QPushButton *m_button1 = nullptr;
    QPushButton *m_button2 = nullptr;
};
