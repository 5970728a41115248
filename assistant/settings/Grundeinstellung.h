// The basic settings record: eight 32-bit integers, in the order of the settings file.
#pragma once

#include <cstdint>

struct Settings {
    int32_t StartView = 0;          // 1..4, stored and restored only
    int32_t PrintMode = 0;          // 1 print at once, 2 on request
    int32_t DeletePeriod = 0;       // 1 daily, 2 weekly, 3 monthly
    int32_t ComPort = 0;            // 1..8
    int32_t Language = 0;           // stored copy of LanguageIndex, 1..3
    int32_t VehicleType = 0;        // 1..6, also set by each decoded test
    int32_t RegistrationPeriod = 0; // 1 from 01.07.1999, 2 up to 30.06.1999
    int32_t PlateCount = 0;         // 2 or 4 brake plates
};
