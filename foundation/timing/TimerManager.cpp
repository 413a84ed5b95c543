/*
 * Forwards timer requests to the TimeRoutine that Awake adds to this object; delays, countdowns,
 * repeats and waits are kept there, and only the reference is held here. While that reference is
 * null, as it is before Awake, a request is dropped silently and its callback is destroyed without
 * being called.
 */
#include "foundation/timing/TimerManager.h"

#include "engine/core/GameObject.h"

void TimerManager::Awake() { m_TimeRoutine = &GetGameObject().AddComponent<TimeRoutine>(); }

// A result of 0 has two meanings: the action already ran because delayTime was not positive, or no
// worker took it and it will never run.
std::int32_t TimerManager::DelayInvoke(float delayTime, std::function<void()> action)
{
    TimeRoutine* worker = Worker();
    return worker != nullptr ? worker->DelayInvoke(delayTime, std::move(action)) : 0;
}

void TimerManager::StopDelayInvoke(std::int32_t delayID)
{
    if (TimeRoutine* worker = Worker()) {
        worker->StopDelayInvoke(delayID);
    }
}

void TimerManager::StopAllDelayInvoke()
{
    if (TimeRoutine* worker = Worker()) {
        worker->StopAllDelayInvoke();
    }
}

// Nothing is returned, so a start refused because keyName is taken looks to the caller like one
// that worked. A removed key stays taken until the worker sweeps it.
void TimerManager::StartCountDown(float countDown, const std::string& keyName,
                                  std::function<void(float)> updateCallBack, std::function<void()> endCallBack,
                                  float notifyInterval)
{
    if (TimeRoutine* worker = Worker()) {
        worker->StartCountDown(countDown, keyName, std::move(updateCallBack), std::move(endCallBack), notifyInterval);
    }
}

void TimerManager::RemoveCountDown(const std::string& keyName)
{
    if (TimeRoutine* worker = Worker()) {
        worker->RemoveCountDown(keyName);
    }
}

void TimerManager::InvokeRepeating(const RepeatAction& repeatAction, float time, float repeatRate)
{
    if (TimeRoutine* worker = Worker()) {
        worker->InvokeRepeating(repeatAction, time, repeatRate);
    }
}

// The delegate itself is the handle: it must equal the one given to InvokeRepeating in target and
// operation.
void TimerManager::CancelInvokeRepeat(const RepeatAction& repeatAction)
{
    if (TimeRoutine* worker = Worker()) {
        worker->CancelInvokeRepeat(repeatAction);
    }
}

void TimerManager::StopAllRepeatInvoke()
{
    if (TimeRoutine* worker = Worker()) {
        worker->StopAllRepeatInvoke();
    }
}

void TimerManager::YieldAndCallback(YieldInstruction to_yield, std::function<void()> callback)
{
    if (TimeRoutine* worker = Worker()) {
        worker->YieldAndCallback(std::move(to_yield), std::move(callback));
    }
}

void TimerManager::YieldAndCallback(engine::Routine to_yield, std::function<void()> callback)
{
    if (TimeRoutine* worker = Worker()) {
        worker->YieldAndCallback(std::move(to_yield), std::move(callback));
    }
}

void TimerManager::YieldAndCallback(const std::string& sign, YieldInstruction to_yield, std::function<void()> callback)
{
    if (TimeRoutine* worker = Worker()) {
        worker->YieldAndCallback(sign, std::move(to_yield), std::move(callback));
    }
}

void TimerManager::YieldAndCallback(const std::string& sign, engine::Routine to_yield, std::function<void()> callback)
{
    if (TimeRoutine* worker = Worker()) {
        worker->YieldAndCallback(sign, std::move(to_yield), std::move(callback));
    }
}

void TimerManager::StopAllRoutines(const std::string& sign)
{
    if (TimeRoutine* worker = Worker()) {
        worker->StopTaggedRoutines(sign);
    }
}

// Countdowns advance in the worker's Update rather than as routines, so they go on after this
// call; RemoveCountDown ends them one key at a time.
void TimerManager::StopAllRoutines()
{
    if (TimeRoutine* worker = Worker()) {
        worker->StopEveryRoutine();
    }
}
