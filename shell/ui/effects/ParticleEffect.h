#pragma once
// ParticleEffect: one pooled copy of an effect template; plays its particle systems and goes back to
// its pool once it has played its time and no particle is left.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "shell/ui/effects/IPoolable.h"
#include "shell/ui/effects/ObjectPool.h"

#include <memory>
#include <vector>

namespace engine {
class ParticleSystem;
} // namespace engine

/// A pooled particle effect.
class ParticleEffect : public engine::Component, public Effects::IPoolable {
public:
    using Pool = Effects::ObjectPool<ParticleEffect>;

    ParticleEffect() = default;
    /// A copy lists its own systems and has no pool.
    ParticleEffect(const ParticleEffect& other) : engine::Component(other), Effects::IPoolable() {}

    /// The pool it returns to; the pool lives as long as the pointer it is given here (a shared one).
    void Bind(std::weak_ptr<Pool> pool) { mPool = std::move(pool); }
    void OnUse() override;
    void OnRecycle() override;
    void OnClear() override;
    /// Back into its pool; destroyed when there is none or it is full.
    void Recycle();

    /// The longest start delay plus emission or lifetime over its emitting systems; 0 when none emits.
    float GetDuration() const;
    float PlayTimeLeft() const { return mPlayTime; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CollectParticles();

    std::vector<engine::Ref<engine::ParticleSystem>> mParticles;
    std::weak_ptr<Pool> mPool;
    float mPlayTime = 0.0f;
    bool mCollected = false;
};
