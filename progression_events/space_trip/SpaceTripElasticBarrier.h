#pragma once
// SpaceTripElasticBarrier: one barrier of the machine, beside its circle collider: up to ten pips for
// the shot's counted contacts, a score label, a hit effect and the ring shown once the bonus is
// reached. Children: "Pips/Pip0".."Pip9", "txt_score", "particleSystem_hit", "Skeleton_yuan".

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
class Label;
class ParticleSystem;
class SkeletonGraphic;
} // namespace engine

/// A barrier's pips, label and effects.
class SpaceTripElasticBarrier : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> scoreProgressObjs;
    engine::Ref<engine::SkeletonGraphic> Skeleton_yuan;
    engine::Ref<engine::Label> txt_score;
    engine::Ref<engine::ParticleSystem> particleSystem_hit;
    std::int32_t _mult = 0;

    /// Pips 0..n-1 shown, pip n hidden; at 10 the label shows 10 x the multiplier.
    void ShowScoreProgress(std::int32_t n);
    /// The label shows m.
    void ShowMult(std::int32_t m);
    void HideSocreProgress();
    void PlayYuanAni();
    void StopYuanAni();
    /// The hit effect.
    void PlayHit();

protected:
    void Awake() override;
};
