#pragma once
// Level adjustment records of the remote "LevelAdjust" entry (a developer feature nothing calls).

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One entry of "LevelAdjust" as the server sends it.
struct LevelAdjustConfig {
    std::int32_t Version = 0;
    std::int32_t Time = 0;
    std::string Goal;
    std::string Unit;
};

template <class A>
void JsonFields(A& a, LevelAdjustConfig& r)
{
    a("Version", r.Version)("Time", r.Time)("Goal", r.Goal)("Unit", r.Unit);
}

/// A style and its count.
struct LevelAdjustStyle {
    std::string Style;
    std::int32_t Count = 0;
};

/// One adjusted level.
struct LevelAdjustSource {
    std::int32_t Level = 0;
    std::int32_t Version = 0;
    std::int32_t Time = 0;
    std::int32_t Goal = 0;
    std::int32_t Unit = 0;
    std::optional<std::vector<LevelAdjustStyle>> Units;
    std::optional<std::vector<LevelAdjustStyle>> Goals;
};
