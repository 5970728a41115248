// Bar chart: the colour rules of every country variant, the bars of the bar report and the
// geometry of the bar tab.
#include "chartfixture.h"
#include "charts/barchart.h"
#include "charts/lGrafik.h"
#include "charts/screenbars.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const char *VariantName(CountryVariant variant) {
    return CountryVariantName(variant);
}

} // namespace

TEST(BarColours, FollowTheDifferenceBandsOfEachVariant) {
    using namespace Colours;
    struct Case {
        CountryVariant variant;
        int vehicleType;
        int frontDiff, rearDiff, parkDiff;
        double weight; // kg
        int parkLeft, parkRight;
        std::array<TColor, 3> colours; // front, rear, parking
    };
    const Case cases[] = {
        // EU: axles 20 / 24, parking 40 / 49.
        {CountryVariant::EU, 1, 20, 21, 40, 0, 500, 500, {Green, Yellow, Green}},
        {CountryVariant::EU, 1, 22, 24, 41, 0, 500, 500, {Yellow, Yellow, Yellow}},
        {CountryVariant::EU, 1, 30, 30, 50, 0, 500, 500, {Red, Red, Red}},
        {CountryVariant::EU, 1, 25, 0, 49, 0, 500, 500, {Red, Green, Yellow}},
        // PL motorcycle, period 1: OK up to 99 but not OK above 0, parking OK up to 33 but not OK
        // above 31 - not OK wins.
        {CountryVariant::PL, 4, 0, 1, 31, 0, 500, 500, {Green, Red, Green}},
        {CountryVariant::PL, 4, 0, 0, 32, 0, 500, 500, {Green, Green, Red}},
        // RUS M1: one bound 20, no yellow band on the axles.
        {CountryVariant::RUS, 1, 20, 21, 0, 1000, 900, 900, {Green, Red, Green}},
        // RUS parking brake by its ratio against 0.16: 40 kg is no usable weight.
        {CountryVariant::RUS, 1, 0, 0, 90, 40, 5000, 5000, {Green, Green, Yellow}},
        {CountryVariant::RUS, 1, 0, 0, 0, 49.9, 0, 0, {Green, Green, Yellow}},
        // 1000 kg: 0.16 x 9810 N = 1569.6 N needed.
        {CountryVariant::RUS, 1, 0, 0, 0, 1000, 784, 785, {Green, Green, Red}},
        {CountryVariant::RUS, 1, 0, 0, 0, 1000, 785, 785, {Green, Green, Green}},
    };
    for (const Case &c : cases) {
        auto state = MakeChartState(c.variant);
        state->settings.VehicleType = c.vehicleType;
        state->decoded.TotalWeight = c.weight;
        SetLastPoint(*state, Brake::Front, 1000, c.frontDiff, 1000);
        SetLastPoint(*state, Brake::Rear, 800, c.rearDiff, 800);
        SetLastPoint(*state, Brake::Parking, c.parkLeft, c.parkDiff, c.parkRight);
        EXPECT_EQ(BarColours(EvaluateState(*state)), c.colours)
            << VariantName(c.variant) << " diffs " << c.frontDiff << "/" << c.rearDiff << "/"
            << c.parkDiff << " weight " << c.weight;
    }
}

TEST(BarColours, AMotorcyclesAxlesAreNeutralInEveryVariantOnTheTabAndInTheReport) {
    // A motorcycle has one brake per axle: its axles read a difference of 100 (Right 0), which
    // is no measurement. A car with the same values has failed axles. The parking brake keeps its
    // own rule: its difference of 4 (EU, PL) or, in the Russian variant, its ratio (980 N on
    // 1000 kg, below 0.16: red).
    using namespace Colours;
    constexpr TColor Neutral = NeutralBarColour;
    struct Case {
        CountryVariant variant;
        bool motorcycle;
        std::array<TColor, 3> colours; // front, rear, parking
    };
    const Case cases[] = {
        {CountryVariant::EU, false, {Red, Red, Green}},
        {CountryVariant::EU, true, {Neutral, Neutral, Green}},
        {CountryVariant::PL, false, {Red, Red, Green}},
        {CountryVariant::PL, true, {Neutral, Neutral, Green}},
        {CountryVariant::RUS, false, {Red, Red, Red}},
        {CountryVariant::RUS, true, {Neutral, Neutral, Red}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << VariantName(c.variant) << (c.motorcycle ? " motorcycle" : " car"));
        ChartSurface surface(c.variant);
        AppState &state = *surface.state;
        state.settings.VehicleType = c.motorcycle ? 4 : 1;
        state.decoded.IsMotorcycle = c.motorcycle;
        state.decoded.BrakeSectionsFound = true;
        state.decoded.TotalWeight = 1000;
        SetSectionMaxima(state, BrakeSection::Front, 1500, 0, 0);
        SetSectionMaxima(state, BrakeSection::Rear, 800, 0, 0);
        SetSectionMaxima(state, BrakeSection::Parking, 500, 0, 480);
        SetLastPoint(state, Brake::Front, 1500, 100, 0);
        SetLastPoint(state, Brake::Rear, 800, 100, 0);
        SetLastPoint(state, Brake::Parking, 500, 4, 480);

        const EvaluatedTest evaluated = EvaluateState(state);
        EXPECT_EQ(BarColours(evaluated), c.colours);

        // The bar tab: both force bars of a group in its colour, the difference bars blue.
        const ScreenBars bars = ShowScreenBars(state, evaluated, DefaultScreenBarShapes());
        for (int g = 0; g < BarGroupCount; ++g) {
            EXPECT_EQ(bars[g][SlotLeft].colour, c.colours[g]) << g;
            EXPECT_EQ(bars[g][SlotRight].colour, c.colours[g]) << g;
            EXPECT_EQ(bars[g][SlotDiff].colour, Blue) << g;
        }

        // The bar report: the rectangles filled in each colour, as drawn.
        DrawReportBarChart(surface.draw(), state, state, surface.evaluated);
        for (const TColor colour : {Red, Green, Neutral}) {
            const auto groups = std::count(c.colours.begin(), c.colours.end(), colour);
            EXPECT_EQ(surface.rectsFilled(colour).size(), size_t(2 * groups)) << colour;
        }
        EXPECT_EQ(surface.rectsFilled(Blue).size(), 3u);
    }
}

