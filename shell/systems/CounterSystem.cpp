/*
 * Turns frames into a coarser tick: the driver object gathers frame time, and the system passes
 * each tick's real duration on as an application event.
 */
#include "shell/systems/CounterSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"

void CounterSystem::OnInit()
{
    engine::GameObject& host = engine::GameObject::Create(CounterDriver::kObjectName);
    host.DontDestroyOnLoad();
    CounterDriver& driver = host.AddComponent<CounterDriver>();
    m_Tick = driver.OnRealtimeUpdate.Subscribe([this](float seconds) { OnRealtimeUpdate(seconds); });
}

void CounterSystem::OnRealtimeUpdate(float seconds)
{
    AppArchitecture::Interface().SendEvent(EvtGlobalRealtimeUpdate{seconds});
}

void CounterDriver::Awake() { mLastRealTime = static_cast<float>(engine::Time::RealtimeSinceStartup()); }

void CounterDriver::Update()
{
    mElapsed += engine::Time::DeltaTime();
    if (mElapsed >= Interval) {
        OnUpdate.Invoke(mElapsed);
        // The whole sum is dropped, not just one interval: frames of 0.04 s tick on the third at
        // 0.12, and the next count starts from 0.
        mElapsed = 0.0f;
        const float now = static_cast<float>(engine::Time::RealtimeSinceStartup());
        OnRealtimeUpdate.Invoke(now - mLastRealTime);
        mLastRealTime = now;
    }
}
