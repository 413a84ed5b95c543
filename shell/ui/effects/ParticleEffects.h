#pragma once
// The kinds of pooled particle effect, and the event that asks for one (EvtEffectParticle, declared
// with the app's other events).

#include "shell/AppEvents.h"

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
