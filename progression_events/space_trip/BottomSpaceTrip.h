#pragma once
// BottomSpaceTrip (the package's ".../SpaceTrip/Prefabs/BottomSpaceTrip"): the win multiplier badge of
// the result screens. It shows the multiple the level was entered at and, 0.2 s after it becomes
// active, moves its icon to the current one, unless that is 1 (a lost or quit level shows what was at
// stake). Marks "Img_multiple_{n}" and "Img_multiple_{n}_1" for n = 1, 2, 4, 6, 10; "Go_Icon" with its
// "Skeleton_icon".

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "foundation/ui_base/ItemBase.h"

#include <array>
#include <cstdint>

namespace engine {
class GameObject;
class SkeletonGraphic;
} // namespace engine

/// The win multiplier badge.
class BottomSpaceTrip : public ItemBase {
public:
    static constexpr std::array<std::int32_t, 5> kMultiples = {1, 2, 4, 6, 10};

    BottomSpaceTrip() = default;
    BottomSpaceTrip(const BottomSpaceTrip& other) : ItemBase(other) {}

    /// A badge from the package under parent, named "BottomSpaceTrip"; null when the package has none.
    static engine::GameObject* Create(engine::GameObject& parent);

    /// Plain marks shown, the highlighted mark of n (when n is on the ladder) instead of its plain one.
    void ShowMarks(std::int32_t n);
    /// Where the icon goes for n: the highlighted mark's local x and z with the icon's y; x 0 otherwise.
    engine::Vector3 TargetOf(std::int32_t n) const;

    std::array<engine::Ref<engine::GameObject>, 5> plain, highlighted;
    engine::Ref<engine::GameObject> Go_Icon;
    engine::Ref<engine::SkeletonGraphic> Skeleton_icon;

protected:
    void OnItemAwake() override;
    void OnEnable() override;
};
