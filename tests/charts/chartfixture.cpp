#include "chartfixture.h"

#include "testsupport.h"

#include <algorithm>

std::unique_ptr<AppState> MakeChartState(CountryVariant variant) {
    auto state = std::make_unique<AppState>();
    state->LanguageIndex = 1;
    state->settings.Language = 1;
    state->settings.VehicleType = 1;
    state->settings.RegistrationPeriod = 1;
    state->ProgramFolder = BinDir() + QLatin1Char('/');
    const char *third = variant == CountryVariant::PL    ? "polnisch"
                        : variant == CountryVariant::RUS ? "russisch"
                                                         : "französisch";
    state->languageTable.setText(txtLangThird, 1, QString::fromUtf8(third));
    state->deriveCountryVariant();
    return state;
}

void SetSectionMaxima(AppState &state, int code, int left, int pedal, int right) {
    state.brakeLines[code][1] = {left, 0, pedal, right};
    state.curves.SectionMaxima[code] = {left, pedal, right};
}

void FillPlateauCurve(AppState &state, int channel, int peak) {
    auto &samples = state.curves.CurveSamples[channel];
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
    : state(MakeChartState(variant)), renderer(std::make_unique<ReportRenderer>(*state)) {
    ReportRenderer &r = *renderer;
    r.Canvas = r.ChartCanvas = &canvas;
    r.DpiX = r.DpiY = 300;
    r.PixPerCmX = r.PixPerCmY = 300 / 2.54;
    r.LeftMargin = r.XSpan(0.5);
    r.FontScale = 1.0;
    r.LineY = 1000;
    r.BitmapFolder = state->ProgramFolder + QStringLiteral("bmps300/");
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
