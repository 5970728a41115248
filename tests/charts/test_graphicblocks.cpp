// Headings, legends and the numeric report's brake graphics, drawn onto a recording canvas.
#include "chartfixture.h"
#include "charts/lGrafik.h"
#include "reports/graphicblocks.h"

#include <gtest/gtest.h>

namespace {

// Every drawn string is collected in drawing order; duplicates stay, so a range printed in two
// columns appears twice.
std::vector<QString> TextsOf(const RecordingCanvas &canvas) {
    std::vector<QString> texts;
    for (const RecordedText &text : canvas.texts())
        texts.push_back(text.text);
    return texts;
}

// The match is on the whole string; a text that only contains the wanted one does not count.
bool Contains(const std::vector<QString> &texts, const QString &text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The three brakes with their printed maxima, last points and plateau curves.
void FillThreeBrakes(AppState &state, int frontDiff) {
    // Front, rear and parking maxima and last points differ from each other, and frontDiff alone
    // sets the front axle's difference, so a caller picks the front verdict band with it.
    SetSectionMaxima(state, BrakeSection::Front, 3100, 300, 3000);
    SetSectionMaxima(state, BrakeSection::Rear, 1800, 250, 1700);
    SetSectionMaxima(state, BrakeSection::Parking, 1500, 0, 1400);
    SetLastPoint(state, Brake::Front, 3100, frontDiff, 3000);
    SetLastPoint(state, Brake::Rear, 1800, 5, 1700);
    SetLastPoint(state, Brake::Parking, 1500, 7, 1400);
    // Each channel gets its own plateau height of 100 plus its number, from 100 for channel 0 to
    // 124 for channel 24.
    for (int channel : {0, 8, 1, 9, 16, 24})
        FillPlateauCurve(state, channel, 100 + channel);
}

} // namespace

TEST(CurveLegend, EntriesFollowTheSelectionAndThePedalCurve) {
    auto state = MakeChartState();
    const AppState &s = *state;
    const QString parking = s.Text(txtBarParkingBrake) + " ";
    struct Case {
        int selection;
        bool pedal;
        std::vector<LegendEntry> entries;
    };
    // The four wheel entries: front rows at 0.6 cm and rear rows at 1.2 cm, left column at 2.2 cm
    // and right column at 8 cm.
    const LegendEntry fl{Colours::Red, s.Text(txtCurveFrontLeft), 0.6, 2.2};
    const LegendEntry fr{Colours::Green, s.Text(txtCurveFrontRight), 0.6, 8};
    const LegendEntry rl{Colours::Fuchsia, s.Text(txtCurveRearLeft), 1.2, 2.2};
    const LegendEntry rr{Colours::Blue, s.Text(txtCurveRearRight), 1.2, 8};
    const QString pedal = s.Text(txtCurvePedalForce);
    // Selection 2 reuses the rear positions with the parking-brake text before each side's name;
    // the pedal entry stands at 13.8 cm in the drawn axle's row, only for selections 3 and 4 (1
    // and 2 pass pedal true yet list no navy entry), and selection 0 yields no entries.
    const Case cases[] = {
        {1, true, {fl, fr, rl, rr}},
        {2,
         true,
         {{Colours::Fuchsia, parking + s.Text(txtBarRearLeft), 1.2, 2.2},
          {Colours::Blue, parking + s.Text(txtBarRearRight), 1.2, 8}}},
        {3, false, {fl, fr}},
        {3, true, {fl, fr, {Colours::Navy, pedal, 0.6, 13.8}}},
        {4, true, {rl, rr, {Colours::Navy, pedal, 1.2, 13.8}}},
        {0, true, {}},
    };
    for (const Case &c : cases) {
        // Entries are compared field by field, so a failure names the field and index.
        const auto entries = CurveLegendEntries(s, CurveSelection(c.selection), c.pedal);
        ASSERT_EQ(entries.size(), c.entries.size()) << c.selection;
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].colour, c.entries[i].colour) << c.selection << " " << i;
            EXPECT_EQ(entries[i].text, c.entries[i].text) << c.selection << " " << i;
            EXPECT_DOUBLE_EQ(entries[i].y, c.entries[i].y) << c.selection << " " << i;
            EXPECT_DOUBLE_EQ(entries[i].x, c.entries[i].x) << c.selection << " " << i;
        }
    }
}

