#pragma once

#include "ant_view/box/PlaceholderItemView.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>

namespace engine {
class Transform;
} // namespace engine

// A clamp (shears) standing in a box column: at the front it turns, flies to the chain over the blocked
// slot, cuts it with its two blades and vanishes.
class ClampItemView : public PlaceholderItemView {
public:
    static constexpr const char* BladeLName = "Shear_L";
    static constexpr const char* BladeRName = "Shear_R";
    static constexpr engine::Vector3 PreTurnEuler{-17.0f, -16.0f, 135.0f};
    static constexpr engine::Vector3 CutEuler{-4.0f, -65.0f, 185.0f};
    static constexpr float TurnDuration = 0.25f;
    static constexpr float BladeCloseDegrees = 10.0f;
    static constexpr float FlySpeed = 10.0f;
    static constexpr float FlyDurationMin = 0.12f;
    static constexpr float CutCloseDuration = 0.12f;
    static constexpr float ArriveHoldDuration = 0.1f;
    static constexpr float RopeBreakWait = 0.3f;
    static constexpr float VanishDuration = 0.35f;

    ClampItemView() = default;
    ClampItemView(const ClampItemView& other) : PlaceholderItemView(other) {}

    void Setup(std::int32_t col, const engine::Vector3& worldPos);
    // The flight's length from here to anchorPos.
    static float FlyDurationFor(const engine::Vector3& from, const engine::Vector3& anchorPos);

    void BeginCut(const engine::Vector3& anchorPos, std::function<void()> onRopeBroken,
                  std::function<void()> onEliminated);
    void KillTweens();
    void Eliminate();

protected:
    void OnDestroy() override;

private:
    engine::Ref<engine::Transform> _bladeL;
    engine::Ref<engine::Transform> _bladeR;
};
