#pragma once
// The kinds of pooled particle effect and the event that asks for one.

#include "engine/math/Vector3.h"

#include <cstdint>

/// Effect kinds; one ParticleEffectMgr answers each.
enum class ParticleEffects : std::int32_t {
    MatchEffect = 0,
    WindEffect = 1,
    IceEffect = 2,
    GoalEffect = 3,
    AddTimeEffect = 4,
    PopAniEffect = 5,
    HonorPassRewardEffect = 6,
    RocketStart = 7,
    RocketEnd = 8,
};

/// Plays one effect of a kind at a world position.
struct EvtEffectParticle {
    ParticleEffects Type = ParticleEffects::MatchEffect;
    engine::Vector3 Pos;
};
