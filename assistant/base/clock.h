// Time as the receiving core reads it: the date and time that stored tests and the housekeeping
// take, and a steady count of milliseconds for intervals (retries, reopening a port). Both can be
// replaced, so that tests run hours of a station's life without waiting.
#pragma once

#include <QDateTime>
#include <functional>

// Milliseconds since some fixed moment; never goes back, whatever the wall clock does.
using MonotonicClock = std::function<qint64()>;
// The process's steady clock.
qint64 SteadyMs();

struct StationClock {
    std::function<QDateTime()> now = &QDateTime::currentDateTime;
    MonotonicClock steadyMs = &SteadyMs;
};
