/*
 * Drives TaskManager from task text to status, step and item counts. Loading reads the period and
 * the saved progress, so a test writes the progress string before it calls InitTaskFromServer.
 * That string has three parts joined by '#': the step index, the items collected for that step and
 * the items waiting in the pool. TaskManager is one shared instance and EncryptSet keeps its
 * values under fixed keys, so a test has to load a task, and set or delete its key, before it
 * relies on either.
 */
#include "home/TaskManager.h"

#include "engine/core/Clock.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/testing/Driver.h"
#include "foundation/notify/AppMessenger.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"
#include "shell/AppArchitecture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Clock;

/// A task of the given targets running from start to end (unix seconds).
std::string TaskText(std::int64_t start, std::int64_t end, const std::vector<int>& targets, int id = 7)
{
    // The IDs in the text start at 1, while the step index in the saved progress starts at 0.
    std::string steps;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        steps += (i ? "," : "") + std::string(R"({"ID":)") + std::to_string(i + 1) + R"(,"nTargetNum":)" +
                 std::to_string(targets[i]) + R"(,"Reward":"99991:10"})";
    }
    // The "2:1" and "3" in this text come back in the level cycle test, as two levels with items
    // followed by one without, and as a replace count of 3.
    return R"({"nTaskID":)" + std::to_string(id) + R"(,"Icon":"Task_Flower","BallonPrefab":"Task_02","StartTime":)" +
           std::to_string(start) + R"(,"EndTime":)" + std::to_string(end) +
           R"(,"TaskOpenLevel":10,"LevelCreateGap":"2:1","LevelCreateFactor":"3","listTaskModel":[)" + steps + "]}";
}

class TaskTest : public ::testing::Test {
protected:
    TaskManager& Task() { return TaskManager::Instance(); }
    std::int64_t Now() const { return Clock::UnixSeconds(); }

    engine::testing::Driver driver{ANT_RESOURCES_DIR};
};

TEST_F(TaskTest, ThePackagedTaskIsGoingWithItsIconAndStyle)
{
    Task().InitTaskFromLocal();
    EXPECT_EQ(Task().m_emTaskStatus, ENUM_TASK_STATUS::EM_TASK_GOING);
    ASSERT_TRUE(Task().m_TaskModel);
    EXPECT_EQ(Task().m_TaskModel->listTaskModel.size(), 3u);
    EXPECT_EQ(Task().m_TaskModel->TaskOpenLevel, 10);
    EXPECT_EQ(Task().TaskIcon(), "Task_Flower");
    EXPECT_EQ(Task().GetTaskTarget(), "Task_01");
    EXPECT_TRUE(TaskManager::bCollectTaskBallon("Task_01"));
    // The key ends in the task's own id, so the packaged task 1 and the tests' task 7 keep
    // separate progress.
    EXPECT_EQ(Task().m_TaskDetailKey(), "TaskDetail_1");
    EXPECT_EQ(Task().GetTaskIndex(), 0);
}

TEST_F(TaskTest, AFuturePeriodWaitsThenStartsAndAGoingOneCountsDown)
{
    int refreshes = 0;
    std::vector<int> ticks;
    AppMessenger::Instance().AddListener<>(static_cast<int>(MessageDefines::TaskRefresh),
                                           engine::Delegate<void()>([&refreshes] { ++refreshes; }));
    AppMessenger::Instance().AddListener<int>(static_cast<int>(MessageDefines::TaskTimeCountDown),
                                              engine::Delegate<void(int)>([&ticks](int s) { ticks.push_back(s); }));
    // The configuration comes from the remote store when it holds one; here the text is given.
    Task().InitTaskFromServer(TaskText(Now() + 3, Now() + 5, {5}), true);
    // The start lies 3 s ahead, so the task waits and its countdown begins at 3.
    EXPECT_EQ(Task().m_emTaskStatus, ENUM_TASK_STATUS::EM_TASK_WAIT_TO_START);
    EXPECT_EQ(Task().m_nCDTime, 3);
    EXPECT_EQ(refreshes, 1);
    driver.StepSeconds(0.05f);
    EXPECT_TRUE(ticks.empty()) << "the first tick comes after 0.1 s";
    driver.StepSeconds(0.1f);
    // After 0.15 s in all, one tick has come, and it already carries 2 instead of 3.
    EXPECT_EQ(ticks, (std::vector<int>{2}));
    // The wait ends by reloading the packaged task, which is going at this time.
    driver.StepSeconds(2.0f);
    // Only 2.15 s have been stepped, yet the wait of 3 is over, because its first tick came after
    // 0.1 s and not after a full second.
    EXPECT_EQ(Task().m_emTaskStatus, ENUM_TASK_STATUS::EM_TASK_GOING);
    EXPECT_EQ(Task().TaskIcon(), "Task_Flower");
}

