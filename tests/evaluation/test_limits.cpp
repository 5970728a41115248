// Limit selection across the three country variants, the difference bands, the class lists and
// the clamping of selections that name no table entry.
#include "evaluation/limits.h"
#include "evaluation/verdicts.h"
#include "settings/limitstables.h"
#include "variantstate.h"

#include <gtest/gtest.h>

// Each case builds a state for one variant, language, vehicle type and registration period, then
// checks every limit of the chosen entry. The expected names show the language picking the column:
// in the PL rows, 1 gives the German name, 2 the English one and 3 the Polish one.
TEST(SelectLimits, TakesTheEntryOfVariantTypeAndPeriod) {
    struct Case {
        CountryVariant variant;
        int language, vehicleType, period;
        const char *className;
        // EU and PL decelerations are per cent, RUS ones are fractions of g. The pedal force is an
        // upper bound in newtons.
        double decelMin, parkDecelMin, pedalForceMax;
        // Each pair holds the top of the OK band and the top of the at-limit band, first for the
        // service brakes and then for the parking brake. For example, EU 20/24 makes 20 OK, 21 to
        // 24 at limit and 25 not OK.
        int diffOk, diffLimit, parkOk, parkLimit;
    };
    const Case cases[] = {
        // EU: one entry per language, the vehicle does not matter; the pedal limit is fixed.
        {CountryVariant::EU, 1, 1, 1, "Alle Kfz", 50, 16, 1000, 20, 24, 40, 49},
        {CountryVariant::EU, 3, 4, 2, "Alle Kfz", 50, 16, 1000, 20, 24, 40, 49},
        // PL: the van needs 45 % from period 1, 40 % before 1 July 1999.
        {CountryVariant::PL, 1, 2, 1, "Transporter", 45, 16, 700, 20, 31, 20, 31},
        {CountryVariant::PL, 3, 2, 2, "Sam.cięż.", 40, 16, 700, 20, 31, 20, 31},
        {CountryVariant::PL, 3, 1, 1, "Sam. osob.", 50, 16, 500, 20, 31, 20, 31},
        {CountryVariant::PL, 3, 1, 2, "Sam.osob.", 50, 16, 500, 20, 31, 20, 31},
        {CountryVariant::PL, 2, 3, 2, "Bus", 45, 16, 700, 20, 31, 20, 31},
        {CountryVariant::PL, 2, 4, 1, "Motorbike", 45, 33, 400, 99, 0, 33, 31},
        {CountryVariant::PL, 1, 4, 2, "Motorrad", 45, 33, 400, 99, 31, 33, 31},
        {CountryVariant::PL, 3, 5, 1, "Ciągnik", 27, 16, 700, 20, 31, 20, 31},
        // RUS: fractions of g, one difference bound, the parking brake never leaves OK.
        {CountryVariant::RUS, 1, 1, 1, "M1", 0.59, 0.16, 490, 20, 20, 100, 100},
        {CountryVariant::RUS, 2, 3, 2, "N1", 0.51, 0.16, 686, 25, 25, 100, 100},
        {CountryVariant::RUS, 3, 4, 1, "N2", 0.51, 0.16, 686, 25, 25, 100, 100},
    };
    for (const Case &c : cases) {
        // The second argument is the vehicle type, as the motorcycle test below passes it. The
        // next line overwrites it, so only the variant and language come from here.
        auto state = VariantState(c.variant, 1, c.language);
        state->settings.VehicleType = c.vehicleType;
        state->settings.RegistrationPeriod = c.period;
        const LimitSet set = SelectLimits(*state, *state);
        // The cases share one loop, so the class name tags each failure with its row.
        SCOPED_TRACE(c.className);
        EXPECT_EQ(set.ClassName, QString::fromUtf8(c.className));
        EXPECT_DOUBLE_EQ(set.DecelMin, c.decelMin);
        EXPECT_DOUBLE_EQ(set.ParkDecelMin, c.parkDecelMin);
        EXPECT_DOUBLE_EQ(set.PedalForceMax, c.pedalForceMax);
        EXPECT_EQ(set.DiffOkMax, c.diffOk);
        EXPECT_EQ(set.DiffLimitMax, c.diffLimit);
        EXPECT_EQ(set.ParkDiffOkMax, c.parkOk);
        EXPECT_EQ(set.ParkDiffLimitMax, c.parkLimit);
        EXPECT_FALSE(set.SelectionClamped);
        // The name lookup must agree with the selection, so the class shown is the class whose
        // limits were applied.
        EXPECT_EQ(SelectedClassName(*state, *state), set.ClassName);
    }
}

