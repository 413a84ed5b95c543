/*
 * Turns the configuration text into a status, a countdown and saved progress, and ticks the
 * countdown about once a second. InitTaskFromServer does the loading; the boot step and the end of
 * the waiting time reach it through InitTaskFromLocal. Gathered items pass through three counters
 * of TaskData: the count of the running level, the pool, and the current step's own count.
 * TaskData::m_GoingTask points into m_TaskModel's step list, so the two have to be replaced
 * together. Screens learn of changes through the TaskRefresh and TaskTimeCountDown messages.
 */
#include "home/TaskManager.h"

#include "engine/core/Clock.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/text/Format.h"
#include "foundation/notify/AppMessenger.h"
#include "home/TaskConfig.h"
#include "home/TaskOpenTipDialog.h"
#include "services/EncryptSet.h"
#include "services/RemoteConfig.h"
#include "services/RemoteConfigType.h"
#include "services/UserData.h"
#include "shell/AppArchitecture.h"
#include "shell/systems/InfinitePropSystem.h"

#include <algorithm>

namespace {

void Broadcast(MessageDefines id) { AppMessenger::Instance().Broadcast<>(static_cast<int>(id)); }

// Whether the timed item 22222 runs, so that each gathered task item counts twice.
bool TaskItemDoubled()
{
    const auto* props = AppArchitecture::Interface().GetSystem<IInfinitePropSystem>();
    // Without the prop system the answer is no, so an item counts once.
    return props != nullptr && props->QueryProp(TaskManager::kTaskItemId) > 0;
}

} // namespace

// Runs again when the waiting time ends, so a configuration stored in the meantime is picked up
// then. The packaged text is read only when the stored one is empty.
void TaskManager::InitTaskFromLocal()
{
    std::string text = RemoteConfig::GetConfig(RemoteConfigType::TopCollectTask);
    if (text.empty()) {
        text = engine::Resources::LoadText(kLocalConfigPath).value_or(std::string());
    }
    InitTaskFromServer(text, false);
}

// Does not stop the timer: a loop still running finds the status over at its next tick and stops
// itself there.
void TaskManager::Init()
{
    m_TaskModel.reset();
    m_TaskData.reset();
    m_TaskShowHideGapData.reset();
    m_emTaskStatus = ENUM_TASK_STATUS::EM_TASK_OVER;
    m_nCDTime = 0;
}

void TaskManager::InitTaskFromServer(std::string_view task, bool bFromServer)
{
    // The text is copied before Init and the parser run, so the caller's view need not outlive
    // this line.
    m_TaskConfigText = std::string(task);
    m_IsFromServer = bFromServer;
    engine::Log::Info(std::string(bFromServer ? "服务器发来数据" : "本地数据") + " ： " + m_TaskConfigText);
    Init();
    TaskModelJson model;
    std::string error;
    // A text that fails to parse leaves the state as Init set it: over, no model, countdown 0.
    if (!engine::FromJsonText(m_TaskConfigText, model, &error)) {
        engine::Log::Error("Get Task Data From Server Error!" + error + " , " + m_TaskConfigText);
        return;
    }
    const std::int64_t now = engine::Clock::UnixSeconds();
    m_nTaskTippedLevel = nTaskTippedLevel();
    // The model has to sit in its member before the key and the step pointer are taken:
    // m_TaskDetailKey reads it, and m_GoingTask must point into the list that stays.
    m_TaskModel = std::move(model);
    const TaskModelJson& loaded = *m_TaskModel;
    // The start second belongs to the task, the end second does not. With StartTime 100 and
    // EndTime 200, second 99 waits with countdown 1, second 100 is going with countdown 100, and
    // second 200 is over.
    if (now >= loaded.EndTime) {
        m_emTaskStatus = ENUM_TASK_STATUS::EM_TASK_OVER;
        m_nCDTime = 0;
    } else if (now < loaded.StartTime) {
        m_emTaskStatus = ENUM_TASK_STATUS::EM_TASK_WAIT_TO_START;
        m_nCDTime = static_cast<std::int32_t>(loaded.StartTime - now);
    } else {
        m_TaskShowHideGapData =
            std::make_unique<TaskShowOrHideGap>(engine::Format(TaskConfig::TaskShowOrHideGap, loaded.nTaskID), loaded);
        m_TaskData = std::make_unique<TaskData>(m_TaskDetailKey());
        const std::int32_t index = m_TaskData->m_nTaskIndex;
        // Completing the last step saves an index equal to the number of steps, so a later load of
        // the same task lands here and not on a step.
        if (index < 0 || index >= static_cast<std::int32_t>(loaded.listTaskModel.size())) {
            m_emTaskStatus = ENUM_TASK_STATUS::EM_TASK_COMPLETED_ALL;
            m_TaskData->m_GoingTask = nullptr;
            m_nCDTime = 0;
        } else {
            m_emTaskStatus = ENUM_TASK_STATUS::EM_TASK_GOING;
            m_TaskData->m_GoingTask = &loaded.listTaskModel[static_cast<std::size_t>(index)];
            m_nCDTime = static_cast<std::int32_t>(loaded.EndTime - now);
        }
    }
    // Started for every status; when the task is over or completed, the first tick stops it again.
    StartTimer();
    Broadcast(MessageDefines::TaskRefresh);
}