TEST_F(TaskTest, TheSavedProgressDecidesTheStatus)
{
    struct Case {
        const char* saved;
        ENUM_TASK_STATUS want;
        int index;
    };
    // With two steps, index 2 lies past the last one and means completed, as does -1. An empty
    // string starts at step 0. In "1#x#3" only the unreadable middle part is lost.
    const std::vector<Case> cases = {{"2#5#0", ENUM_TASK_STATUS::EM_TASK_COMPLETED_ALL, 2},
                                     {"-1#0#0", ENUM_TASK_STATUS::EM_TASK_COMPLETED_ALL, -1},
                                     {"", ENUM_TASK_STATUS::EM_TASK_GOING, 0},
                                     {"1#x#3", ENUM_TASK_STATUS::EM_TASK_GOING, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        EncryptSet::SetString("TaskDetail_7", c.saved);
        Task().InitTaskFromServer(TaskText(Now() - 10, Now() + 1000, {5, 10}), false);
        EXPECT_EQ(Task().m_emTaskStatus, c.want);
        EXPECT_EQ(Task().GetTaskIndex(), c.index);
    }
    // These two checks read the last case of the loop, "1#x#3", so that case has to stay last.
    EXPECT_EQ(Task().m_TaskData->m_nCollectNum, 0) << "a part that is not a number reads as 0";
    EXPECT_EQ(Task().m_TaskData->m_nFightCollectNum, 3);

    engine::ScopedLogCapture log;
    // Text that cannot be parsed ends the task, logs an error and makes TaskIcon() fall back to
    // its default.
    Task().InitTaskFromServer("{broken", false);
    EXPECT_EQ(Task().m_emTaskStatus, ENUM_TASK_STATUS::EM_TASK_OVER);
    EXPECT_TRUE(log.Contains("Get Task Data From Server Error!", engine::LogLevel::Error));
    EXPECT_EQ(Task().TaskIcon(), "Task_Default");
    // A period that has already ended gives the same status as text that cannot be read.
    Task().InitTaskFromServer(TaskText(Now() - 100, Now() - 1, {5}), false);
    EXPECT_EQ(Task().m_emTaskStatus, ENUM_TASK_STATUS::EM_TASK_OVER);
}

TEST_F(TaskTest, ThePoolFillsAsManyStepsAsItCovers)
{
    struct Case {
        const char* name;
        std::vector<int> targets;
        const char* saved;
        const char* want;
        ENUM_TASK_STATUS status;
    };
    // In the first case 3 collected and 12 in the pool make 15: 5 finish step one, 10 finish step
    // two and nothing is left. With the single target 5, the other 10 go back to the pool. Targets
    // of 0 and -4 cost nothing, so all 4 items reach the third step.
    const std::vector<Case> cases = {
        {"pool 12 over 5 and 10 from 3, a third step", {5, 10, 20}, "0#3#12", "2#0#0", ENUM_TASK_STATUS::EM_TASK_GOING},
        {"the same with two steps", {5, 10}, "0#3#12", "2#0#0", ENUM_TASK_STATUS::EM_TASK_COMPLETED_ALL},
        {"surplus stays in the pool", {5}, "0#3#12", "1#0#10", ENUM_TASK_STATUS::EM_TASK_COMPLETED_ALL},
        {"short of the target", {20}, "0#3#12", "0#15#0", ENUM_TASK_STATUS::EM_TASK_GOING},
        {"a step without target is reached", {0, -4, 10}, "0#0#4", "2#4#0", ENUM_TASK_STATUS::EM_TASK_GOING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EncryptSet::SetString("TaskDetail_7", c.saved);
        Task().InitTaskFromServer(TaskText(Now() - 10, Now() + 1000, c.targets), false);
        Task().GiveAllFightCollect();
        EXPECT_EQ(EncryptSet::GetString("TaskDetail_7", ""), c.want);
        EXPECT_EQ(Task().m_emTaskStatus, c.status);
    }
}

TEST_F(TaskTest, LevelItemsReachThePoolAndTheLevelCycleAlternates)
{
    // Other tests save under this key too, and their progress would otherwise be loaded here.
    EncryptSet::DeleteKey("TaskDetail_7");
    Task().InitTaskFromServer(TaskText(Now() - 10, Now() + 1000, {5, 10}), false);
    EXPECT_TRUE(Task().AddFightCollectProgress());
    EXPECT_TRUE(Task().AddFightCollectProgress());
    EXPECT_EQ(Task().GetFightTempCollect(), 2);
    EXPECT_EQ(Task().GetFightCollectNumAndIcon(), (std::pair<std::int32_t, std::string>{2, "Task_Flower"}));
    // Items pass through three places: the level's temporary count, the pool (third part) and the
    // current step (second part). This call moves them to the pool, and AddCollectFromFight moves
    // them on.
    Task().AddFightCollectToData();
    EXPECT_EQ(EncryptSet::GetString("TaskDetail_7", ""), "0#0#2");
    Task().AddCollectFromFight();
    EXPECT_EQ(EncryptSet::GetString("TaskDetail_7", ""), "0#2#0");

    EXPECT_FALSE(Task().bShowTaskReplaceCount()) << "the opening tip was never shown";
    // Stored before the task is loaded again; from then on the tip counts as shown and the level
    // cycle starts.
    EncryptSet::SetInt("TaskOpenTippedIDAndLevel", 12);
    Task().InitTaskFromServer(TaskText(Now() - 10, Now() + 1000, {5, 10}), false);
    std::vector<bool> cycle;
    for (int i = 0; i < 6; ++i) {
        cycle.push_back(Task().bShowTaskReplaceCount());
    }
    // The gap "2:1" gives two levels with items and one without, and then starts over.
    EXPECT_EQ(cycle, (std::vector<bool>{true, true, false, true, true, false}));
    EXPECT_EQ(Task().GetTaskReplaceCount(), 3);
}

TEST_F(TaskTest, EachItemCountsTwiceWhileTheTimedTaskItemRuns)
{
    AppArchitecture::Build();
    Task().InitTaskFromServer(TaskText(Now() - 10, Now() + 1000, {5}), false);
    // While this item runs, the single call below adds 2 instead of 1.
    ASSERT_TRUE(UserData::bAddItem(TaskManager::kTaskItemId, 600));
    EXPECT_TRUE(Task().AddFightCollectProgress());
    EXPECT_EQ(Task().GetFightTempCollect(), 2);
    AppArchitecture::Reset();
}

} // namespace
