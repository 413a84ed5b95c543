#pragma once
// The kinds of pooled particle effect (EvtEffectParticle of shell/AppEvents.h asks for one).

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