std::string TaskManager::m_TaskDetailKey() const
{
    return m_TaskModel ? engine::Format(TaskConfig::TaskDetail, m_TaskModel->nTaskID) : std::string();
}

std::string TaskManager::TaskIcon() const { return m_TaskModel ? m_TaskModel->Icon : std::string("Task_Default"); }

std::string TaskManager::GetTaskTarget() const { return IsGoingWithStep() ? m_TaskModel->BallonPrefab : std::string(); }

bool TaskManager::bCollectTaskBallon(std::string_view name)
{
    return std::find(TaskStyles.begin(), TaskStyles.end(), name) != TaskStyles.end();
}

std::int32_t TaskManager::GetTaskIndex() const { return m_TaskData ? m_TaskData->m_nTaskIndex : -1; }

bool TaskManager::bTaskCompleteAll() const { return m_emTaskStatus == ENUM_TASK_STATUS::EM_TASK_COMPLETED_ALL; }

std::pair<bool, bool> TaskManager::bShowTaskAreaOk() const
{
    if (!m_TaskModel) {
        return {false, false};
    }
    return {UserData::PassLevel() >= m_TaskModel->TaskOpenLevel, m_nTaskTippedLevel > 0};
}

bool TaskManager::bTaskLevelOK() const
{
    const auto [level, tip] = bShowTaskAreaOk();
    return level && tip;
}

std::int32_t TaskManager::GetTaskUnlockLevel() const { return m_TaskModel ? m_nTaskTippedLevel : 0; }

bool TaskManager::bTaskOpenTipShowed() const { return m_TaskModel && m_nTaskTippedLevel > 0; }

std::int32_t TaskManager::nTaskTippedLevel() { return EncryptSet::GetInt(TaskConfig::TaskOpenTippedKey, 0); }

void TaskManager::set_nTaskTippedLevel(std::int32_t level) { EncryptSet::SetInt(TaskConfig::TaskOpenTippedKey, level); }

// Sets the member as well as the saved value, because the tip checks read the member and a reload
// reads the saved one.
void TaskManager::AddTaskOpenTip()
{
    if (IsGoingWithStep()) {
        m_nTaskTippedLevel = UserData::PassLevel();
        set_nTaskTippedLevel(m_nTaskTippedLevel);
    }
}

std::int32_t TaskManager::GetTaskReplaceCount() const
{
    return m_TaskModel && m_TaskShowHideGapData ? m_TaskModel->GetCreateFactor() : 0;
}

bool TaskManager::bShowTaskReplaceCount()
{
    // The level cycle is asked last, so it gives no answer while the other conditions fail.
    if (IsGoingWithStep() && m_nTaskTippedLevel > 0 && m_TaskShowHideGapData) {
        return m_TaskShowHideGapData->bLevelShowOrHideGap();
    }
    return false;
}

bool TaskManager::IsGoing() const
{
    return m_emTaskStatus == ENUM_TASK_STATUS::EM_TASK_GOING && m_TaskModel && m_TaskData;
}

bool TaskManager::IsGoingWithStep() const { return IsGoing() && m_TaskData->m_GoingTask != nullptr; }

std::int32_t TaskManager::GetFightTempCollect() const { return IsGoing() ? m_TaskData->m_nTempFightCollect : 0; }

bool TaskManager::AddFightCollectProgress()
{
    if (!IsGoingWithStep()) {
        return false;
    }
    // One gathered item adds 1, or 2 while the timed item runs; it goes to the level's own count,
    // not yet to the pool.
    m_TaskData->AddTempWin(TaskItemDoubled() ? 2 : 1);
    return true;
}

void TaskManager::AddFightCollectToData()
{
    if (IsGoingWithStep()) {
        m_TaskData->AddFightCollectToData();
    }
}

// Moves the whole pool into the current step's count without completing a step, even when the
// target is passed. The pool is emptied in the same go, so a second call adds nothing.
void TaskManager::AddCollectFromFight()
{
    if (IsGoingWithStep()) {
        m_TaskData->m_nCollectNum += m_TaskData->m_nFightCollectNum;
        m_TaskData->m_nFightCollectNum = 0;
        m_TaskData->Save();
    }
}

