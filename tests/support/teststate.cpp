/*
 * Builds application states for tests through MakeReadyState with file reading switched off. The
 * country variant is chosen indirectly: a third-language name is written into the language table,
 * and the state derives its variant from it. RealisticTestState also decodes the fixture print and
 * curve data into a fresh state, as a load does.
 */
#include "teststate.h"

#include "decode/decodingsequence.h"
#include "decode/sectiondecoders.h"
#include "testsupport.h"

void UseVariant(AppState &state, CountryVariant variant) {
    // PL and RUS get their own names; any other variant gets the French one.
    const char *third = variant == CountryVariant::PL    ? "polnisch"
                        : variant == CountryVariant::RUS ? "russisch"
                                                         : "französisch";
    state.languageTable.setText(txtLangThird, 1, QString::fromUtf8(third));
    state.deriveCountryVariant();
}

std::unique_ptr<AppState> MakeTestState(CountryVariant variant, int languageIndex) {
    StartUp startUp;
    startUp.ReadFiles = false;
    startUp.ProgramFolder = BinDir() + QLatin1Char('/');
    startUp.LanguageIndex = languageIndex;
    auto state = MakeReadyState(startUp);
    UseVariant(*state, variant);
    return state;
}

std::unique_ptr<AppState> RealisticTestState() {
    auto state = MakeTestState();
    // The decoded test and the numeric tables are reset before decoding, so that the fixture's
    // data lands in a blank test.
    ResetDecodedTest(*state, *state);
    ClearNumericTables(*state);
    const QString fixtures = SourceDir() + QStringLiteral("/tests/fixtures/");
    RunDecodingSequence(
        *state, *state, LineText::FromBlob(ReadFileBytes(fixtures + "realistic-printdata.txt")),
        LineText::FromBlob(ReadFileBytes(fixtures + "realistic-curvedata.txt")), DecodingRun::Load);
    state->TestSelected = true;
    return state;
}
