// What test capture gathers between two stored tests.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

struct CaptureState {
    QStringList PrintData; // lines of the lane's printout and section markers
    QStringList CurveData; // 33 lines per captured curve channel
    int32_t PrintLineCount = 0;
    QString OrderNumber;
    bool VehicleBlockSeen = false;
    int32_t VehicleBlockStart = 0;
    std::array<QString, 10> VehicleBlockLines; // entry d (1..10) lives at index d - 1
    // The size of each text as it will be stored (every line with its CR LF), kept as lines are
    // appended so that the cap on a test's size costs nothing to check.
    int64_t PrintDataBytes = 0;
    int64_t CurveDataBytes = 0;
};
