#pragma once
// The row the chest dialogs lay their reward items out in: each item pops out of one point and flies
// to its place on a line, the places spread evenly between two ends.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "rewards/ChestItemInfo.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace engine {
class Transform;
}
class ChestItem;

namespace ChestItemRow {

/// One ChestItem per reward under parent, from start at scale 0 to its place on the line through row
/// between the x of left and right (item i of n at x = w i / (n + 1) - w / 2), scaling and moving over
/// 0.5 s with an out-back ease; landed(index, item) runs when an item's move ends. The items made.
std::vector<engine::Ref<ChestItem>> Spread(const std::vector<ChestItemInfo>& rewards, engine::Transform& parent,
                                           const engine::Vector3& start, float left, float right,
                                           const engine::Vector3& row,
                                           std::function<void(std::size_t, engine::Transform&)> landed);

} // namespace ChestItemRow
