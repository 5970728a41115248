// The bar tab's chart as plain geometry: where its scale labels and ticks go, and the top,
// height and colour of each bar shape, computed from the white background shapes of the tab.
// The tab's paint event draws the axes through a canvas and applies the bars to its shapes.
#pragma once

#include "charts/barchart.h"

#include <QString>
#include <array>
#include <vector>

class ReportCanvas;

struct ScreenShape {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int bottom() const { return Top + Height; }
};

// The background shapes of each group (front, rear, parking): left, difference, right.
enum ScreenBarSlot { SlotLeft = 0, SlotDiff = 1, SlotRight = 2 };
using ScreenBarShapes = std::array<std::array<ScreenShape, 3>, BarGroupCount>;

// The tab's background shapes: left and right ones 57 wide, difference ones 20 wide, all from
// y 224 and 201 high; the groups stand side by side on the 787-pixel page.
ScreenBarShapes DefaultScreenBarShapes();

// A vertical scale over a background shape: value v is drawn at Round(base + v x step), where
// base is the shape's bottom and the full scale reaches its top.
struct ScreenScale {
    double base = 0;
    double step = 0;
    int pixel(double value) const;
};
ScreenScale ScaleOver(const ScreenShape &shape, int fullScale);

// A scale label ends at edgeX (its width plus two blanks subtracted) and is centred on y; a tick
// runs 5 pixels leftwards from edgeX at y.
struct ScreenAxisLabel {
    QString text;
    int edgeX = 0;
    int y = 0;
};
std::vector<ScreenAxisLabel> ScreenBarAxes(const EvaluatedTest &evaluated,
                                           const ScreenBarShapes &shapes);
// Draws the labels and ticks in the canvas's current font and pen.
void DrawScreenBarAxes(ReportCanvas &canvas, const std::vector<ScreenAxisLabel> &labels);

// One bar shape: its figure text, top, height and brush colour.
struct ScreenBar {
    QString figure;
    int top = 0;
    int height = 0;
    TColor colour = Colours::Blue;
};
using ScreenBars = std::array<std::array<ScreenBar, 3>, BarGroupCount>;
ScreenBars ShowScreenBars(const LoadedTest &test, const EvaluatedTest &evaluated,
                          const ScreenBarShapes &shapes);
