// The filter row: typing narrows the list after a short pause, the dates at once.
#include "listfilterbar.h"

#include "settings/reportcontext.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A date edit whose lowest date stands for "no bound" and shows empty.
QDateEdit *MakeDateEdit(QWidget *parent, const char *name) {
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QStringLiteral("dd.MM.yy"));
    edit->setCalendarPopup(true);
    // The lowest date is shown as a blank through the special value text, and the edit starts
    // there, so a new edit has no bound.
    edit->setMinimumDate(QDate(2000, 1, 1));
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setDate(edit->minimumDate());
    return edit;
}

// A blank edit yields a null QDate, not 1 Jan 2000, so the lowest date never narrows the list.
QDate BoundOf(const QDateEdit *edit) {
    return edit->date() == edit->minimumDate() ? QDate() : edit->date();
}

} // namespace

ListFilterBar::ListFilterBar(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ListFilter"));
    m_label = new QLabel(this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edFilter"));
    m_text->setClearButtonEnabled(true);
    // The label's mnemonic moves the focus to the text field.
    m_label->setBuddy(m_text);
    m_fromLabel = new QLabel(this);
    m_from = MakeDateEdit(this, "dtFilterVon");
    m_toLabel = new QLabel(this);
    m_to = MakeDateEdit(this, "dtFilterBis");
    m_narrowed = new QLabel(this);
    m_narrowed->setObjectName(QStringLiteral("laGefiltert"));
    m_narrowed->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    m_showAll = new QPushButton(this);
    m_showAll->setObjectName(QStringLiteral("buAlleZeigen"));
    // The note and the button stay hidden until an applied filter is active; showNarrowed toggles
    // them.
    m_narrowed->hide();
    m_showAll->hide();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_text, 2);
    layout->addWidget(m_fromLabel);
    layout->addWidget(m_from);
    layout->addWidget(m_toLabel);
    layout->addWidget(m_to);
    layout->addWidget(m_narrowed, 1);
    layout->addWidget(m_showAll);

    m_pause.setSingleShot(true);
    m_pause.setInterval(TypingPauseMs);
    connect(&m_pause, &QTimer::timeout, this, [this] { applyNow(); });
    // Each key restarts the single-shot timer, so only a pause of TypingPauseMs runs applyNow.
    // Date changes apply at once.
    connect(m_text, &QLineEdit::textChanged, this, [this] { m_pause.start(); });
    connect(m_from, &QDateEdit::dateChanged, this, [this] { applyNow(); });
    connect(m_to, &QDateEdit::dateChanged, this, [this] { applyNow(); });
    connect(m_showAll, &QPushButton::clicked, this, [this] { clear(); });
    // An empty context gives the first captions until the owner applies its language.
    ApplyCaptions(ReportContext{});
}

ListFilter ListFilterBar::filter() const {
    return {m_text->text(), BoundOf(m_from), BoundOf(m_to)};
}

void ListFilterBar::clear() {
    // Signals are blocked so resetting three widgets neither applies three times nor starts the
    // timer; applyNow then runs once.
    const QSignalBlocker blockText(m_text), blockFrom(m_from), blockTo(m_to);
    m_text->clear();
    m_from->setDate(m_from->minimumDate());
    m_to->setDate(m_to->minimumDate());
    applyNow();
}

void ListFilterBar::applyNow() {
    // Stopping the timer keeps a pending pause from applying again after a direct call.
    m_pause.stop();
    const ListFilter now = filter();
    // An unchanged filter runs nothing. Typing "a" and erasing it within the pause leaves the
    // applied filter equal, so the list is not queried.
    if (now == m_applied)
        return;
    m_applied = now;
    showNarrowed();
    if (onChanged)
        onChanged();
}

void ListFilterBar::showNarrowed() {
    // The note and button show exactly while the applied filter narrows the list, and hide again
    // after clear.
    const bool narrowed = m_applied.active();
    m_narrowed->setVisible(narrowed);
    m_showAll->setVisible(narrowed);
}

void ListFilterBar::ApplyCaptions(const ReportContext &context) {
    m_label->setText(context.Text(txtFilterLabel));
    m_text->setPlaceholderText(context.Text(txtFilterHint));
    m_fromLabel->setText(context.Text(txtFilterFrom));
    m_toLabel->setText(context.Text(txtFilterTo));
    m_narrowed->setText(context.Text(txtFilterNarrowed));
    m_showAll->setText(context.Text(txtFilterShowAll));
}
