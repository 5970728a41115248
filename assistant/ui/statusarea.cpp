// The status line with its undo button.
#include "statusarea.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// A line that never widens the window: a text longer than the room there is ends in "…", and the
// hint shows it in full.
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        const QRect room = contentsRect();
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
    }
};

} // namespace

StatusArea::StatusArea(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusArea"));
    m_label = new ElidingLabel(this);
    m_label->setObjectName(QStringLiteral("laStatus"));
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_label->setTextFormat(Qt::PlainText);
    m_undo = new QPushButton(this);
    m_undo->setObjectName(QStringLiteral("buRueckgaengig"));
    m_undo->hide();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 0, 0);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_undo);
    m_offerTimer.setSingleShot(true);
    m_offerTimer.setInterval(UndoOfferMs);
    connect(&m_offerTimer, &QTimer::timeout, this, [this] { endOffer(); });
    connect(m_undo, &QPushButton::clicked, this, [this] { undoClicked(); });
}

void StatusArea::showMessage(const QString &text) {
    m_message = text;
    if (!undoOffered())
        show(text);
}

void StatusArea::offerUndo(const QString &text, const QString &undoCaption,
                           std::function<void()> undo) {
    m_undoAction = std::move(undo);
    m_undo->setText(undoCaption);
    m_undo->show();
    m_offerTimer.start();
    show(text);
}

void StatusArea::endOffer() {
    m_offerTimer.stop();
    m_undoAction = nullptr;
    m_undo->hide();
    show(m_message);
}

bool StatusArea::undoOffered() const {
    return bool(m_undoAction);
}

void StatusArea::undoClicked() {
    // Taken before it runs: a second click of a double click finds nothing left to undo.
    std::function<void()> undo = std::move(m_undoAction);
    endOffer();
    if (undo)
        undo();
}

void StatusArea::show(const QString &text) {
    m_label->setText(text);
    m_label->setToolTip(text);
}

QString StatusArea::text() const {
    return m_label->text();
}
