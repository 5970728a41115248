// Small builders for the decoding tests: a fresh application state and printout lines in the
// lane's column layout.
#pragma once

#include "decode/linetext.h"
#include "teststate.h"

#include <QStringList>
#include <memory>

// A state as after start-up: German (or the given language), two plates, a car. polish builds
// a language table whose third language is Polish, which switches on the Polish rules.
inline std::unique_ptr<AppState> MakeState(bool polish = false, int languageIndex = 1) {
    auto state = MakeTestState(polish ? CountryVariant::PL : CountryVariant::EU, languageIndex);
    state->settings.PlateCount = 2;
    return state;
}

inline LineText Print(const QStringList &lines) {
    return LineText(lines);
}

// A brake data line with a pedal column: left 1-4, middle 5-7, pedal 8-11, right 12-16.
inline QString PedalBrakeLine(int left, int middle, int pedal, int right) {
    return QStringLiteral("%1%2%3%4").arg(left, 4).arg(middle, 3).arg(pedal, 4).arg(right, 5);
}

// A brake data line without a pedal column: left 1-5, middle 6-9, column 10 blank, right 11-16.
inline QString PlainBrakeLine(int left, int middle, int right) {
    return QStringLiteral("%1%2 %3").arg(left, 5).arg(middle, 4).arg(right, 6);
}

// The 33 lines of one curve block as the capture writes them ("$%2.2X", then "%2.2X " x 16).
template <class Sample> QStringList CurveBlock(int channel, Sample sample) {
    QStringList lines{QString::asprintf("$%2.2X", channel)};
    for (int r = 0; r < 32; ++r) {
        QString line;
        for (int j = 0; j < 16; ++j)
            line += QString::asprintf("%2.2X ", sample(16 * r + j) & 0xFF);
        lines.append(line);
    }
    return lines;
}
