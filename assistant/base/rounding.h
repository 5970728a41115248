// Rounding as the lane and the reports use it: to the nearest integer, halves to the even
// neighbour.
#pragma once

#include <cmath>
#include <cstdint>

// std::nearbyint follows the current rounding mode, which is round-to-nearest-even unless
// someone changed it; std::remainder-based code would be slower and no clearer.
inline int64_t RoundHalfEven(double value) {
    return static_cast<int64_t>(std::nearbyint(value));
}

// Truncation towards zero ("Int" of the verdicts).
inline int64_t Truncate(double value) {
    return static_cast<int64_t>(std::trunc(value));
}
