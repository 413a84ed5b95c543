#pragma once

#include <cstdint>

// The 95 % Wilson score interval of a failure rate, in single precision as the reports print it.
namespace SimStats {

// 1.959964 in single precision.
inline constexpr float Z95 = 1.959964f;
// Z95 squared, in single precision.
inline constexpr float Z95Squared = 3.841459f;

// The interval about p for n samples, clamped to [0, 1]. Throws an argument-out-of-range error for
// n <= 0 ("n") or p outside [0, 1] ("p").
void Wilson95Interval(float p, std::int32_t n, float& lower, float& upper);

// (upper - lower) / 2 of the clamped interval.
float Wilson95HalfWidth(float p, std::int32_t n);

} // namespace SimStats
