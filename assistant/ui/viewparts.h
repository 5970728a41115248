// Small widgets of the result views: a paint box that hands its paint event to a handler, a
// coloured shape without outline, a picture of a paint box drawn at the screen's resolution, and
// how much the views grow with their window.
#pragma once

#include "canvas/canvas.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

class QPainter;

// The main window's size as its layout was drawn: a window of this size shows every view as laid
// out.
constexpr QSize MainWindowLayoutSize{819, 585};

// How much the widget's window, with its frame, is larger than MainWindowLayoutSize, never less
// than nothing: the result views grow by this much.
QSize WindowGrowth(const QWidget &widget);

// A paint box: its paint event calls the handler with a painter on the box.
class PaintBox : public QWidget {
public:
    using PaintHandler = std::function<void(QPainter &painter)>;
    explicit PaintBox(QWidget *parent = nullptr);
    void setPaintHandler(PaintHandler handler) { m_handler = std::move(handler); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PaintHandler m_handler;
};

// A filled rectangle without outline, as the legend squares and the bars are.
class ShapeBox : public QWidget {
public:
    explicit ShapeBox(TColor brush, QWidget *parent = nullptr);
    void setBrush(TColor brush);
    TColor brush() const { return m_brush; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TColor m_brush;
};

// A white picture of size logical pixels for the widget: at its device pixel ratio, with its
// logical resolution, so that what a canvas draws on it looks as drawn on the widget itself.
QImage ScreenPicture(const QWidget &widget, QSize size);

// Runs a drawing step of a paint event. An error is shown in the error box once the paint event is
// over (a box opened inside a paint event would paint again beneath it), and the same error is
// not shown again until a drawing step succeeded: a missing picture does not bring a box at every
// repaint. lastError keeps the text shown last.
void RunPaintStep(QWidget *widget, QString &lastError, const std::function<void()> &step);
