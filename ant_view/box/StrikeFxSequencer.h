#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <string>

namespace engine {
class Transform;
} // namespace engine

// The flying hammer of a strike on a wooden block: a copy of the hammer flies from its column to the
// block, winds up, smashes (the impact), bounces and vanishes. One per level.
class StrikeFxSequencer {
public:
    static constexpr float StrikeFlightDuration = 0.42f;
    static constexpr float StrikeScaleMultiple = 2.0f;
    static constexpr float StrikeWindupDuration = 0.16f;
    static constexpr float StrikeScaleWindupMultiple = 1.1f;
    static constexpr float StrikeSmashDuration = 0.1f;
    static constexpr float StrikePlungeDepth = 0.35f;
    static constexpr float StrikeBounceDuration = 0.24f;
    static constexpr float StrikeVanishDuration = 0.12f;
    static constexpr engine::Vector3 StrikeModelEulerStart{60.0f, -30.0f, 15.0f};
    static constexpr float StrikeModelLocalPosYStart = -1.5f;
    static constexpr engine::Vector3 StrikeModelLocalPosSmash{0.0f, -1.0f, -0.5f};
    static constexpr engine::Vector3 StrikeModelEulerSmash{100.0f, 200.0f, 210.0f};
    static constexpr float StrikeModelScaleSmash = 0.25f;
    static constexpr const char* StrikeModelNodeName = "Model";
    // When the impact falls and when the flying hammer is gone, from the start of the strike.
    static constexpr float ImpactTime = StrikeFlightDuration + StrikeWindupDuration + StrikeSmashDuration;
    static constexpr float TotalDuration = ImpactTime + StrikeBounceDuration + StrikeVanishDuration;

    StrikeFxSequencer(std::string antHammerTemplate, engine::Transform* parent);

    void Play(const engine::Vector3& launchPos, const engine::Vector3& hitPos, std::function<void()> onImpact,
              std::function<void()> punchCamera);

private:
    std::string _antHammerTemplate;
    engine::Ref<engine::Transform> _parent;
};