// Type 6 is the trailer, the sixth entry of the Polish class list. With the Polish factor of 10.0,
// 1500 kg weighs 15000 N, and a tenth of that is 1500 N.
TEST(SelectLimits, ThePolishTrailerTakesATenthOfItsWeightForceAsPedalLimit) {
    auto state = VariantState(CountryVariant::PL);
    state->settings.VehicleType = 6;
    // The rule is the same in both periods.
    for (int period : {1, 2}) {
        state->settings.RegistrationPeriod = period;
        state->decoded.TotalWeight = 1500;
        EXPECT_DOUBLE_EQ(SelectLimits(*state, *state).PedalForceMax, 1500.0);
        // Selected afresh at every use: a new weight applies at once.
        state->decoded.TotalWeight = 820;
        EXPECT_DOUBLE_EQ(SelectLimits(*state, *state).PedalForceMax, 820.0);
        // A zero weight gives a zero pedal limit rather than a clamp or an error.
        state->decoded.TotalWeight = 0;
        EXPECT_DOUBLE_EQ(SelectLimits(*state, *state).PedalForceMax, 0.0);
    }
}

TEST(SelectLimits, ClampsASelectionOutsideTheTableToTheNearestEntry) {
    struct Case {
        CountryVariant variant;
        int vehicleType, period;
        const char *className; // German column
        double decelMin;
        bool clamped;
    };
    // An out-of-range type or period snaps to the nearest row and sets the flag. For example, PL
    // type 0 or -3 becomes type 1 (PKW), and period 3 becomes period 2 (40 %).
    const Case cases[] = {
        {CountryVariant::PL, 0, 1, "PKW", 50, true},
        {CountryVariant::PL, -3, 2, "PKW", 50, true},
        {CountryVariant::PL, 2, 0, "Transporter", 45, true},
        {CountryVariant::PL, 2, 3, "Transporter", 40, true},
        {CountryVariant::PL, 7, 1, "Anhaenger", 40, true},
        {CountryVariant::PL, 6, 2, "Anhaenger", 40, false},
        // The decoded test can set a tractor or trailer also in the Russian variant.
        {CountryVariant::RUS, 5, 1, "N2", 0.51, true},
        {CountryVariant::RUS, 6, 1, "N2", 0.51, true},
        {CountryVariant::RUS, 0, 1, "M1", 0.59, true},
        {CountryVariant::RUS, 4, 9, "N2", 0.51, false},
        {CountryVariant::EU, 99, -1, "Alle Kfz", 50, false},
    };
    // RUS has four classes, so types 5 and 6 clamp to N2 while period 9 is not flagged. EU has one
    // entry, so neither 99 nor -1 is flagged.
    for (const Case &c : cases) {
        // This overload takes the variant, language, vehicle type and period directly. The last
        // two numbers are the same in every case.
        const LimitSet set = SelectLimits(c.variant, 1, c.vehicleType, c.period, 1000, 9.81);
        SCOPED_TRACE(testing::Message() << c.className << " " << c.vehicleType << "/" << c.period);
        EXPECT_EQ(set.ClassName, QString::fromUtf8(c.className));
        EXPECT_DOUBLE_EQ(set.DecelMin, c.decelMin);
        EXPECT_EQ(set.SelectionClamped, c.clamped);
    }
    // Languages outside 1..3 read the nearest column.
    EXPECT_EQ(SelectLimits(CountryVariant::PL, 0, 1, 1, 0, 10).ClassName, "PKW");
    // Language 5 reads column 3, the Polish period-1 name. Language 0 reads column 1. The flag is
    // not checked for languages.
    EXPECT_EQ(SelectLimits(CountryVariant::PL, 5, 1, 1, 0, 10).ClassName, "Sam. osob.");
    EXPECT_EQ(SelectLimits(CountryVariant::EU, 9, 1, 1, 0, 10).ClassName, "Alle Kfz");
}

// The position in the list plus one is the vehicle type, so Car is 1 and Trailer is 6. EU has one
// fixed entry and lists nothing.
TEST(ClassNameList, ListsTheVariantsEntriesInTableOrder) {
    struct Case {
        CountryVariant variant;
        int period, language;
        QStringList names;
    };
    const Case cases[] = {
        {CountryVariant::PL,
         1,
         2,
         {"Car", "Transporter", "Bus", "Motorbike", "Tractor", "Trailer"}},
        {CountryVariant::PL,
         1,
         1,
         {"PKW", "Transporter", "Bus", "Motorrad", "Traktor", "Anhaenger"}},
        {CountryVariant::PL,
         2,
         3,
         {"Sam.osob.", "Sam.cięż.", "Autobus", "Motocykl", "Ciągnik", "Przyczepa"}},
        {CountryVariant::PL,
         1,
         3,
         {"Sam. osob.", "Sam.cięż.", "Autobus", "Motocykl", "Ciągnik", "Przyczepa"}},
        {CountryVariant::RUS, 1, 2, {"M1", "M2", "N1", "N2"}},
        {CountryVariant::EU, 1, 1, {}},
    };
    // QStringList equality checks order as well as contents.
    for (const Case &c : cases)
        EXPECT_EQ(ClassNameList(c.variant, c.period, c.language), c.names);
}

