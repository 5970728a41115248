/*
 * Small drawing helpers of the result views: PaintBox forwards its paint event to its handler and
 * draws nothing without one, ShapeBox repaints only when its colour really changes, ScreenPicture
 * sizes a white image in device pixels, and RunPaintStep catches a drawing step's error and opens
 * its box later.
 */
#include "viewparts.h"

#include "base/error.h"
#include "errorbox.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>

PaintBox::PaintBox(QWidget *parent) : QWidget(parent) {}

void PaintBox::paintEvent(QPaintEvent *) {
    if (!m_handler)
        return;
    QPainter painter(this);
    m_handler(painter);
}

ShapeBox::ShapeBox(TColor brush, QWidget *parent) : QWidget(parent), m_brush(brush) {}

void ShapeBox::setBrush(TColor brush) {
    if (brush == m_brush)
        return;
    m_brush = brush;
    update();
}

void ShapeBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(ToRgb(m_brush)));
}

QImage ScreenPicture(const QWidget &widget, QSize size) {
    const qreal ratio = widget.devicePixelRatioF();
    QImage picture(
        QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
        QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    // Dots per inch become dots per metre, an inch being 0.0254 m: 96 dpi gives 3779.5, rounded to
    // 3780.
    const int dotsPerMetre = int(std::lround(widget.logicalDpiX() / 0.0254));
    picture.setDotsPerMeterX(dotsPerMetre);
    picture.setDotsPerMeterY(int(std::lround(widget.logicalDpiY() / 0.0254)));
    picture.fill(Qt::white);
    return picture;
}

QSize WindowGrowth(const QWidget &widget) {
    const QSize window = widget.window()->frameGeometry().size();
    return QSize(std::max(0, window.width() - MainWindowLayoutSize.width()),
                 std::max(0, window.height() - MainWindowLayoutSize.height()));
}

void RunPaintStep(QWidget *widget, QString &lastError, const std::function<void()> &step) {
    const std::optional<Said> said = CaughtSaid(step);
    if (!said) {
        lastError.clear();
        return;
    }
    // The same error is told once, in whatever language it is shown.
    const QString text = said->English();
    if (text == lastError)
        return;
    lastError = text;
    QPointer<QWidget> guarded(widget);
    // A zero-delay timer opens the box after the paint event; QPointer gives null if the widget is
    // gone by then, and the Said is captured by value because the optional lives only in this
    // call.
    QTimer::singleShot(0, widget, [guarded, said = *said] { ShowErrorBox(guarded.data(), said); });
}
