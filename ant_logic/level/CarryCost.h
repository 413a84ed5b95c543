#pragma once

#include "ant_logic/level/AntLevelConfig.h"

#include <cstdint>
#include <map>

// What ants must carry away per colour, for the designer's tools that size boxes.
namespace CarryCost {

// Colour id -> the sum of every source's contributions of that colour (64-bit, so no file can overflow
// it); colours without contributions have no key. The record is not validated first.
std::map<int, std::int64_t> ByColor(const AntLevelConfig& cfg);

} // namespace CarryCost
