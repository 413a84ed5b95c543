#pragma once
// One reward of a chest: item id and count.

#include <cstdint>

/// Item id and count.
struct ChestItemInfo {
    std::int32_t Id = 0;
    std::int32_t Num = 0;
};
