/*
 * Starts routines that wait and then call back. Each starter passes its arguments to a static
 * routine, which holds its own copies of the values and callbacks; whatever a callback captures by
 * reference must still live as long as the routine. The returned handle is what Stop needs to end
 * it early.
 */
#include "foundation/timing/IEnumeratorHelper.h"

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

namespace Nimbus {

engine::RoutineHandle IEnumeratorHelper::DelayCallback(float time, std::function<void()> action, int repeatCount)
{
    return StartRoutine(RunDelay(time, std::move(action), repeatCount));
}

// The wait comes before each call: a time of 2 with a repeatCount of 3 calls at about 2, 4 and 6
// seconds.
engine::Routine IEnumeratorHelper::RunDelay(float time, std::function<void()> action, int repeatCount)
{
    const bool endless = repeatCount <= 0;
    for (int done = 0; endless || done < repeatCount; ++done) {
        co_await engine::WaitForSeconds(time);
        if (action) {
            action();
        }
    }
}

engine::RoutineHandle IEnumeratorHelper::DelayFrameToDo(int count, std::function<void()> cb, int repeatCount)
{
    if (repeatCount <= 0 && count < 1) {
        // Without a frame between calls the endless form would never give the frame back.
        engine::Log::Warning("IEnumeratorHelper.DelayFrameToDo: an endless repeat needs at least one frame; using 1");
        count = 1;
    }
    // With a positive repeatCount a count below 1 is kept, and the calls then follow one another
    // without a frame between them.
    return StartRoutine(RunFrames(count, std::move(cb), repeatCount));
}

engine::Routine IEnumeratorHelper::RunFrames(int count, std::function<void()> cb, int repeatCount)
{
    const bool endless = repeatCount <= 0;
    for (int done = 0; endless || done < repeatCount; ++done) {
        for (int frame = 0; frame < count; ++frame) {
            co_await engine::NextFrame();
        }
        if (cb) {
            cb();
        }
    }
}

engine::RoutineHandle IEnumeratorHelper::FadeValue(float originValue, float targetVlaue, float time, FadeVlaueCb cb,
                                                   FadeVlaueOnComplete onComplete)
{
    if (!cb) {
        engine::Log::Warning("IEnumeratorHelper.FadeValue needs a value callback");
        return {};
    }
    return StartRoutine(RunFade(originValue, targetVlaue, time, std::move(cb), std::move(onComplete)));
}

// From 0 to 10 over 1 second with frames of 0.25, cb gets 2.5, 5, 7.5 and 10, then 10 again before
// onComplete.
engine::Routine IEnumeratorHelper::RunFade(float originValue, float targetVlaue, float time, FadeVlaueCb cb,
                                           FadeVlaueOnComplete onComplete)
{
    float elapsed = 0.0f;
    for (;;) {
        elapsed += engine::Time::DeltaTime();
        // A fade of no length is at its end at once (and never divides by zero).
        const float t = time > 0.0f ? engine::Mathf::Clamp01(elapsed / time) : 1.0f;
        cb(originValue + t * (targetVlaue - originValue));
        co_await engine::EndOfFrame();
        // Negated so that a time that is not a number ends the loop as well.
        if (!(elapsed < time)) {
            break;
        }
    }
    cb(targetVlaue);
    if (onComplete) {
        onComplete();
    }
}

void IEnumeratorHelper::Stop(engine::RoutineHandle handle) { StopRoutine(handle); }

void IEnumeratorHelper::StopAll() { StopAllRoutines(); }

} // namespace Nimbus
