#pragma once
// The worker behind TimerManager: numbered delays, repeats and tagged waits as routines of this
// component, keyed countdowns in its per-frame update. All waits are in scaled game time.

#include "engine/arch/Delegate.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

/// What a wait of YieldAndCallback waits for; the empty alternative stands for one frame.
using YieldInstruction = std::variant<std::monostate, engine::WaitForSeconds, engine::WaitForSecondsRealtime,
                                      engine::NextFrame, engine::EndOfFrame, engine::WaitUntil, engine::WaitWhile>;

/// A callback identified by its target and operation, as repeats are.
using RepeatAction = engine::Delegate<void()>;

/// Runs the timers of TimerManager on its own scene object.
class TimeRoutine : public engine::Component {
public:
    /// One running countdown.
    struct CountDownInfo {
        std::string KeyName;
        float CountDown = 0.0f;
        float NextCountDown = 0.0f;
        float NotifyInterval = 0.1f;
        std::function<void(float)> UpdateNotify;
        bool IsObsolete = false;
        std::function<void()> EndCallBack;
    };

    /// The highest delay id; the one after it is 1 again.
    static constexpr std::int32_t MaxRoutineId = 99999;

    /// Runs action once after delayTime; its id, or 0 when it ran at once (delayTime <= 0).
    std::int32_t DelayInvoke(float delayTime, std::function<void()> action);
    /// Cancels a pending delay; nothing for an id that ran or was never given.
    void StopDelayInvoke(std::int32_t delayID);
    /// Cancels every pending delay; ids continue from where they were.
    void StopAllDelayInvoke();

    /// Starts a countdown under keyName unless that key is taken (also by a removed, unswept one).
    void StartCountDown(float countDown, const std::string& keyName, std::function<void(float)> updateCallBack,
                        std::function<void()> endCallBack, float notifyInterval);
    /// Marks a countdown removed; it makes no further calls and its key frees once it is swept.
    void RemoveCountDown(const std::string& keyName);

    /// Runs repeatAction after time seconds, then every repeatRate seconds; refused while it already runs.
    void InvokeRepeating(const RepeatAction& repeatAction, float time, float repeatRate);
    /// Stops that repeat.
    void CancelInvokeRepeat(const RepeatAction& repeatAction);
    /// Stops every repeat.
    void StopAllRepeatInvoke();

    /// Runs callback once to_yield has finished.
    void YieldAndCallback(YieldInstruction to_yield, std::function<void()> callback);
    /// Runs callback once the nested routine to_yield has run to its end.
    void YieldAndCallback(engine::Routine to_yield, std::function<void()> callback);
    /// As above, recorded under the tag sign so that StopTaggedRoutines can end the group.
    void YieldAndCallback(const std::string& sign, YieldInstruction to_yield, std::function<void()> callback);
    void YieldAndCallback(const std::string& sign, engine::Routine to_yield, std::function<void()> callback);
    /// Stops every wait started under sign; the tag stays known with an empty list.
    void StopTaggedRoutines(const std::string& sign);
    /// Stops every delay, repeat and wait and empties their tables.
    void StopEveryRoutine();

    /// True while a countdown holds keyName (removed ones until they are swept).
    bool HasCountDown(const std::string& keyName) const;
    /// Number of delays still pending.
    std::size_t PendingDelayCount() const { return routineDict.size(); }

    /// Countdowns advance before the UI root's page actions and the screens' hooks.
    int ExecutionOrder() const override { return -200; }

protected:
    void Update() override;

private:
    std::int32_t NextRoutineId();
    CountDownInfo* FindCountDown(const std::string& keyName);
    const CountDownInfo* FindCountDown(const std::string& keyName) const;
    void Tag(const std::string& sign, engine::RoutineHandle handle);

    engine::Routine RunDelay(std::int32_t id, float delayTime, std::function<void()> action);
    engine::Routine RunRepeat(RepeatAction action, float time, float repeatRate);
    static engine::Routine WaitThenCall(YieldInstruction wait, std::function<void()> callback);
    static engine::Routine NestedThenCall(engine::Routine nested, std::function<void()> callback);

    // Countdowns in the order they were started; entries stay put (callbacks may start new ones).
    std::vector<std::unique_ptr<CountDownInfo>> m_CountDownInfoDic;
    std::vector<std::string> removeList;
    std::vector<std::pair<RepeatAction, engine::RoutineHandle>> RepeatEnumeratorDic;
    std::int32_t mRoutineID = 0;
    std::map<std::int32_t, engine::RoutineHandle> routineDict;
    std::unordered_map<std::string, std::vector<engine::RoutineHandle>> signRoutineDict;
};