TEST(CurveLegend, ReservesTheChartsRoomThenDrawsTheSwatches) {
    ChartSurface surface;
    ReportRenderer &r = *surface.renderer;
    r.Curves = CurveSelection(2);
    const int top = r.LineY;
    CurveLegend(surface.draw(), false);
    // The call moves LineY past 8.5 cm left for the chart and then past the legend's own 2.8 cm.
    EXPECT_EQ(r.LineY, top + r.YSpan(8.5) + r.YSpan(2.8));
    const QString left =
        surface.state->Text(txtBarParkingBrake) + " " + surface.state->Text(txtBarRearLeft);
    const RecordedText *text = surface.text(left);
    ASSERT_NE(text, nullptr);
    // The rear-left parking text stands in the rear row, 1.2 cm below the legend's start, in the
    // 2.2 cm column, in 10 point.
    EXPECT_EQ(text->y, top + r.YSpan(8.5) + r.YSpan(1.2));
    EXPECT_EQ(text->x, r.XPos(2.2));
    EXPECT_EQ(text->font.pointSize, 10);
    // Its swatch: 0.8 to 0.4 cm left of the text, 0.4 cm high.
    std::vector<RecordedRect> swatches;
    // Swatches are found by fill colour; selection 2 paints exactly one fuchsia rectangle.
    for (const RecordedRect &rect : surface.canvas.rects())
        if (rect.fill == Colours::Fuchsia)
            swatches.push_back(rect);
    ASSERT_EQ(swatches.size(), 1u);
    // The swatch starts 0.8 cm left of the text, at 1.4 cm, and shares the text's top.
    EXPECT_EQ(swatches[0].left, r.XPos(2.2 - 0.8));
    EXPECT_EQ(swatches[0].top, text->y);
    // With pedal false the pedal entry's text must not be drawn.
    EXPECT_EQ(surface.canvas.findText(surface.state->Text(txtCurvePedalForce)), nullptr);
}

TEST(CurveReportHeading, TitleAndPictureBySelection) {
    struct Case {
        int selection;
        QString title;
        const char *picture;
    };
    auto state = MakeChartState();
    const AppState &s = *state;
    const QString service = s.Text(txtServiceBrake) + " ";
    // Selections 1, 3 and 4 put the service-brake text before the axle names, while the
    // parking-brake title stands alone.
    const Case cases[] = {
        {1, service + s.Text(txtBrkFrontAxle) + " " + s.Text(txtBrkRearAxle), "AusdruckVA_HA.bmp"},
        {2, s.Text(txtBrkParkingBrake), "Feststellbremse.bmp"},
        {3, service + s.Text(txtBrkFrontAxle), "Ausdruck_VA.bmp"},
        {4, service + s.Text(txtBrkRearAxle), "Ausdruck_HA.bmp"},
    };
    for (const Case &c : cases) {
        ChartSurface surface;
        ReportRenderer &r = *surface.renderer;
        r.Curves = CurveSelection(c.selection);
        const int top = r.LineY;
        CurveReportHeading(surface.draw());
        const RecordedText *title = surface.text(c.title);
        ASSERT_NE(title, nullptr) << c.selection;
        // The title stands 1.3 cm below the heading's start at 7 cm across; the selection's
        // picture is centred at 5.5 cm, a second picture appears in every case, and LineY advances
        // 2.8 cm.
        EXPECT_EQ(title->y, top + r.YSpan(1.3));
        EXPECT_EQ(title->x, r.XPos(7));
        const RecordedImage *picture = surface.canvas.findImage(QString::fromLatin1(c.picture));
        ASSERT_NE(picture, nullptr) << c.picture;
        EXPECT_EQ(picture->x + picture->width / 2, r.XPos(5.5));
        EXPECT_NE(surface.canvas.findImage(QStringLiteral("Kurven_bremse.bmp")), nullptr);
        EXPECT_EQ(r.LineY, top + r.YSpan(2.8));
    }
}

