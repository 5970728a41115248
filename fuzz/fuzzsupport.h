// What the fuzz targets share: the Qt application they run in (offscreen), reading the fuzz
// input piece by piece, and the report context and decoded test built from an input.
#pragma once

#include "app/appstate.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

// Starts the offscreen Qt application once; the targets call it from LLVMFuzzerInitialize.
void StartFuzzApplication(int *argc, char ***argv);
// The folder of the fuzz programs, with a trailing separator: the report pictures lie beside it.
QString FuzzProgramFolder();

// Reads an input front to back; a read past the end gives zero bytes.
class FuzzInput {
public:
    FuzzInput(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    uint8_t takeByte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // Everything not yet read.
    QByteArray rest();
    bool atEnd() const { return m_pos >= m_size; }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// A test's two stored texts and the settings it is decoded in. The input is one options byte
// (see DecodeOptions), the print-data text, the separator DecodeInputSeparator and the curve-data
// text; without a separator everything after the options byte is print data.
struct DecodeInput {
    uint8_t options = 0;
    QByteArray printData;
    QByteArray curveData;
};
extern const QByteArray DecodeInputSeparator;
DecodeInput SplitDecodeInput(const uint8_t *data, size_t size);
QByteArray JoinDecodeInput(const DecodeInput &input);

// The options byte: bits 0-1 the country variant (3 = EU), bits 2-3 the language index (0 and 1
// German, 2 English, 3 the third language), bit 4 the registration period, bit 5 four brake
// plates, bit 6 the test selected (smoothed curves), bit 7 the preview.
struct DecodeOptions {
    explicit DecodeOptions(uint8_t byte);
    CountryVariant variant;
    int languageIndex;
    int registrationPeriod;
    int plateCount;
    bool testSelected;
    bool preview;
};

// A ready state for the options (no file read), the test decoded from the input as loading
// decodes it; a conversion error ends the decoding where the loader ends it. The header lines
// come from the print data's first lines, cut as loading cuts them.
std::unique_ptr<AppState> DecodedState(const DecodeInput &input);
