/*
 * Runs delayed, repeated and counted-down callbacks for one component. Delays, repeats and tagged
 * waits are routines whose handles are kept in tables by id, action or tag, so that they can be
 * stopped. Countdowns are not routines: Update walks their list each frame, reports progress, then
 * removes the finished ones and calls their end callbacks. Callbacks may start or stop other work
 * here, which is why finished delays and countdowns leave their tables before their last callback
 * runs.
 */
#include "foundation/timing/TimeRoutine.h"

#include "engine/core/Time.h"
#include "engine/log/Log.h"

#include <algorithm>

// ----- numbered delays -----

std::int32_t TimeRoutine::NextRoutineId()
{
    // Ids wrap after MaxRoutineId; an id whose delay is still pending is skipped, so a new delay
    // never takes over (and later loses) the entry of an older one.
    for (std::int32_t tries = 0; tries < MaxRoutineId; ++tries) {
        // Wraps to 1 and not to 0, because DelayInvoke returns 0 when there is no delay to stop.
        mRoutineID = mRoutineID >= MaxRoutineId ? 1 : mRoutineID + 1;
        if (!routineDict.contains(mRoutineID)) {
            return mRoutineID;
        }
    }
    return 0;
}

std::int32_t TimeRoutine::DelayInvoke(float delayTime, std::function<void()> action)
{
    // A zero or negative delay, or one that is not a number, runs the action before returning;
    // there is nothing left to stop, hence 0.
    if (!(delayTime > 0.0f)) {
        if (action) {
            action();
        }
        return 0;
    }
    const std::int32_t id = NextRoutineId();
    if (id == 0) {
        engine::Log::Error("TimeRoutine: every delay id is pending; the delay is not started");
        return 0;
    }
    const engine::RoutineHandle handle = StartRoutine(RunDelay(id, delayTime, std::move(action)));
    if (!handle) {
        return 0;
    }
    // RunDelay waits a positive time first, so its erase of this id comes after the handle is
    // stored.
    routineDict[id] = handle;
    return id;
}

engine::Routine TimeRoutine::RunDelay(std::int32_t id, float delayTime, std::function<void()> action)
{
    co_await engine::WaitForSeconds(delayTime);
    // A stopped delay never resumes; the look-up still guards against a cleared table.
    if (routineDict.erase(id) == 0) {
        co_return;
    }
    // The id is already out of the table, so an action that passes its own id to StopDelayInvoke
    // does nothing to the routine it runs in.
    if (action) {
        action();
    }
}

void TimeRoutine::StopDelayInvoke(std::int32_t delayID)
{
    const auto it = routineDict.find(delayID);
    if (it == routineDict.end()) {
        return;
    }
    const engine::RoutineHandle handle = it->second;
    routineDict.erase(it);
    StopRoutine(handle);
}

void TimeRoutine::StopAllDelayInvoke()
{
    const auto pending = std::exchange(routineDict, {});
    for (const auto& [id, handle] : pending) {
        StopRoutine(handle);
    }
}

// ----- keyed countdowns -----

TimeRoutine::CountDownInfo* TimeRoutine::FindCountDown(const std::string& keyName)
{
    for (const auto& info : m_CountDownInfoDic) {
        if (info->KeyName == keyName) {
            return info.get();
        }
    }
    return nullptr;
}

const TimeRoutine::CountDownInfo* TimeRoutine::FindCountDown(const std::string& keyName) const
{
    return const_cast<TimeRoutine*>(this)->FindCountDown(keyName);
}

bool TimeRoutine::HasCountDown(const std::string& keyName) const { return FindCountDown(keyName) != nullptr; }