TEST(BarLegend, BandRowsOfEachVariant) {
    // Both bounds are right-aligned in three places and joined by " -": 0 and 20 become "  0" and
    // " 20", while 100 fills its three places and leaves no gap after the dash.
    EXPECT_EQ(BandRangeText(0, 20), QStringLiteral("  0 - 20"));
    EXPECT_EQ(BandRangeText(21, 24), QStringLiteral(" 21 - 24"));
    EXPECT_EQ(BandRangeText(25, 100), QStringLiteral(" 25 -100"));

    struct Case {
        CountryVariant variant;
        std::vector<QString> present;
        std::vector<QString> absent;
        int rangeRows; // swatches with a range text
    };
    auto rus = MakeChartState(CountryVariant::RUS);
    // The EU legend shows the axle bands 0-20, 21-24 and 25-100 and the parking bands 0-40, 41-49
    // and 50-100, without the RUS txtParkDecelAbove text; the RUS legend shows two axle bands and
    // its own texts, and no inverted " 21 - 20".
    const Case cases[] = {
        {CountryVariant::EU,
         {"  0 - 20", " 21 - 24", " 25 -100", "  0 - 40", " 41 - 49", " 50 -100"},
         {rus->Text(txtParkDecelAbove)},
         9},
        {CountryVariant::RUS,
         {"  0 - 20", " 21 -100", rus->Text(txtParkDecelAbove), rus->Text(txtParkDecelBelow),
          rus->Text(txtNoWeight)},
         {" 21 - 20"},
         4},
    };
    for (const Case &c : cases) {
        ChartSurface surface(c.variant);
        ReportRenderer &r = *surface.renderer;
        const int top = r.LineY;
        BarLegend(surface.draw());
        const auto texts = TextsOf(surface.canvas);
        for (const QString &text : c.present)
            EXPECT_TRUE(Contains(texts, text)) << text.toStdString();
        for (const QString &text : c.absent)
            EXPECT_FALSE(Contains(texts, text)) << text.toStdString();
        int ranges = 0;
        for (const QString &text : texts)
            ranges += text.contains(QLatin1Char('-')) && text.startsWith(QLatin1Char(' '));
        EXPECT_EQ(ranges, c.rangeRows) << CountryVariantName(c.variant);
        // The legend takes 8.0 cm and then 2.2 cm, and ResultsBottom is set to the new LineY.
        EXPECT_EQ(r.LineY, top + r.YSpan(8.0) + r.YSpan(2.2));
        EXPECT_EQ(r.ResultsBottom, r.LineY);
    }
    // Both axle columns read the same bands; the red row of the RUS axles stands at 1.0 cm.
    ChartSurface surface(CountryVariant::RUS);
    // top lies 8.0 cm below the starting LineY, the point the row offsets are measured from.
    const int top = surface.renderer->LineY + surface.renderer->YSpan(8.0);
    BarLegend(surface.draw());
    const auto red = surface.canvas.findTexts(QStringLiteral(" 21 -100"));
    // The RUS red row " 21 -100" is drawn once per axle column, the first 1.0 cm below that point
    // and the second at 8 cm across.
    ASSERT_EQ(red.size(), 2u);
    EXPECT_EQ(red[0]->y, top + surface.renderer->YSpan(1.0));
    EXPECT_EQ(red[1]->x, surface.renderer->XPos(8));
}

TEST(BrakeBarsBlock, BandsOfTheFrontAxleAtAndAboveTheOkLimit) {
    struct Case {
        int frontDiff;
        TColor bars;
        LangRow text;
        TColor textColour;
    };
    // At the EU axle limits a difference of 20 is green, 21 is yellow with black text and 25 is
    // red.
    const Case cases[] = {
        {20, Colours::Green, txtDiffFrontOk, Colours::Green},
        {21, Colours::Yellow, txtDiffFrontAtLimit, Colours::Black},
        {25, Colours::Red, txtDiffFrontNotOk, Colours::Red},
    };
    for (const Case &c : cases) {
        ChartSurface surface;
        ReportRenderer &r = *surface.renderer;
        FillThreeBrakes(*surface.state, c.frontDiff);
        const int top = r.LineY;
        BrakeBarsBlock(surface.draw());
        // S = 1.1 x 3100; the front-left bar is MaxLeft / S x 2.75 cm high on the 3.2 cm line.
        const auto bars = surface.rectsFilled(c.bars);
        // At least two bars share the verdict colour, and the first is the front-left bar between
        // 2 and 3 cm.
        ASSERT_GE(bars.size(), 2u) << c.frontDiff;
        EXPECT_EQ(bars[0].left, r.XPos(2));
        EXPECT_EQ(bars[0].right, r.XPos(3));
        EXPECT_EQ(bars[0].bottom, top + r.YSpan(3.2));
        EXPECT_EQ(bars[0].top, top + r.YSpan(3.2 - 3100 / (1.1 * 3100) * 2.75));
        const RecordedText *text = surface.text(surface.state->Text(c.text));
        ASSERT_NE(text, nullptr) << c.frontDiff;
        // The verdict text takes the band's text colour, is never bold and stands at 16 cm across
        // and 2.3 cm down; in every case the block advances LineY by 3.4 cm.
        EXPECT_EQ(text->font.colour, c.textColour);
        EXPECT_FALSE(text->font.bold);
        EXPECT_EQ(text->x, r.XPos(16));
        EXPECT_EQ(text->y, top + r.YSpan(2.3));
        EXPECT_EQ(r.LineY, top + r.YSpan(3.4));
    }
}

