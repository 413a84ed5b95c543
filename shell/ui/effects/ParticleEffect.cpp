/*
 * Runs one pooled effect from use to reuse. OnUse switches the object on, plays its systems and
 * sets a countdown. Update runs that down, then waits until no particle is alive and calls
 * Recycle. The pool's Put answers through OnRecycle, which stops the systems and switches the
 * object off.
 */
#include "shell/ui/effects/ParticleEffect.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

void ParticleEffect::Awake() { CollectParticles(); }

void ParticleEffect::CollectParticles()
{
    // Awake, OnUse and OnRecycle all come here, in whichever order; the flag keeps systems from
    // being listed twice.
    if (mCollected) {
        return;
    }
    mCollected = true;
    for (engine::ParticleSystem* system : GetGameObject().GetComponentsInChildren<engine::ParticleSystem>()) {
        mParticles.emplace_back(system);
    }
}

float ParticleEffect::GetDuration() const
{
    float longest = 0.0f;
    for (const auto& ref : mParticles) {
        const engine::ParticleSystem* system = ref.Get();
        if (system == nullptr || !system->EmissionEnabled()) {
            continue;
        }
        const float lifetime = system->StartLifetimeMax();
        // A steady emitter counts its duration if that is longer than a particle's life; one with
        // no rate over time counts the lifetime alone. Delay 0.5, duration 2 and lifetime 1 give
        // 2.5 with a rate and 1.5 without.
        const float span = system->RateOverTime() > 0.0f ? std::max(system->Duration(), lifetime) : lifetime;
        longest = std::max(longest, system->StartDelay() + span);
    }
    return longest;
}

void ParticleEffect::OnUse()
{
    // A copy made inactive has not run Awake yet: list its systems before playing them.
    CollectParticles();
    GetGameObject().SetActive(true);
    for (const auto& ref : mParticles) {
        if (engine::ParticleSystem* system = ref.Get()) {
            system->Play();
        }
    }
    mPlayTime = GetDuration();
}

void ParticleEffect::OnRecycle()
{
    CollectParticles();
    mPlayTime = 0.0f;
    for (const auto& ref : mParticles) {
        if (engine::ParticleSystem* system = ref.Get()) {
            system->Stop();
        }
    }
    GetGameObject().SetActive(false);
}

void ParticleEffect::OnClear() { engine::Destroy(GetGameObject()); }

void ParticleEffect::Recycle()
{
    // The pool is held weakly: once its owner has dropped it, the lock yields null and the effect
    // destroys itself instead of returning.
    const std::shared_ptr<Pool> pool = mPool.lock();
    if (pool == nullptr || !pool->Put(this)) {
        engine::Destroy(GetGameObject());
    }
}

void ParticleEffect::Update()
{
    // Particles are not counted during the countdown, because a system still in its start delay
    // has none and would look finished.
    if (mPlayTime > 0.0f) {
        mPlayTime -= engine::Time::DeltaTime();
        return;
    }
    int live = 0;
    for (const auto& ref : mParticles) {
        if (const engine::ParticleSystem* system = ref.Get()) {
            live += system->ParticleCount();
        }
    }
    if (live == 0) {
        Recycle();
    }
}

void ParticleEffect::OnDestroy()
{
    mPool.reset();
    mParticles.clear();
}
