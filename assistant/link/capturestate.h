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
};
