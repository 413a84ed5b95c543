#pragma once
// The top collect task: a time-boxed chain of steps, each with a target count and a reward. Loads the
// configuration (the stored remote "TopCollectTask", else "Configs/TaskModel"), derives the status and
// countdown from the device clock, keeps the saved progress and offers the counting operations of the
// task screens, the reward animation and the level run.

#include "engine/core/Routine.h"
#include "foundation/tools/MonoSingleton.h"
#include "home/TaskData.h"
#include "home/TaskShowOrHideGap.h"
#include "services/TaskModels.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

/// The task's status.
enum class ENUM_TASK_STATUS : std::int32_t {
    EM_TASK_WAIT_TO_START = 1,
    EM_TASK_GOING = 2,
    EM_TASK_OVER = 3,
    EM_TASK_COMPLETED_ALL = 4,
};

/// Scene-object singleton of the collect task.
class TaskManager : public Kestrel::Tools::MonoSingleton<TaskManager> {
public:
    /// The item styles that count as task items.
    static inline const std::array<const char*, 3> TaskStyles = {"Task_01", "Task_02", "Task_03"};
    /// Resource of the packaged task configuration.
    static constexpr const char* kLocalConfigPath = "Configs/TaskModel";
    /// The collect-task item id.
    static constexpr std::int32_t kTaskItemId = 22222;

    std::int32_t m_nTaskTippedLevel = 0;
    std::optional<TaskModelJson> m_TaskModel;
    ENUM_TASK_STATUS m_emTaskStatus = ENUM_TASK_STATUS::EM_TASK_OVER;
    std::int32_t m_nCDTime = 0;
    std::unique_ptr<TaskData> m_TaskData;
    std::unique_ptr<TaskShowOrHideGap> m_TaskShowHideGapData;

    /// Boot step: the stored remote configuration, else the packaged one.
    void InitTaskFromLocal();
    /// Rebuilds the task from the configuration's JSON text; logs where the text came from.
    void InitTaskFromServer(std::string_view task, bool bFromServer);
    /// Forgets the task: status over, countdown 0.
    void Init();

    /// "TaskDetail_{id}" of the loaded task; empty without one.
    std::string m_TaskDetailKey() const;
    /// The task item's sprite name in "ImgAtlas"; "Task_Default" without a task.
    std::string TaskIcon() const;
    /// The task's item style while a step is going, else empty.
    std::string GetTaskTarget() const;
    static bool bCollectTaskBallon(std::string_view name);
    /// The current step's index, -1 without progress.
    std::int32_t GetTaskIndex() const;
    bool bTaskCompleteAll() const;
    /// (passed level reached the task's open level, opening tip shown); (false, false) without a task.
    std::pair<bool, bool> bShowTaskAreaOk() const;
    bool bTaskLevelOK() const;
    std::int32_t GetTaskUnlockLevel() const;
    bool bTaskOpenTipShowed() const;
    /// The saved level at which the opening tip was shown.
    static std::int32_t nTaskTippedLevel();
    static void set_nTaskTippedLevel(std::int32_t level);
    /// While a step is going: records the passed level as the tip's level.
    void AddTaskOpenTip();
    /// The creation factor when a task and its cycle exist, else 0.
    std::int32_t GetTaskReplaceCount() const;
    /// While a step is going and the tip was shown: the next answer of the level cycle.
    bool bShowTaskReplaceCount();

    // Counting: no-ops (or 0) unless the task is going (and, where said, has a current step).
    std::int32_t GetFightTempCollect() const;
    /// One item gathered in the level: 2 while the timed item 22222 runs, else 1.
    bool AddFightCollectProgress();
    void AddFightCollectToData();
    void AddCollectFromFight();
    std::int32_t GetFightCollect() const;
    void IniFightTemp();
    /// Counts the pool into the steps, completing as many as it fills.
    void GiveAllFightCollect();
    /// (items gathered in the level, task icon) while going, else (0, empty).
    std::pair<std::int32_t, std::string> GetFightCollectNumAndIcon() const;

    /// When a task is going and its tip was never shown: opens the task's opening dialog (page 1) with
    /// onClose and checkNext and answers true; else false.
    bool ShowTaskOpenTip(std::function<void()> onClose, bool checkNext);

    /// A step's target as counted: a target of 0 or less counts as 0 (reached at once).
    static std::int32_t StepTarget(const TaskModel& step);

    /// The last configuration text taken, and whether it came from the server.
    const std::string& TaskConfigText() const { return m_TaskConfigText; }
    bool IsFromServer() const { return m_IsFromServer; }

    /// Going with a current step: the state every task screen shows.
    bool IsGoingWithStep() const;

private:
    bool IsGoing() const;
    void TimeMinus();
    void StartTimer();
    void StopTimer();
    engine::Routine RunTimer();

    std::string m_TaskConfigText;
    bool m_IsFromServer = false;
    engine::RoutineHandle m_Timer;
    bool m_TimerRunning = false;
};