TEST(BrakeBarsBlock, MotorcycleNothingAndZeroMaximaOnlyTheIcon) {
    {
        ChartSurface surface;
        FillThreeBrakes(*surface.state, 3);
        // A motorcycle draws nothing and leaves LineY where it was, even with full brake data.
        surface.state->decoded.IsMotorcycle = true;
        const int top = surface.renderer->LineY;
        BrakeBarsBlock(surface.draw());
        EXPECT_TRUE(surface.canvas.empty());
        EXPECT_EQ(surface.renderer->LineY, top);
    }
    {
        ChartSurface surface;
        // With every last point zero only the bar picture is drawn, with no texts and no
        // rectangles, yet the block still takes its 3.4 cm.
        SetLastPoint(*surface.state, Brake::Front, 0, 0, 0);
        SetLastPoint(*surface.state, Brake::Rear, 0, 0, 0);
        const int top = surface.renderer->LineY;
        BrakeBarsBlock(surface.draw());
        EXPECT_NE(surface.canvas.findImage(QStringLiteral("Balken.bmp")), nullptr);
        EXPECT_TRUE(surface.canvas.texts().empty());
        for (const RecordedRect &rect : surface.canvas.rects())
            ADD_FAILURE() << "a bar at " << rect.left;
        EXPECT_EQ(surface.renderer->LineY, top + surface.renderer->YSpan(3.4));
    }
}

TEST(BrakeBarsBlock, TheParkingBrakeHasNoTextInThePolishAndRussianVariants) {
    for (CountryVariant variant : {CountryVariant::EU, CountryVariant::PL, CountryVariant::RUS}) {
        ChartSurface surface(variant);
        FillThreeBrakes(*surface.state, 3);
        BrakeBarsBlock(surface.draw());
        const bool parkingText = surface.text(surface.state->Text(txtDiffParkingOk)) != nullptr;
        // Only the EU variant writes the parking-brake verdict text; PL and RUS leave it out while
        // the rear verdict text stays.
        EXPECT_EQ(parkingText, variant == CountryVariant::EU) << CountryVariantName(variant);
        EXPECT_NE(surface.text(surface.state->Text(txtDiffRearOk)), nullptr);
    }
}

