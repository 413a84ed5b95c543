#pragma once
// ItemFlyAniHelper: a reward icon pops up where the reward was earned, bursts into a flower effect, hops
// aside and flies to its counter. Positions are world positions of the UI. Each step starts the next
// when it completes.

#include "engine/math/Vector3.h"

#include <functional>

namespace engine {
class Transform;
}

namespace ItemFlyAniHelper {

/// Short form: 0.8 s pop to 1.4, a 0.2 s dip-hop by (-1.2, 1, 0), a 0.25 s flight; then onCallBack.
/// The icon stays where it lands, active, for the caller to dispose of.
void ItemFlyAni(engine::Transform& t, const engine::Vector3& curPos, const engine::Vector3& targetPos,
                std::function<void()> onCallBack);
/// Long form: fades in and pops over two steps of f1 seconds, a 0.3 s hop by (-0.7, 0.4, 0), a 0.3 s
/// flight; then onCallBack and the icon is destroyed. f2 is not used.
void ItemFlyAni(engine::Transform& t, const engine::Vector3& curPos, const engine::Vector3& targetPos,
                std::function<void()> onCallBack, float f1, float f2);

} // namespace ItemFlyAniHelper
