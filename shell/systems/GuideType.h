#pragma once
// The one-time guides the guide system knows.

#include <cstdint>

/// A guide kind.
enum class GuideType : std::int32_t {
    None = 0,
    LevelFirstMatch = 1001,
    LevelComboTip = 1002,
    PropMagnet = 1003,
    PropBroom = 1004,
    PropFan = 1005,
    PropFrozen = 1006,
    PropRocket = 1007,
    PropClock = 1008,
    PropFestoon = 1009,
    Decoration = 1010,
};