TEST(ReportBarChart, NineBarsWithTheirColoursScalesAndFigures) {
    ChartSurface surface;
    AppState &state = *surface.state;
    SetSectionMaxima(state, BrakeSection::Front, 2000, 0, 1900);
    SetSectionMaxima(state, BrakeSection::Rear, 1200, 0, 1100);
    SetLastPoint(state, Brake::Front, 1500, 22, 1170);
    SetLastPoint(state, Brake::Rear, 1100, 9, 1000);
    // No parking brake section: values 0, bars of height 0, figures 0.

    DrawReportBarChart(surface.draw(), *surface.state, *surface.state, surface.evaluated);
    const ReportRenderer &r = *surface.renderer;

    // Axle scale: 2000 x 1.1 = 2200 > 2100, so 3000 with labels 1000, 2000, 3000 beside the
    // front and rear left bars.
    for (const char *label : {"1000", "2000", "3000"}) {
        auto found = surface.canvas.findTexts(QString::fromLatin1(label));
        found.erase(std::remove_if(found.begin(), found.end(),
                                   [](const RecordedText *t) { return t->font.face != "Arial"; }),
                    found.end()); // the figures
        ASSERT_EQ(found.size(), 2u) << label;
        surface.canvas.setFont(found[0]->font);
        const int width = surface.canvas.textWidth(QString::fromLatin1(label) + "  ");
        EXPECT_EQ(found[0]->x + width, r.XPos(0.9));
        EXPECT_EQ(found[1]->x + width, r.XPos(7.2));
    }
    const int yb = r.YPos(7.4);
    const int yt = r.YPos(7.4 - 5.5);
    // Front bars yellow (22 % between 20 and 24), rear bars green; the front-left bar reaches
    // half the scale.
    const auto yellow = surface.rectsFilled(Colours::Yellow);
    ASSERT_EQ(yellow.size(), 2u);
    EXPECT_EQ(yellow[0].left, r.XPos(0.9));
    EXPECT_EQ(yellow[0].right, r.XPos(0.9 + 1.6));
    EXPECT_EQ(yellow[0].top, RoundToInt(yb + 1500 * (yt - yb) / 3000.0));
    EXPECT_EQ(yellow[0].bottom, yb);
    EXPECT_EQ(yellow[1].left, r.XPos(4.1));
    EXPECT_EQ(surface.rectsFilled(Colours::Green).size(), 4u) << "rear and the empty parking bars";
    // Difference bars: blue, 0.6 cm wide, on the 0..100 scale.
    const auto blue = surface.rectsFilled(Colours::Blue);
    ASSERT_EQ(blue.size(), 3u);
    EXPECT_EQ(blue[0].right - blue[0].left, r.XPos(3.3 + 0.6) - r.XPos(3.3));
    EXPECT_EQ(blue[0].top, RoundToInt(yb + 22 * (yt - yb) / 100.0));
    EXPECT_EQ(blue[2].top, yb) << "parking difference 0";

    // Figures in the liquid-crystal face, red, ending two blanks before the bar's right edge.
    const RecordedText *figure = surface.text(QStringLiteral("1170"));
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->font.face, QStringLiteral("LiquidCrystal"));
    EXPECT_EQ(figure->font.colour, Colours::Red);
    EXPECT_TRUE(figure->font.bold);
    surface.canvas.setFont(figure->font);
    EXPECT_EQ(figure->x + surface.canvas.textWidth(QStringLiteral("1170  ")), r.XPos(4.1 + 1.6));
    EXPECT_EQ(surface.canvas.findTexts(QStringLiteral("0")).size(),
              3u /* parking figures */ + 6u /* the zeros of the six labelled scales */);
    // Captions of the front rows over every group, the units over every bar.
    EXPECT_EQ(surface.canvas.findTexts(state.Text(txtBarFrontLeft)).size(), 3u);
    EXPECT_EQ(surface.canvas.findTexts(state.Text(txtBarFrontDiff)).size(), 3u);
    EXPECT_EQ(surface.canvas.findTexts(QStringLiteral("%")).size(), 3u);
    EXPECT_EQ(surface.canvas.findTexts(QStringLiteral("N")).size(), 6u);
}