TEST(MiniCurveChart, ScaleForAnElevenThousandNewtonMaximumAndOwnFactorPerChannel) {
    ChartSurface surface;
    AppState &state = *surface.state;
    ReportRenderer &r = *surface.renderer;
    SetSectionMaxima(state, BrakeSection::Front, 11000, 0, 10000);
    SetSectionMaxima(state, BrakeSection::Rear, 6000, 0, 4000);
    SetLastPoint(state, Brake::Front, 11000, 9, 10000);
    SetLastPoint(state, Brake::Rear, 6000, 33, 4000);
    FillPlateauCurve(state, CurveChannel::RearLeft, 150);
    FillPlateauCurve(state, CurveChannel::RearRight, 80);
    // 12100 is 1.1 x 11000, the front maximum.
    const double s = EvaluateState(state).BrakeGraphicsScale;
    EXPECT_DOUBLE_EQ(s, 12100);

    const int top = r.LineY;
    const ChartFrame frame = MiniCurveChart(surface.draw(), Brake::Rear, s, 6.75);
    EXPECT_EQ(frame.FullScale, 12000) << "1.1 x 1.1 x 11000 = 13310 lies beyond the last step";
    EXPECT_DOUBLE_EQ(frame.ZeroY, top + r.YSpan(2.8));
    EXPECT_DOUBLE_EQ(frame.OriginX, r.XPos(6.75));
    // Rear right: MaxRight of entry 1 over CurveMax of channel 9, in CurveColour1.
    int highest = INT_MAX;
    for (const RecordedLine &line : surface.linesIn(CurveColour1, 6))
        highest = std::min({highest, line.y1, line.y2});
    EXPECT_EQ(highest, RoundToInt(4000 * frame.ForceScale + frame.ZeroY));
    highest = INT_MAX;
    for (const RecordedLine &line : surface.linesIn(CurveColour2, 6))
        highest = std::min({highest, line.y1, line.y2});
    EXPECT_EQ(highest, RoundToInt(6000 * frame.ForceScale + frame.ZeroY));
    // "3se" of the last time label ends at the frame's right edge.
    const RecordedText *end = surface.text(QStringLiteral("3sec."));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->x + surface.canvas.textWidth(QStringLiteral("3se")), r.XPos(6.75 + 3.5));
}

TEST(BrakeCurvesBlock, ChartsForThePresentBrakesAndTheKey) {
    ChartSurface surface;
    ReportRenderer &r = *surface.renderer;
    FillThreeBrakes(*surface.state, 3);
    // With the rear brake marked absent, exactly two "3sec." time labels are expected.
    surface.state->decoded.RearBrakePresent = false;
    const int top = r.LineY;
    BrakeCurvesBlock(surface.draw());
    EXPECT_NE(surface.canvas.findImage(QStringLiteral("Kurven.bmp")), nullptr);
    EXPECT_EQ(surface.canvas.findTexts(QStringLiteral("3sec.")).size(), 2u);
    const RecordedText *key = surface.text(surface.state->Text(txtBarRearRight));
    ASSERT_NE(key, nullptr);
    // The rear-right key text starts 5 pixels right of 16.25 cm and 3.0 cm down.
    EXPECT_EQ(key->x, r.XPos(16.25) + 5);
    EXPECT_EQ(key->y, top + r.YSpan(3.0));
    EXPECT_EQ(r.LineY, top + r.YSpan(3.4));
}

TEST(BrakeBarsBlock, EachBrakeNamesItsOwnBandInItsOwnText) {
    // EU limits: axles 20 / 24, parking brake 40 / 49.
    struct Case {
        Brake brake;
        int diff;
        TColor bars;
        LangRow text;
        TColor textColour;
    };
    // Boundaries: 24 is still yellow for the front axle; the rear axle is green at 20, yellow at
    // 22 and red at 25; the parking brake is green at 40, yellow at 49 and red at 50.
    const Case cases[] = {
        {Brake::Front, 24, Colours::Yellow, txtDiffFrontAtLimit, Colours::Black},
        {Brake::Rear, 20, Colours::Green, txtDiffRearOk, Colours::Green},
        {Brake::Rear, 22, Colours::Yellow, txtDiffRearAtLimit, Colours::Black},
        {Brake::Rear, 25, Colours::Red, txtDiffRearNotOk, Colours::Red},
        {Brake::Parking, 40, Colours::Green, txtDiffParkingOk, Colours::Green},
        {Brake::Parking, 49, Colours::Yellow, txtDiffParkingAtLimit, Colours::Black},
        {Brake::Parking, 50, Colours::Red, txtDiffParkingNotOk, Colours::Red},
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh EU state, sets only the tested brake's last point and asks
        // BarGroupVerdictOf directly, with no drawing.
        auto state = MakeChartState();
        SetLastPoint(*state, c.brake, 1000, c.diff, 900);
        const BarGroupVerdict verdict = BarGroupVerdictOf(*state, EvaluateState(*state), c.brake);
        EXPECT_EQ(verdict.colour, c.bars) << int(c.brake) << " " << c.diff;
        EXPECT_EQ(verdict.textRow, c.text) << int(c.brake) << " " << c.diff;
        EXPECT_EQ(verdict.textColour, c.textColour) << int(c.brake) << " " << c.diff;
        EXPECT_TRUE(verdict.withText);
    }
}
