#pragma once
// The lucky wheel's progress boxes: the gift-box animation at the box's marker, then the chest dialog
// that shows the box's rewards (the spin that reached the box granted them); the wheel goes on when the
// chest closes.

#include "rewards/ChestItemInfo.h"

#include "engine/math/Vector3.h"

#include <functional>
#include <string>
#include <vector>

class TurntableBoxes {
public:
    TurntableBoxes() = delete;

    /// Plays box skin at the marker's world position, then opens the chest with rewards already
    /// granted; done runs once the chest has closed.
    static void Open(const std::vector<ChestItemInfo>& rewards, const std::string& skin, const engine::Vector3& at,
                     std::function<void()> done);
};
