// The status area at the bottom of the main window: one line that says what was just done (a test
// deleted or restored, what the housekeeping deleted) and, right after a delete, the button that
// undoes it.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

class StatusArea : public QWidget {
public:
    // How long an undo stays offered, unless the next one replaces it.
    static constexpr int UndoOfferMs = 60000;

    explicit StatusArea(QWidget *parent = nullptr);

    // Says what was done; shown at once, or once an undo offered now has ended.
    void showMessage(const QString &text);
    // Says what was just done and offers to undo it with a button of this caption, until the
    // next offer, the button is used, or UndoOfferMs have passed. undo runs once, on the click.
    void offerUndo(const QString &text, const QString &undoCaption, std::function<void()> undo);
    // Withdraws the offer (its action was taken another way); the last message shows again.
    void endOffer();
    bool undoOffered() const;

    // The line in full (the label draws it shortened to its width).
    QString text() const;
    QLabel *label() const { return m_label; }
    QPushButton *undoButton() const { return m_undo; }
    QTimer &offerTimer() { return m_offerTimer; }

private:
    void show(const QString &text);
    void undoClicked();

    QLabel *m_label;
    QPushButton *m_undo;
    QTimer m_offerTimer;
    std::function<void()> m_undoAction;
    QString m_message; // the last message, shown when no undo is offered
};
