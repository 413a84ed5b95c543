/*
 * Times a particle effect and takes it away when that time is up. The first Init measures the
 * effect through Measure and keeps the result in time and particleSystems for later calls;
 * RemoveAfter then waits and ends in DestroySelf, which can also be called directly.
 */
#include "rewards/AutoRemoveOnFinish.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "foundation/pools/PoolManager.h"

#include <algorithm>
#include <functional>

void AutoRemoveOnFinish::Measure()
{
    bInit = true;
    float length = 0.0f;
    // Goes depth first and skips inactive children with everything below them. Returning false
    // ends the whole walk, so once a looping system is met, -1 stands as the length.
    std::function<bool(engine::GameObject&)> walk = [&](engine::GameObject& object) {
        for (engine::ParticleSystem* system : object.GetComponents<engine::ParticleSystem>()) {
            if (!system->EmissionEnabled()) {
                continue;
            }
            particleSystems.emplace_back(system);
            if (system->Loop()) {
                length = -1.0f;
                return false;
            }
            const float lifetime = system->StartLifetimeMax();
            // With a delay of 0.5 and a lifetime of 2, a system without a rate lasts 2.5; one with
            // a rate and a duration of 3 lasts 3.5.
            const float lasts = system->StartDelay() +
                                (system->RateOverTime() <= 0.0f ? lifetime : std::max(system->Duration(), lifetime));
            length = std::max(length, lasts);
        }
        for (engine::GameObject* child : object.Children()) {
            if (child->ActiveSelf() && !walk(*child)) {
                return false;
            }
        }
        return true;
    };
    walk(GetGameObject());
    time = length;
}

void AutoRemoveOnFinish::Init(std::function<void()> callback)
{
    if (!bInit) {
        Measure();
    }
    // A removal left from an earlier Init would cut the restarted effect short.
    if (m_RemovalPending) {
        StopRoutine(m_Removal);
        m_RemovalPending = false;
    }
    // Neither a looping effect (-1) nor one without emitting systems (0) gets a timed removal; its
    // callback then waits for a direct DestroySelf.
    if (time > 0.0f) {
        m_RemovalPending = true;
        m_Removal = StartRoutine(RemoveAfter(time));
    }
    for (const engine::Ref<engine::ParticleSystem>& system : particleSystems) {
        if (system) {
            system->Play(true);
        }
    }
    mCallback = std::move(callback);
}

engine::Routine AutoRemoveOnFinish::RemoveAfter(float seconds)
{
    co_await engine::WaitForSeconds(seconds);
    m_RemovalPending = false;
    DestroySelf();
}

void AutoRemoveOnFinish::DestroySelf()
{
    if (AutoRecycle) {
        PoolManager::Instance().Recyle(&GetGameObject());
    } else {
        engine::Destroy(GetGameObject());
    }
    // The member is emptied before the call, so the callback runs once and may set a new one
    // through Init.
    if (std::function<void()> callback = std::exchange(mCallback, nullptr)) {
        callback();
    }
}
