/*
 * Turns the bar tab's background shapes into scale labels, tick positions and bar geometry. Each
 * value maps to a pixel through a ScreenScale that puts 0 at a shape's bottom and the full scale
 * at its top. The front and rear groups share one force scale, the parking group has its own, and
 * the difference bars use a fixed 0..100 scale. ScreenBarAxes and ShowScreenBars each build these
 * scales from the shapes and evaluated forces they are given, so both must get the same shapes for
 * the labels and bars to line up.
 */
#include "charts/screenbars.h"

#include "canvas/canvas.h"
#include "charts/chartframe.h"

namespace {

constexpr int ShapeTop = 224;
constexpr int ShapeHeight = 201;
constexpr int ForceWidth = 57;
constexpr int DiffWidth = 20;
constexpr int TickLength = 5;
constexpr int DiffFullScale = 100;

} // namespace

ScreenBarShapes DefaultScreenBarShapes() {
    ScreenBarShapes shapes{};
    // Groups start 260 pixels apart, and 12-pixel gaps separate the shapes within a group: group 0
    // has its left shape at 80, its difference shape at 149 and its right shape at 181, ending at
    // 238.
    const int groupLefts[BarGroupCount] = {80, 340, 600};
    for (int g = 0; g < BarGroupCount; ++g) {
        const int x = groupLefts[g];
        shapes[g][SlotLeft] = {x, ShapeTop, ForceWidth, ShapeHeight};
        shapes[g][SlotDiff] = {x + ForceWidth + 12, ShapeTop, DiffWidth, ShapeHeight};
        shapes[g][SlotRight] = {x + ForceWidth + 12 + DiffWidth + 12, ShapeTop, ForceWidth,
                                ShapeHeight};
    }
    return shapes;
}

int ScreenScale::pixel(double value) const {
    return RoundToInt(base + value * step);
}

ScreenScale ScaleOver(const ScreenShape &shape, int fullScale) {
    const double base = shape.bottom();
    // base is a double, so the division is not truncated; the step is negative, so larger values
    // rise. Top 224, height 201 and full scale 5000 give base 425 and step -0.0402, so 1000 lands
    // at 384.8 and is drawn at 385.
    return {base, (shape.Top - base) / fullScale};
}

std::vector<ScreenAxisLabel> ScreenBarAxes(const EvaluatedTest &evaluated,
                                           const ScreenBarShapes &shapes) {
    std::vector<ScreenAxisLabel> labels;
    const int front = static_cast<int>(BarGroupKind::Front);
    const int rear = static_cast<int>(BarGroupKind::Rear);
    const int parking = static_cast<int>(BarGroupKind::Parking);

    auto forceScale = [&](int largest, const ScreenShape &scaleShape,
                          std::initializer_list<int> edges) {
        const int fullScale = ChooseFullScale(largest);
        const ScreenScale scale = ScaleOver(scaleShape, fullScale);
        for (int value : ForceScaleLabels(fullScale))
            for (int edge : edges)
                labels.push_back({QString::number(value), edge, scale.pixel(value)});
    };
    // The axle scale is built on the front shape, but its labels are placed at both the front and
    // the rear left edges, so both groups read one scale.
    forceScale(evaluated.AxleLargestForce, shapes[front][SlotLeft],
               {shapes[front][SlotLeft].Left, shapes[rear][SlotLeft].Left});
    forceScale(evaluated.ParkingLargestForce, shapes[parking][SlotLeft],
               {shapes[parking][SlotLeft].Left});

    // All difference labels take their heights from the parking group's left shape; with the
    // default shapes every shape has the same top and height, so the heights match each group's
    // own shape.
    const ScreenScale diffScale = ScaleOver(shapes[parking][SlotLeft], DiffFullScale);
    // Labels 20, 40, 60, 80 and 100; 0 gets no label.
    for (int value = 20; value <= DiffFullScale; value += 20)
        for (int g = 0; g < BarGroupCount; ++g)
            labels.push_back(
                {QString::number(value), shapes[g][SlotDiff].Left, diffScale.pixel(value)});
    return labels;
}

void DrawScreenBarAxes(ReportCanvas &canvas, const std::vector<ScreenAxisLabel> &labels) {
    for (const ScreenAxisLabel &label : labels) {
        canvas.textOut(label.edgeX - canvas.textWidth(label.text + QStringLiteral("  ")),
                       label.y - canvas.textHeight(label.text) / 2, label.text);
        canvas.moveTo(label.edgeX - TickLength, label.y);
        canvas.lineTo(label.edgeX, label.y);
    }
}

ScreenBars ShowScreenBars(const LoadedTest &test, const EvaluatedTest &evaluated,
                          const ScreenBarShapes &shapes) {
    const auto colours = BarColours(evaluated);
    const int front = static_cast<int>(BarGroupKind::Front);
    const int parking = static_cast<int>(BarGroupKind::Parking);
    const ScreenScale axleScale =
        ScaleOver(shapes[front][SlotLeft], ChooseFullScale(evaluated.AxleLargestForce));
    const ScreenScale parkingScale =
        ScaleOver(shapes[parking][SlotLeft], ChooseFullScale(evaluated.ParkingLargestForce));
    const ScreenScale diffScale = ScaleOver(shapes[parking][SlotLeft], DiffFullScale);

    ScreenBars bars{};
    for (int g = 0; g < BarGroupCount; ++g) {
        const BarValues values = GroupValues(test, static_cast<BarGroupKind>(g));
        // The rear group uses the front group's axle scale.
        const ScreenScale &scale = g == parking ? parkingScale : axleScale;
        auto forceBar = [&](int value) {
            const int top = scale.pixel(value);
            // The bar runs from the value's pixel down to the rounded base, so a value of 0 gives
            // height 0.
            return ScreenBar{QString::number(value), top, RoundToInt(scale.base) - top, colours[g]};
        };
        const int diffTop = diffScale.pixel(values.diff);
        bars[g][SlotLeft] = forceBar(values.left);
        // Difference bars are always blue and reach down to their own shape's bottom, while their
        // top comes from the scale over the parking shape.
        bars[g][SlotDiff] = {QString::number(values.diff), diffTop,
                             shapes[g][SlotDiff].bottom() - diffTop, Colours::Blue};
        bars[g][SlotRight] = forceBar(values.right);
    }
    return bars;
}
