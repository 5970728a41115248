/*
 * Reads the process's steady clock as whole milliseconds for measuring intervals.
 */
#include "base/clock.h"

#include <chrono>

qint64 SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
