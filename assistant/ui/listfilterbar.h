// The filter row above a list: the text to find, the date range, and, while the list is narrowed,
// the note that says so with the button that shows all tests again.
#pragma once

#include "app/listfilter.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
struct ReportContext;

class ListFilterBar : public QWidget {
public:
    // How long typing pauses before the list narrows: one query per pause, not per key.
    static constexpr int TypingPauseMs = 150;

    explicit ListFilterBar(QWidget *parent = nullptr);

    // The filter as entered.
    ListFilter filter() const;
    // The filter the list was last narrowed by.
    const ListFilter &applied() const { return m_applied; }
    // Empties the text and the dates; the list shows all tests (onChanged runs).
    void clear();
    // Runs onChanged now when the filter differs from the one applied last (typing waits for
    // TypingPauseMs first).
    void applyNow();
    // Called when the filter changed; the list is narrowed anew.
    std::function<void()> onChanged;

    void ApplyCaptions(const ReportContext &context);

    QLineEdit *textEdit() const { return m_text; }
    QDateEdit *fromEdit() const { return m_from; }
    QDateEdit *toEdit() const { return m_to; }
    QLabel *narrowedLabel() const { return m_narrowed; }
    QPushButton *showAllButton() const { return m_showAll; }

private:
    void showNarrowed();

    QLabel *m_label;
    QLineEdit *m_text;
    QLabel *m_fromLabel;
    QDateEdit *m_from;
    QLabel *m_toLabel;
    QDateEdit *m_to;
    QLabel *m_narrowed;
    QPushButton *m_showAll;
    QTimer m_pause;
    ListFilter m_applied;
};
