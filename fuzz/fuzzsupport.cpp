/*
 * Builds the Qt environment and the decoded application state that the fuzz targets work on.
 * SplitDecodeInput cuts the raw bytes into an options byte, a print-data text and a curve-data
 * text, and JoinDecodeInput writes the same layout back. DecodeOptions unpacks the options byte,
 * and DecodedState copies a cached prototype state for its variant and language, applies the
 * settings, runs the decoding over both texts and fills the header fields from the first
 * print-data lines. StartFuzzApplication is called first, from the targets' initialization, so the
 * Qt application exists before any state is built.
 */
#include "fuzzsupport.h"

#include "app/readystate.h"
#include "base/error.h"
#include "decode/decodingsequence.h"
#include "decode/sectiondecoders.h"

#include <QGuiApplication>
#include <array>
#include <cstdlib>

void StartFuzzApplication(int *argc, char ***argv) {
    // Qt reads the platform choice when the application is constructed, so it is set first;
    // offscreen lets the application start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's warnings (a bad font size, a painter on an empty image) are not faults; keep the
    // fuzzer's output readable.
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    // The static is built on the first call only and never deleted. Qt requires argc and argv to
    // stay valid while the application lives, which the fuzzer's own arguments do.
    static QGuiApplication *app = new QGuiApplication(*argc, *argv);
    (void)app;
}

QString FuzzProgramFolder() {
    // applicationDirPath has no trailing separator, so one is added.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QByteArray FuzzInput::rest() {
    const size_t from = m_pos;
    // Marks everything as read, so a later takeByte gives 0 and atEnd is true.
    m_pos = m_size;
    return QByteArray(reinterpret_cast<const char *>(m_data + from), int(m_size - from));
}

const QByteArray DecodeInputSeparator = QByteArrayLiteral("\n==CURVES==\n");

DecodeInput SplitDecodeInput(const uint8_t *data, size_t size) {
    FuzzInput in(data, size);
    DecodeInput input;
    // On empty input takeByte gives 0 and both texts stay empty. For the bytes after the options
    // byte "AB\n==CURVES==\nXY", printData is "AB" and curveData "XY"; only the first separator
    // splits, and later ones stay inside curveData.
    input.options = in.takeByte();
    const QByteArray texts = in.rest();
    const int split = texts.indexOf(DecodeInputSeparator);
    if (split < 0) {
        input.printData = texts;
    } else {
        input.printData = texts.left(split);
        input.curveData = texts.mid(split + DecodeInputSeparator.size());
    }
    return input;
}

QByteArray JoinDecodeInput(const DecodeInput &input) {
    // The separator is written even when curveData is empty, so the result splits back into the
    // same three parts.
    return QByteArray(1, char(input.options)) + input.printData + DecodeInputSeparator +
           input.curveData;
}

DecodeOptions::DecodeOptions(uint8_t byte) {
    // Variant code 3 also maps to EU, so EU has two codes out of four.
    const CountryVariant variants[] = {CountryVariant::PL, CountryVariant::RUS, CountryVariant::EU,
                                       CountryVariant::EU};
    variant = variants[byte & 3];
    // std::max folds language code 0 into 1. Example byte 0xB6: bits 0-1 give 2 (EU), bits 2-3
    // give 1, bit 4 gives period 2, bit 5 gives 4 plates, bit 6 is clear and bit 7 sets preview.
    languageIndex = std::max(1, (byte >> 2) & 3);
    registrationPeriod = (byte >> 4 & 1) + 1;
    plateCount = byte & 0x20 ? 4 : 2;
    testSelected = byte & 0x40;
    preview = byte & 0x80;
}

namespace {

// One ready state per variant and language, made once: a ready state reads the language table
// and the limits, which costs more than a whole decoding.
const AppState &Prototype(CountryVariant variant, int languageIndex) {
    static std::array<std::unique_ptr<AppState>, 9> prototypes;
    // languageIndex is 1 to 3, so each variant remainder takes a block of three slots in the nine.
    const int slot = int(variant) % 3 * 3 + languageIndex - 1;
    std::unique_ptr<AppState> &state = prototypes[slot];
    if (!state) {
        StartUp startUp;
        startUp.ReadFiles = false;
        startUp.ProgramFolder = FuzzProgramFolder();
        startUp.LanguageIndex = languageIndex;
        // ReadFiles is false, so the ready state is made without reading the station's files; the
        // variant reaches it only through the third-language text set before deriveCountryVariant.
        state = MakeReadyState(startUp);
        const char *third = variant == CountryVariant::PL    ? "polnisch"
                            : variant == CountryVariant::RUS ? "russisch"
                                                             : "französisch";
        state->languageTable.setText(txtLangThird, 1, QString::fromUtf8(third));
        state->deriveCountryVariant();
    }
    return *state;
}

} // namespace

std::unique_ptr<AppState> DecodedState(const DecodeInput &input) {
    const DecodeOptions options(input.options);
    // Each input works on its own copy; the cached prototype is left unchanged.
    auto state = std::make_unique<AppState>(Prototype(options.variant, options.languageIndex));
    state->settings.RegistrationPeriod = options.registrationPeriod;
    state->settings.PlateCount = options.plateCount;

    const LineText printData = LineText::FromBlob(input.printData);
    const LineText curveData = LineText::FromBlob(input.curveData);
    ResetDecodedTest(*state, *state);
    ClearNumericTables(*state);
    try {
        RunDecodingSequence(*state, *state, printData, curveData, DecodingRun::Load);
    } catch (const KovaError &) {
        // A number that cannot be read ends the decoding; what was decoded before stays.
    }

    DecodedTest &d = state->decoded;
    QString *header[] = {&d.HeaderOrder,         &d.HeaderTime,         &d.HeaderDate,
                         &d.HeaderCustomerTitle, &d.HeaderVehicleTitle, &d.HeaderSpare,
                         &d.HeaderName,          &d.HeaderStreet,       &d.HeaderTown,
                         &d.HeaderPhone,         &d.HeaderPlate,        &d.HeaderMake,
                         &d.HeaderModel,         &d.HeaderChassis,      &d.HeaderMileage,
                         &d.HeaderInspection,    &d.HeaderEmission,     &d.HeaderService};
    // Up to 18 raw print-data lines, read as Latin-1 so any byte maps to a character, each cut to
    // 50 characters; with print data "A\nB" HeaderOrder is "A", HeaderTime "B", and fields past
    // the last line keep what decoding left.
    const QList<QByteArray> lines = input.printData.split('\n');
    for (int i = 0; i < int(std::size(header)) && i < lines.size(); ++i)
        *header[i] = QString::fromLatin1(lines[i]).left(50);
    state->TestSelected = options.testSelected;
    return state;
}