std::int32_t TaskManager::GetFightCollect() const { return IsGoingWithStep() ? m_TaskData->m_nFightCollectNum : 0; }

void TaskManager::IniFightTemp()
{
    if (m_TaskData) {
        m_TaskData->InitFightTemp();
    }
}

std::int32_t TaskManager::StepTarget(const TaskModel& step) { return std::max(step.nTargetNum, 0); }

// Spends pool and progress step by step. With targets 5, 10 and 20, 3 collected and 14 in the
// pool: 17 fills the first step and leaves 12, that fills the second and leaves 2, and the third
// step ends at 2 of 20.
void TaskManager::GiveAllFightCollect()
{
    if (!IsGoingWithStep()) {
        return;
    }
    TaskData& data = *m_TaskData;
    const auto& steps = m_TaskModel->listTaskModel;
    const auto count = static_cast<std::int32_t>(steps.size());
    std::int64_t carry = data.m_nFightCollectNum;
    std::int32_t i = data.m_nTaskIndex;
    while (i < count) {
        // The saved progress counts in the first pass only, as it is set to 0 below when a step
        // completes. The sum is 64 bits wide, so two large counts cannot overflow it.
        carry += data.m_nCollectNum;
        const std::int32_t target = StepTarget(steps[static_cast<std::size_t>(i)]);
        // Reaching the target exactly completes the step, and a target of 0 completes even with
        // nothing to carry.
        if (carry < target) {
            data.m_nCollectNum = static_cast<std::int32_t>(carry);
            data.m_nFightCollectNum = 0;
            data.Save();
            return;
        }
        carry -= target;
        i += 1;
        data.m_nTaskIndex = i;
        data.m_nCollectNum = 0;
        if (i >= count) {
            data.m_GoingTask = nullptr;
            // What is left after the last step stays in the pool, capped to the field's range.
            data.m_nFightCollectNum = static_cast<std::int32_t>(std::min<std::int64_t>(carry, INT32_MAX));
            m_emTaskStatus = ENUM_TASK_STATUS::EM_TASK_COMPLETED_ALL;
            data.Save();
            return;
        }
        data.m_GoingTask = &steps[static_cast<std::size_t>(i)];
    }
    data.Save();
}

std::pair<std::int32_t, std::string> TaskManager::GetFightCollectNumAndIcon() const
{
    if (!IsGoing()) {
        return {0, std::string()};
    }
    return {m_TaskData->m_nTempFightCollect, m_TaskModel->Icon};
}

// One tick. When the waiting time runs out the task is loaded anew, which sets a new countdown and
// timer, so the message at the end carries the new value.
void TaskManager::TimeMinus()
{
    switch (m_emTaskStatus) {
    case ENUM_TASK_STATUS::EM_TASK_WAIT_TO_START:
        m_nCDTime -= 1;
        if (m_nCDTime <= 0) {
            StopTimer();
            InitTaskFromLocal();
        }
        break;
    case ENUM_TASK_STATUS::EM_TASK_GOING:
        m_nCDTime -= 1;
        if (m_nCDTime <= 0) {
            m_emTaskStatus = ENUM_TASK_STATUS::EM_TASK_OVER;
            Broadcast(MessageDefines::TaskRefresh);
            StopTimer();
        }
        break;
    default: StopTimer(); return;
    }
    AppMessenger::Instance().Broadcast<int>(static_cast<int>(MessageDefines::TaskTimeCountDown), m_nCDTime);
}

engine::Routine TaskManager::RunTimer()
{
    // The first tick comes 0.1 seconds after the start, the later ones a second apart. The clock
    // is read only on loading; in between, the countdown falls by one per tick.
    co_await engine::WaitForSeconds(0.1f);
    for (;;) {
        TimeMinus();
        co_await engine::WaitForSeconds(1.0f);
    }
}

void TaskManager::StartTimer()
{
    // Ends the earlier loop first, since two loops would count down at double speed.
    StopTimer();
    m_TimerRunning = true;
    m_Timer = StartRoutine(RunTimer());
}

void TaskManager::StopTimer()
{
    // The flag keeps an unset or already stopped handle from reaching StopRoutine.
    if (m_TimerRunning) {
        m_TimerRunning = false;
        StopRoutine(m_Timer);
    }
}

bool TaskManager::ShowTaskOpenTip(std::function<void()> onClose, bool checkNext)
{
    // Answers false without running onClose, so the caller has to go on by itself.
    if (!IsGoingWithStep() || bTaskOpenTipShowed()) {
        return false;
    }
    return TaskOpenTipDialog::ShowTaskOpenTipDialog(std::move(onClose), checkNext, 1);
}
