#pragma once
// One level range and the extra seconds its levels get.

#include <cstdint>

/// start..end (both included) and the extra seconds.
struct GroupConfig {
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t value = 0;
};
