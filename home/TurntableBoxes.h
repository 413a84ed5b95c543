#pragma once
// The lucky wheel's progress boxes: the gift-box animation and the chest dialog that grants a box's
// rewards. Until the reward presentation's box animation and chest dialog are in, a reached box grants
// its rewards at once and the wheel goes on.

#include "rewards/ChestItemInfo.h"

#include "engine/math/Vector3.h"

#include <functional>
#include <string>
#include <vector>

class TurntableBoxes {
public:
    TurntableBoxes() = delete;

    /// Plays box skin at the marker's world position, then opens the chest with rewards; done runs
    /// once the rewards are granted and the chest has closed.
    static void Open(const std::vector<ChestItemInfo>& rewards, const std::string& skin, const engine::Vector3& at,
                     std::function<void()> done);
};