void TimeRoutine::StartCountDown(float countDown, const std::string& keyName, std::function<void(float)> updateCallBack,
                                 std::function<void()> endCallBack, float notifyInterval)
{
    if (FindCountDown(keyName) != nullptr) {
        return;
    }
    auto info = std::make_unique<CountDownInfo>();
    info->KeyName = keyName;
    info->CountDown = countDown;
    // Equal to the full time, so the first Update already reports. With 1 second, an interval of
    // 0.5 and frames of 0.25, the reports are 1, 0.5 and 0, on the first, second and fourth
    // Update.
    info->NextCountDown = countDown;
    // A zero interval would leave NextCountDown where it is and repeat the same report on each
    // frame.
    info->NotifyInterval = std::max(notifyInterval, 0.1f);
    info->UpdateNotify = std::move(updateCallBack);
    info->EndCallBack = std::move(endCallBack);
    m_CountDownInfoDic.push_back(std::move(info));
}

void TimeRoutine::RemoveCountDown(const std::string& keyName)
{
    if (CountDownInfo* info = FindCountDown(keyName)) {
        // Marked, not erased, because Update may be holding a reference to this entry. Update
        // drops it when its next report falls due, without calling back.
        info->IsObsolete = true;
        info->UpdateNotify = nullptr;
        info->EndCallBack = nullptr;
    }
}

void TimeRoutine::Update()
{
    if (m_CountDownInfoDic.empty()) {
        return;
    }
    const float deltaTime = engine::Time::DeltaTime();
    removeList.clear();
    // Countdowns started by a callback during this walk wait for the next frame.
    const std::size_t count = m_CountDownInfoDic.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The entries are held by pointer, so this reference stays valid when a callback adds a
        // countdown and the vector grows.
        CountDownInfo& info = *m_CountDownInfoDic[i];
        info.CountDown -= deltaTime;
        if (info.CountDown > info.NextCountDown) {
            continue;
        }
        if (info.UpdateNotify && !info.IsObsolete) {
            // A copy: the callback may remove its own countdown, which drops the stored one.
            const auto notify = info.UpdateNotify;
            notify(info.NextCountDown);
        }
        // IsObsolete is read again, as the callback just run may have removed this countdown.
        if (info.CountDown > 0.0f && !info.IsObsolete) {
            info.NextCountDown = std::max(info.NextCountDown - info.NotifyInterval, 0.0f);
            continue;
        }
        info.UpdateNotify = nullptr;
        removeList.push_back(info.KeyName);
    }
    // Ended entries are noted by key, not position, since each erase shifts the entries behind it.
    const std::vector<std::string> ending = std::exchange(removeList, {});
    for (const std::string& key : ending) {
        const auto it = std::find_if(m_CountDownInfoDic.begin(), m_CountDownInfoDic.end(),
                                     [&key](const auto& info) { return info->KeyName == key; });
        if (it == m_CountDownInfoDic.end()) {
            continue;
        }
        const std::function<void()> end = std::move((*it)->EndCallBack);
        // Erased before the end callback runs, so that callback can start a countdown under the
        // same key.
        m_CountDownInfoDic.erase(it);
        if (end) {
            end();
        }
    }
}

// ----- repeats -----

void TimeRoutine::InvokeRepeating(const RepeatAction& repeatAction, float time, float repeatRate)
{
    // One action has at most one repeat, because CancelInvokeRepeat finds it by the action alone.
    const bool running = std::any_of(RepeatEnumeratorDic.begin(), RepeatEnumeratorDic.end(),
                                     [&repeatAction](const auto& entry) { return entry.first == repeatAction; });
    if (running) {
        engine::Log::Info("不能Repeating同一个方法");
        return;
    }
    const engine::RoutineHandle handle = StartRoutine(RunRepeat(repeatAction, time, repeatRate));
    if (handle) {
        RepeatEnumeratorDic.emplace_back(repeatAction, handle);
    }
}

engine::Routine TimeRoutine::RunRepeat(RepeatAction action, float time, float repeatRate)
{
    co_await engine::WaitForSeconds(time);
    // The loop has no exit of its own: it repeats until the routine is stopped. With time 1 and
    // repeatRate 0.5 the calls come at about 1, 1.5 and 2 seconds.
    for (;;) {
        if (action) {
            action();
        }
        co_await engine::WaitForSeconds(repeatRate);
    }
}