// Limits come from the real selection, and BandLimitsOf picks the pair for the brake, so each case
// checks the table and the banding together.
TEST(DifferenceBand, SortsDifferencesIntoTheBandsOfEachVariant) {
    struct Case {
        CountryVariant variant;
        int vehicleType, period;
        Brake brake;
        std::vector<std::pair<int, DiffBand>> bands;
    };
    using B = DiffBand;
    // Where the OK bound is at or above the at-limit bound, the cases show OK up to the smaller
    // bound and no at-limit band. PL motorcycle 99/0 allows only 0 %, and 99/31 or parking 33/31
    // allows up to 31 %.
    const Case cases[] = {
        {CountryVariant::EU,
         1,
         1,
         Brake::Front,
         {{0, B::OK}, {20, B::OK}, {21, B::AtLimit}, {24, B::AtLimit}, {25, B::NotOk}}},
        {CountryVariant::EU,
         1,
         1,
         Brake::Parking,
         {{40, B::OK}, {41, B::AtLimit}, {49, B::AtLimit}, {50, B::NotOk}, {100, B::NotOk}}},
        // The motorcycle of period 1: 0 % is OK, 1 % already not OK.
        {CountryVariant::PL, 4, 1, Brake::Rear, {{0, B::OK}, {1, B::NotOk}, {99, B::NotOk}}},
        // Period 2: OK up to 31 %, then not OK, with no at-limit band.
        {CountryVariant::PL, 4, 2, Brake::Front, {{31, B::OK}, {32, B::NotOk}, {99, B::NotOk}}},
        {CountryVariant::PL, 4, 2, Brake::Parking, {{31, B::OK}, {32, B::NotOk}, {33, B::NotOk}}},
        {CountryVariant::PL, 1, 1, Brake::Front, {{20, B::OK}, {31, B::AtLimit}, {32, B::NotOk}}},
        {CountryVariant::RUS, 3, 1, Brake::Front, {{25, B::OK}, {26, B::NotOk}}},
        {CountryVariant::RUS, 1, 1, Brake::Rear, {{20, B::OK}, {21, B::NotOk}}},
        {CountryVariant::RUS, 1, 1, Brake::Parking, {{0, B::OK}, {99, B::OK}, {100, B::OK}}},
    };
    for (const Case &c : cases) {
        const LimitSet limits = SelectLimits(c.variant, 1, c.vehicleType, c.period, 1000, 9.81);
        const BandLimits bands = BandLimitsOf(limits, c.brake);
        // Each pair is a difference in per cent and the band it must fall into.
        for (const auto &[d, band] : c.bands)
            EXPECT_EQ(DifferenceBand(d, bands.OkMax, bands.LimitMax), band)
                << CountryVariantName(c.variant) << " type " << c.vehicleType << " period "
                << c.period << " brake " << int(c.brake) << " d " << d;
    }
}

// A difference of 20.5 is below 21, so it stays OK. 24.9 is below 25, so it stays at limit.
TEST(DifferenceBand, FractionsAboveAWholeLimitStayInItsBand) {
    // The bands are compared as d < limit + 1 on whole-number limits.
    EXPECT_EQ(DifferenceBand(20.5, 20, 24), DiffBand::OK);
    EXPECT_EQ(DifferenceBand(24.9, 20, 24), DiffBand::AtLimit);
    EXPECT_EQ(DifferenceBand(25.0, 20, 24), DiffBand::NotOk);
    // There is no lower bound, so a negative difference counts as OK.
    EXPECT_EQ(DifferenceBand(-5, 20, 24), DiffBand::OK);
}

// Which vehicle type is a motorcycle follows the variant's classes: 4 is the motorcycle of the
// lane's numbering (EU) and of the Polish table, but the Russian truck category N2.
TEST(MotorcycleType, FollowsTheClassesOfTheVariant) {
    struct Case {
        CountryVariant variant;
        int vehicleType;
        bool motorcycle;
    };
    const Case cases[] = {
        {CountryVariant::EU, 4, true},   {CountryVariant::EU, 1, false},
        {CountryVariant::EU, 6, false},  {CountryVariant::PL, 4, true},
        {CountryVariant::PL, 2, false},  {CountryVariant::PL, 5, false},
        {CountryVariant::RUS, 4, false}, {CountryVariant::RUS, 1, false},
        {CountryVariant::RUS, 3, false}, {CountryVariant::RUS, 6, false},
    };
    // VariantState stores the variant, and the check reads it back from the state rather than from
    // the case.
    for (const Case &c : cases) {
        auto state = VariantState(c.variant, c.vehicleType);
        SCOPED_TRACE(std::string(CountryVariantName(c.variant)) + " type " +
                     std::to_string(c.vehicleType));
        EXPECT_EQ(IsMotorcycleType(state->countryVariant, c.vehicleType), c.motorcycle);
        // The class the type selects says the same: the Polish motorcycle, the Russian N2.
        if (c.variant != CountryVariant::EU && c.vehicleType == 4) {
            EXPECT_EQ(SelectLimits(*state, *state).ClassName, c.variant == CountryVariant::PL
                                                                  ? QStringLiteral("Motorrad")
                                                                  : QStringLiteral("N2"));
        }
    }
}
