#pragma once
// The first system: the global tick. Its driver sums frame time and, once 0.1 s has gathered, calls
// its two tick events, the second with the real seconds since the previous tick, which the system
// sends on as EvtGlobalRealtimeUpdate.

#include "engine/arch/Architecture.h"
#include "engine/arch/Event.h"
#include "engine/core/Component.h"

/// The tick counter's interface.
class ICounterSystem : public engine::ISystem {};

/// Sends EvtGlobalRealtimeUpdate with the real seconds between ticks.
class CounterSystem : public ICounterSystem {
public:
    void Init() override { OnInit(); }
    /// Creates "[CounterDriver]" (kept across scene loads) and listens to its real-time tick.
    void OnInit();
    /// Sends EvtGlobalRealtimeUpdate with DeltaTime = seconds.
    void OnRealtimeUpdate(float seconds);

private:
    engine::ScopedSubscription m_Tick;
};

/// The frame-driven tick on the object "[CounterDriver]".
class CounterDriver : public engine::Component {
public:
    using CounterUpdate = engine::Event<float>;
    static constexpr float Interval = 0.1f;
    static constexpr const char* kObjectName = "[CounterDriver]";

    /// The summed frame time at each tick (nobody listens in this system).
    CounterUpdate OnUpdate;
    /// The real seconds since the previous tick.
    CounterUpdate OnRealtimeUpdate;

protected:
    void Awake() override;
    void Update() override;

private:
    float mElapsed = 0.0f;
    float mLastRealTime = 0.0f;
};