void TimeRoutine::CancelInvokeRepeat(const RepeatAction& repeatAction)
{
    const auto it = std::find_if(RepeatEnumeratorDic.begin(), RepeatEnumeratorDic.end(),
                                 [&repeatAction](const auto& entry) { return entry.first == repeatAction; });
    if (it == RepeatEnumeratorDic.end()) {
        return;
    }
    const engine::RoutineHandle handle = it->second;
    RepeatEnumeratorDic.erase(it);
    StopRoutine(handle);
}

void TimeRoutine::StopAllRepeatInvoke()
{
    const auto running = std::exchange(RepeatEnumeratorDic, {});
    for (const auto& entry : running) {
        StopRoutine(entry.second);
    }
}

// ----- waits -----

engine::Routine TimeRoutine::WaitThenCall(YieldInstruction wait, std::function<void()> callback)
{
    // The wait is a by-value parameter held in the routine's own frame, so these pointers stay
    // valid while it is suspended.
    if (auto* seconds = std::get_if<engine::WaitForSeconds>(&wait)) {
        co_await *seconds;
    } else if (auto* realtime = std::get_if<engine::WaitForSecondsRealtime>(&wait)) {
        co_await *realtime;
    } else if (auto* endOfFrame = std::get_if<engine::EndOfFrame>(&wait)) {
        co_await *endOfFrame;
    } else if (auto* until = std::get_if<engine::WaitUntil>(&wait)) {
        co_await *until;
    } else if (auto* whileTrue = std::get_if<engine::WaitWhile>(&wait)) {
        co_await *whileTrue;
    } else {
        // Nothing, or an explicit next frame: one frame.
        co_await engine::NextFrame();
    }
    if (callback) {
        callback();
    }
}

engine::Routine TimeRoutine::NestedThenCall(engine::Routine nested, std::function<void()> callback)
{
    co_await std::move(nested);
    if (callback) {
        callback();
    }
}

void TimeRoutine::YieldAndCallback(YieldInstruction to_yield, std::function<void()> callback)
{
    // The handle is not kept, so of the stop methods here only StopEveryRoutine ends this wait.
    StartRoutine(WaitThenCall(std::move(to_yield), std::move(callback)));
}

void TimeRoutine::YieldAndCallback(engine::Routine to_yield, std::function<void()> callback)
{
    StartRoutine(NestedThenCall(std::move(to_yield), std::move(callback)));
}

void TimeRoutine::Tag(const std::string& sign, engine::RoutineHandle handle)
{
    // Creates the tag even when no routine started, so StopTaggedRoutines will know it.
    auto& list = signRoutineDict[sign];
    if (handle) {
        list.push_back(handle);
    }
}

void TimeRoutine::YieldAndCallback(const std::string& sign, YieldInstruction to_yield, std::function<void()> callback)
{
    Tag(sign, StartRoutine(WaitThenCall(std::move(to_yield), std::move(callback))));
}

void TimeRoutine::YieldAndCallback(const std::string& sign, engine::Routine to_yield, std::function<void()> callback)
{
    Tag(sign, StartRoutine(NestedThenCall(std::move(to_yield), std::move(callback))));
}

void TimeRoutine::StopTaggedRoutines(const std::string& sign)
{
    const auto it = signRoutineDict.find(sign);
    if (it == signRoutineDict.end()) {
        return;
    }
    const auto started = std::exchange(it->second, {});
    for (const engine::RoutineHandle handle : started) {
        StopRoutine(handle);
    }
    engine::Log::Info("成功停掉" + sign + "的协程");
}

void TimeRoutine::StopEveryRoutine()
{
    StopAllRoutines();
    // Stopped routines never reach their own clean-up, so their handles are dropped here.
    // Countdowns run from Update and are left going.
    routineDict.clear();
    RepeatEnumeratorDic.clear();
    for (auto& [sign, list] : signRoutineDict) {
        list.clear();
    }
}
