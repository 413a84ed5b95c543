#pragma once
// Delayed, repeated and per-frame fading callbacks on routines of the scene object "IEnumeratorHelper",
// which survives scene loads, for code whose callbacks must outlive a screen. Waits are in scaled time.

#include "engine/core/Routine.h"
#include "foundation/tools/MonoSingleton.h"

#include <functional>

namespace Nimbus {

/// Receives the current value of a fade.
using FadeVlaueCb = std::function<void(float value)>;
/// Called when a fade has reached its target.
using FadeVlaueOnComplete = std::function<void()>;

/// Starts routines that call back later; each call returns the handle that Stop takes.
class IEnumeratorHelper : public Kestrel::Tools::MonoSingleton<IEnumeratorHelper> {
public:
    /// Waits time seconds, runs action; repeatCount times, or for ever when repeatCount <= 0.
    engine::RoutineHandle DelayCallback(float time, std::function<void()> action, int repeatCount);
    /// Lets count frames pass, runs cb; repeatCount times, or for ever when repeatCount <= 0.
    engine::RoutineHandle DelayFrameToDo(int count, std::function<void()> cb, int repeatCount);
    /// Reports a value moving linearly from originValue to targetVlaue over time, once a frame, then
    /// the target once more and onComplete.
    engine::RoutineHandle FadeValue(float originValue, float targetVlaue, float time, FadeVlaueCb cb,
                                    FadeVlaueOnComplete onComplete);
    /// Stops that routine without calling back.
    void Stop(engine::RoutineHandle handle);
    /// Stops every routine of the helper, whoever started it.
    void StopAll();

private:
    static engine::Routine RunDelay(float time, std::function<void()> action, int repeatCount);
    static engine::Routine RunFrames(int count, std::function<void()> cb, int repeatCount);
    static engine::Routine RunFade(float originValue, float targetVlaue, float time, FadeVlaueCb cb,
                                   FadeVlaueOnComplete onComplete);
};

} // namespace Nimbus
