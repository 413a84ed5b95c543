#pragma once
// The app-wide timer service: numbered delays, keyed countdowns, repeats and waits, run by its worker
// component on a scene object "TimerManager" that survives scene loads. Waits are in scaled game time.

#include "engine/core/Ref.h"
#include "foundation/timing/TimeRoutine.h"
#include "foundation/tools/MonoSingleton.h"

#include <cstdint>
#include <functional>
#include <string>

/// Front of the timers; every call forwards to the worker and does nothing without one.
class TimerManager : public Kestrel::Tools::MonoSingleton<TimerManager> {
public:
    /// Runs action once after delayTime seconds; its id, or 0 when it ran at once or no worker exists.
    std::int32_t DelayInvoke(float delayTime, std::function<void()> action);
    /// Cancels that pending delay.
    void StopDelayInvoke(std::int32_t delayID);
    /// Cancels every pending delay.
    void StopAllDelayInvoke();

    /// Counts down from countDown under keyName, reporting every notifyInterval (at least 0.1) seconds.
    void StartCountDown(float countDown, const std::string& keyName, std::function<void(float)> updateCallBack,
                        std::function<void()> endCallBack, float notifyInterval);
    /// Removes that countdown without further calls.
    void RemoveCountDown(const std::string& keyName);

    /// Runs repeatAction after time seconds and then every repeatRate seconds.
    void InvokeRepeating(const RepeatAction& repeatAction, float time, float repeatRate);
    /// Stops that repeat.
    void CancelInvokeRepeat(const RepeatAction& repeatAction);
    /// Stops every repeat.
    void StopAllRepeatInvoke();

    /// Runs callback after to_yield finished.
    void YieldAndCallback(YieldInstruction to_yield, std::function<void()> callback);
    void YieldAndCallback(engine::Routine to_yield, std::function<void()> callback);
    /// As above, recorded under the tag sign.
    void YieldAndCallback(const std::string& sign, YieldInstruction to_yield, std::function<void()> callback);
    void YieldAndCallback(const std::string& sign, engine::Routine to_yield, std::function<void()> callback);
    /// Stops every wait started under the tag sign.
    void StopAllRoutines(const std::string& sign);
    /// Stops every delay, repeat and wait of the service.
    void StopAllRoutines();

    /// The worker, or null.
    TimeRoutine* Worker() const { return m_TimeRoutine.Get(); }

protected:
    void Awake() override;

private:
    engine::Ref<TimeRoutine> m_TimeRoutine;
};
