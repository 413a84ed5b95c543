#pragma once
// HomeRewardInfo: one reward of a fly-in, from where it starts to where it lands.

#include "engine/math/Vector3.h"

#include <cstdint>

/// One reward line of a fly-in overlay: item id, count and the world positions it flies between.
struct HomeRewardInfo {
    std::int32_t Id = 0;
    std::int32_t Num = 0;
    engine::Vector3 StartPos;
    engine::Vector3 TargetPos;
};
