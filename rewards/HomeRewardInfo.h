#pragma once
// HomeRewardInfo: one reward of a fly-in, from where it starts to where it lands.

#include "engine/math/Vector3.h"

#include <cstdint>

/// One reward line of a fly-in overlay: item id, count and the world positions it flies between. A
/// position with z < 0 is not given.
struct HomeRewardInfo {
    std::int32_t Id = 0;
    std::int32_t Num = 0;
    engine::Vector3 StartPos{0.0f, 0.0f, -1.0f};
    engine::Vector3 TargetPos{0.0f, 0.0f, -1.0f};

    HomeRewardInfo() = default;
    /// Id and count alone: neither position is given.
    HomeRewardInfo(std::int32_t id, std::int32_t num) : Id(id), Num(num) {}
    /// With positions: their x and y, at z 0 (given).
    HomeRewardInfo(std::int32_t id, std::int32_t num, const engine::Vector3& start, const engine::Vector3& target)
        : Id(id), Num(num), StartPos(start.x, start.y, 0.0f), TargetPos(target.x, target.y, 0.0f)
    {}

    static bool IsGiven(const engine::Vector3& position) { return position.z >= 0.0f; }
};
