/*
 * Builds brake tests by hand and draws them for the chart tests. SetSectionMaxima fills both the
 * section's line record and SectionMaxima, and SetLastPoint writes row 6 and marks the brake
 * present. ChartSurface owns the state, the evaluated test and a renderer bound to both. draw()
 * re-evaluates the state before handing out the renderer, so changes made after construction show
 * up. linesIn, rectsFilled and CurveColours then filter what the recording canvas kept.
 */
#include "chartfixture.h"

#include "testsupport.h"

#include <algorithm>

std::unique_ptr<AppState> MakeChartState(CountryVariant variant) {
    return MakeTestState(variant);
}

void SetSectionMaxima(AppState &state, BrakeSection section, int left, int pedal, int right) {
    const int code = SectionCodeOf(section);
    state.brakeLines[code][1] = {left, 0, pedal, right};
    state.curves.SectionMaxima[code] = {left, pedal, right};
}

void FillPlateauCurve(AppState &state, int channel, int peak) {
    auto &samples = state.curves.CurveSamples[channel];
    // With peak 100, samples 0..99 rise by one and every later sample holds 100.
    for (int i = 0; i < CurveSet::SampleCount; ++i)
        samples[i] = std::min(i, peak);
}

void SetLastPoint(AppState &state, Brake brake, int left, int diff, int right) {
    DecodedTest &d = state.decoded;
    d.BrakeSectionsFound = true;
    (brake == Brake::Front  ? d.FrontBrakePresent
     : brake == Brake::Rear ? d.RearBrakePresent
                            : d.ParkingBrakePresent) = true;
    d.brake(brake).Left[6] = left;
    d.brake(brake).Diff[6] = diff;
    d.brake(brake).Right[6] = right;
}

ChartSurface::ChartSurface(CountryVariant variant)
    : state(MakeChartState(variant)),
      renderer(std::make_unique<ReportRenderer>(*state, *state, evaluated)) {
    // An A4 page at 300 dpi, as printed, with a block starting at 1000 pixels.
    renderer->BeginPage(false, 0, canvas, {2480, 3508, 300, 300});
    renderer->LineY = 1000;
}

ReportRenderer &ChartSurface::draw() {
    // Assigned in place, because the renderer reads evaluated through its reference.
    evaluated = EvaluateState(*state);
    return *renderer;
}

ChartFrame &ChartSurface::drawReportCurveChart() {
    ReportRenderer &r = draw();
    DrawReportCurveChart(r, r.CurveFrame, r.Curves, {state->curves, state->TestSelected}, evaluated,
                         state->settings.VehicleType);
    return r.CurveFrame;
}

std::vector<RecordedLine> ChartSurface::linesIn(TColor colour, int width) const {
    std::vector<RecordedLine> lines;
    for (const RecordedLine &line : canvas.lines())
        if (line.colour == colour && line.width == width)
            lines.push_back(line);
    return lines;
}

std::vector<RecordedRect> ChartSurface::rectsFilled(TColor colour) const {
    std::vector<RecordedRect> rects;
    for (const RecordedRect &rect : canvas.rects())
        if (rect.framed && rect.fill == colour)
            rects.push_back(rect);
    return rects;
}

std::vector<TColor> CurveColours(const RecordingCanvas &canvas) {
    std::vector<TColor> colours;
    for (const RecordedLine &line : canvas.lines())
        if (line.colour != Colours::Black &&
            std::find(colours.begin(), colours.end(), line.colour) == colours.end())
            colours.push_back(line.colour);
    return colours;
}