TEST(ReportBarChart, RussianFiguresAndLabelsUseTheCyrillicCharacterSet) {
    ChartSurface surface(CountryVariant::RUS);
    SetLastPoint(*surface.state, Brake::Front, 700, 3, 680);
    DrawReportBarChart(surface.draw(), *surface.state, *surface.state, surface.evaluated);
    const RecordedText *caption = surface.text(surface.state->Text(txtBarFrontLeft));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->font.charset, 204);
    EXPECT_EQ(surface.text(QStringLiteral("680"))->font.charset, 204);
}

TEST(ScreenBars, BarsStandOnTheBackgroundShapesAndTakeTheVerdictColours) {
    auto state = MakeChartState();
    SetSectionMaxima(*state, BrakeSection::Front, 2000, 0, 1900);
    SetSectionMaxima(*state, BrakeSection::Parking, 800, 0, 700);
    SetLastPoint(*state, Brake::Front, 1500, 50, 3000);
    SetLastPoint(*state, Brake::Rear, 600, 21, 0);
    SetLastPoint(*state, Brake::Parking, 450, 10, 900);
    const ScreenBarShapes shapes = DefaultScreenBarShapes();
    const ScreenBars bars = ShowScreenBars(*state, EvaluateState(*state), shapes);

    // Axle scale 3000 over 201 pixels from 425 up to 224; parking scale 900.
    struct Case {
        int group, slot;
        const char *figure;
        int top, height;
        TColor colour;
    };
    const Case cases[] = {
        {0, SlotLeft, "1500", 324, 101, Colours::Red}, // 425 - 100.5 rounds to the even 324
        {0, SlotDiff, "50", 324, 101, Colours::Blue},
        {0, SlotRight, "3000", 224, 201, Colours::Red},
        {1, SlotLeft, "600", 385, 40, Colours::Yellow},
        {1, SlotRight, "0", 425, 0, Colours::Yellow},
        {2, SlotLeft, "450", 324, 101, Colours::Green},
        {2, SlotDiff, "10", 405, 20, Colours::Blue},
        {2, SlotRight, "900", 224, 201, Colours::Green},
    };
    for (const Case &c : cases) {
        const ScreenBar &bar = bars[c.group][c.slot];
        EXPECT_EQ(bar.figure, QString::fromLatin1(c.figure));
        EXPECT_EQ(bar.top, c.top) << c.figure;
        EXPECT_EQ(bar.height, c.height) << c.figure;
        EXPECT_EQ(bar.colour, c.colour) << c.figure;
    }

    const auto labels = ScreenBarAxes(EvaluateState(*state), shapes);
    auto at = [&](const char *text, int edge) {
        for (const ScreenAxisLabel &label : labels)
            if (label.text == QLatin1String(text) && label.edgeX == edge)
                return label.y;
        return -1;
    };
    EXPECT_EQ(at("1000", shapes[0][SlotLeft].Left), 358);
    EXPECT_EQ(at("3000", shapes[1][SlotLeft].Left), 224);
    EXPECT_EQ(at("300", shapes[2][SlotLeft].Left), 358);
    EXPECT_EQ(at("300", shapes[0][SlotLeft].Left), -1) << "parking labels only at the parking bars";
    for (int g = 0; g < BarGroupCount; ++g) {
        EXPECT_EQ(at("20", shapes[g][SlotDiff].Left), 385) << g;
        EXPECT_EQ(at("100", shapes[g][SlotDiff].Left), 224) << g;
    }

    RecordingCanvas canvas(96);
    DrawScreenBarAxes(canvas, labels);
    const RecordedText *label = canvas.findText(QStringLiteral("1000"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x + canvas.textWidth(QStringLiteral("1000  ")), shapes[0][SlotLeft].Left);
    EXPECT_EQ(label->y, 358 - label->height / 2);
    ASSERT_FALSE(canvas.lines().empty());
    const RecordedLine &tick = canvas.lines().front();
    EXPECT_EQ(tick.x2 - tick.x1, 5);
    EXPECT_EQ(tick.y1, 358);
}
