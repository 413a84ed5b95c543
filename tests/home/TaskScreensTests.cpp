/*
 * Plays the collection task's screens on the stepped engine: the home page's bar, the detail
 * dialog, the opening tip, the gain animation and the reward panel. A test loads a task, adds
 * items to its pool and starts the gain, either through MainUI_Task::GiveFightReward or by sending
 * a dialog queue entry. The results are then read from the bar, the coins, the saved progress, the
 * reward list and the number of NextDialog messages. Task data changed by hand reaches a screen
 * only when it is redrawn or TaskRefresh is broadcast.
 */
#include "home/MainUI_Task.h"
#include "home/TaskDetailPanel.h"
#include "home/TaskManager.h"
#include "home/TaskOpenTipDialog.h"
#include "home/TaskRewardAniDialog.h"
#include "home/TaskRewardUIPanel.h"
#include "home/TaskStepRewards.h"
#include "tests/home/support/HomeFixture.h"
#include "tests/services/support/KillHarness.h"

#include "engine/core/Clock.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/resources/Templates.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoopListView.h"
#include "foundation/notify/AppMessenger.h"
#include "home/EnergyController.h"
#include "home/I18n.h"
#include "home/TaskConfig.h"
#include "rewards/CommomRewardPopTip.h"
#include "rewards/DialogInfo.h"
#include "services/EncryptSet.h"
#include "services/RemoteConfig.h"
#include "services/RemoteConfigType.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One step of a test task. The reward is written as id:count entries joined by '#', and some tests
// break an entry on purpose.
struct Step {
    int target;
    const char* reward;
};

/// A going task (id 7, open at level 10) of the given steps.
std::string TaskText(const std::vector<Step>& steps)
{
    // The period runs from 10 s ago to 7200 s ahead, so the task is going, and the time left
    // starts at two hours.
    const std::int64_t now = engine::Clock::UnixSeconds();
    std::string list;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        list += (i ? "," : "") + std::string(R"({"ID":)") + std::to_string(i + 1) + R"(,"nTargetNum":)" +
                std::to_string(steps[i].target) + R"(,"Reward":")" + steps[i].reward + R"("})";
    }
    return R"({"nTaskID":7,"Title":"Task_Title_1","Desc":"Task_Desc_1","Icon":"Task_Flower","BallonPrefab":"Task_01",)"
           R"("StartTime":)" +
           std::to_string(now - 10) + R"(,"EndTime":)" + std::to_string(now + 7200) +
           R"(,"TaskOpenLevel":10,"LevelCreateGap":"2:1","LevelCreateFactor":"1","listTaskModel":[)" + list + "]}";
}

class TaskScreensTest : public home_test::HomeFixture {
protected:
    // Level 20 is above the task's open level 10, so the bar may show unless a test lowers it. A
    // reward list from an earlier test is cleared, and NextDialog messages are counted as the sign
    // that a dialog has handed back to the queue.
    TaskScreensTest()
    {
        UserData::SetLevelPass(20);
        CommomRewardPopTip::Clear();
        AppMessenger::Instance().AddListener<>(static_cast<int>(MessageDefines::NextDialog),
                                               engine::Delegate<void()>([this] { ++nextDialogs; }));
    }
    // The bar goes before the reward list is cleared, and both go before HomeFixture's own
    // destructor runs.
    ~TaskScreensTest() override
    {
        bar.reset();
        CommomRewardPopTip::Clear();
    }

    static TaskManager& Task() { return TaskManager::Instance(); }

    /// Loads the task; tipped says whether its opening tip was shown already.
    void LoadTask(const std::vector<Step>& steps, bool tipped = true)
    {
        // The tip level is stored before loading, because loading with true as its second argument
        // sends TaskRefresh, and an existing bar redraws itself from it at once. 0 stands for a
        // tip not shown yet.
        TaskManager::set_nTaskTippedLevel(tipped ? 12 : 0);
        Task().InitTaskFromServer(TaskText(steps), true);
    }
    /// The home page's bar, built from its template under the UI root.
    MainUI_Task& Bar()
    {
        // Built on the first call only; later calls return the same bar as it was last drawn. A
        // test that changes the task data by hand therefore calls ShowTaskUI() again.
        if (!bar) {
            engine::GameObject* area =
                engine::Instantiate(MainUI_Task::kTemplatePath, &UIManager::Instance().Root()->GetGameObject());
            EXPECT_NE(area, nullptr);
            bar = std::make_unique<MainUI_Task>(area != nullptr ? &area->GetTransform() : nullptr);
            bar->ShowTaskUI();
        }
        return *bar;
    }
    bool BarShown() { return bar && bar->m_Trans && bar->m_Trans->GetGameObject().ActiveSelf(); }
    std::string BarText() { return bar && bar->m_TxtProgress ? bar->m_TxtProgress->Text() : "<none>"; }
    float BarFill() { return bar && bar->m_ImgProgress ? bar->m_ImgProgress->FillAmount() : -1.0f; }
    // Sends one queue entry and keeps the answer. The receiver writes Checked and ShowCount into
    // info during the broadcast; info lives on this stack frame, so both are copied out before it
    // ends.
    void Offer(DialogType type)
    {
        DialogInfo info(type, 1);
        AppMessenger::Instance().Broadcast<DialogInfo*>(static_cast<int>(MessageDefines::CheckDialog), &info);
        lastChecked = info.Checked;
        lastShows = info.ShowCount;
    }
    /// Gives n items to the pool and plays the gain; true once its callback ran.
    bool Gain(std::int32_t n)
    {
        // The items go straight into the pool, as if levels had been played, so the task must be
        // loaded before this is called.
        Task().m_TaskData->AddFightCollect(n);
        bool done = false;
        Bar().GiveFightReward([&done] { done = true; });
        // The gain either ends on its own, when no reward is to be listed, or stops at a reward
        // list that waits to be closed. Waiting for the callback alone would never get past the
        // list. The 900 bounds the wait, so a gain that hangs returns false.
        driver->StepUntil([&] { return done || CommomRewardPopTip::Existing() != nullptr; }, 900);
        if (CommomRewardPopTip* list = CommomRewardPopTip::Existing()) {
            driver->StepSeconds(1.5f);
            list->OnCloseBtnClick();
            driver->StepUntil([&] { return done; }, 900);
        }
        return done;
    }

    std::unique_ptr<MainUI_Task> bar;
    int nextDialogs = 0;
    bool lastChecked = false;
    int lastShows = 0;
};

TEST(TaskStepRewardsTest, EntriesAreReadLenientlyAndRepeatedIdsSum)
{
    struct Case {
        const char* text;
        ItemCountMap expected;
        std::size_t warnings;
    };
    // In the first text "x" costs one warning and the two entries for 99991 add up to 50 + 30 =
    // 80. In the fourth, "a:1", "10012:b" and ":" each cost a warning and only 10013:2 remains. An
    // empty text has no entries and gives no warning.
    const std::vector<Case> cases = {
        {"99991:50#x#99991:30", {{99991, 80}}, 1},
        {"99991:100#10011:1", {{99991, 100}, {10011, 1}}, 0},
        {"", {}, 0},
        {"a:1#10012:b#:#10013:2", {{10013, 2}}, 3},
        {"99993:3600#99991:5#99993:60", {{99993, 3660}, {99991, 5}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::ScopedLogCapture log;
        const ItemCountMap read = TaskStepRewards::Read(c.text);
        EXPECT_EQ(read, c.expected);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings);
    }
}

TEST_F(TaskScreensTest, EveryTemplateLoadsAndBindsWhatItsScreenAsks)
{
    LoadTask({{5, "99991:10"}, {5, "99991:10#10011:1"}});
    MainUI_Task& b = Bar();
    // A bound member is null when the template lacks the object it is looked up from, so these
    // checks catch a renamed or missing child before any test of behaviour does.
    EXPECT_TRUE(b.m_ImgProgress && b.m_TxtProgress && b.m_TxtTimeShort && b.m_TxtTimeLong && b.m_TransReward &&
                b.m_CanvasGroup && b.m_RewardParent && b.m_TransRewardPos && b.m_ImgReward && b.m_ImgBallon);
    EXPECT_FALSE(b.m_CanvasGroup->BlocksRaycasts());

    TaskDetailPanel::ShowTaskDetail();
    driver->StepSeconds(0.5f);
    TaskDetailPanel* detail = TaskDetailPanel::Instance();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->m_ScrollView && detail->m_Content && detail->m_TipBubble && detail->m_TxtTitle &&
                detail->m_ImgFill && detail->m_TxtProgress && detail->m_TxtTimeShort && detail->m_TxtTimeLong &&
                detail->m_ImgReward && detail->m_ImgBallon && detail->m_RewardTip);
    // The detail dialog is closed and given time to leave before the next one is opened.
    detail->HideView({});
    driver->StepSeconds(0.5f);

    ASSERT_TRUE(TaskOpenTipDialog::ShowTaskOpenTipDialog({}, false, TaskOpenTipDialog::kPageDetail));
    driver->StepSeconds(0.5f);
    TaskOpenTipDialog* tip = TaskOpenTipDialog::Instance();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->m_BtnClose && tip->m_TxtTitle && tip->m_ImgFill && tip->m_TxtProgress && tip->m_ImgBallon &&
                tip->m_ImgReward && tip->m_TaskIcon && tip->m_TxtTimeShort && tip->m_TxtTimeLong && tip->m_TxtDesc &&
                tip->m_BtnPlay && tip->m_TxtPlay);
    // The dialog uses the large picture, named after the task's Icon with "_Big" added.
    EXPECT_EQ(tip->m_TaskIcon->GetSprite() ? tip->m_TaskIcon->GetSprite()->name : "", "Task_Flower_Big");

    // Instance() hands out a dialog in any case, while Existing(), used by the other tests, may
    // return null and so tells whether an animation is there.
    TaskRewardAniDialog& ani = TaskRewardAniDialog::Instance();
    EXPECT_TRUE(ani.m_ImgMask && ani.m_UIParticle && ani.m_ButClaim && ani.m_Trans);
    EXPECT_TRUE(engine::Templates::Exists(TaskConfig::TaskFlyPrafabPath));

    TaskRewardUIPanel* panel = TaskRewardUIPanel::ShowView("99991:5");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ClaimTran && panel->StartTran && panel->EndTran && panel->LeftTran && panel->RightTran);
}

TEST_F(TaskScreensTest, TheBarShowsOnlyWhileGoingReachedAndTippedWithTheCurrentStep)
{
    struct Case {
        const char* name;
        int passed;
        bool tipped;
        bool shown;
    };
    // Each failing case breaks one condition and keeps the other, so that neither can hide behind
    // its partner.
    for (const Case& c : {Case{"level reached, tip shown", 20, true, true}, Case{"tip not shown", 20, false, false},
                          Case{"level not reached", 5, true, false}}) {
        SCOPED_TRACE(c.name);
        UserData::SetLevelPass(c.passed);
        LoadTask({{5, "99991:10"}, {8, "99991:10"}}, c.tipped);
        Bar().ShowTaskUI();
        EXPECT_EQ(BarShown(), c.shown);
    }
    UserData::SetLevelPass(20);
    LoadTask({{5, "99991:10"}, {8, "10011:2"}});
    // Setting the field sends no message, so the bar is redrawn by hand below. 2 of 5 then fills
    // 0.4.
    Task().m_TaskData->m_nCollectNum = 2;
    Bar().ShowTaskUI();
    EXPECT_EQ(BarText(), "2/5");
    EXPECT_FLOAT_EQ(BarFill(), 0.4f);
    EXPECT_TRUE(Shown("TaskArea/ImgTime/TxtTimeLong")) << "two hours left reads 02:00:00";
    EXPECT_FALSE(Shown("TaskArea/ImgTime/TxtTimeShort"));
    EXPECT_EQ(Text("TaskArea/ImgTime/TxtTimeLong"), "02:00:00");

    // A step whose target is 0 or less shows a full bar.
    LoadTask({{0, "99991:10"}, {5, "99991:10"}});
    EXPECT_FLOAT_EQ(BarFill(), 1.0f) << "TaskRefresh redraws the bar";
    EXPECT_EQ(BarText(), "0/0");

    // The task ending hides the bar.
    Task().m_emTaskStatus = ENUM_TASK_STATUS::EM_TASK_OVER;
    AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::TaskRefresh));
    EXPECT_FALSE(BarShown());
}

TEST_F(TaskScreensTest, TheProgressTextRoundsHalfToEvenAndTheFillMovesTwoUnitsASecond)
{
    struct Case {
        float fill;
        int target;
        const char* text;
    };
    // The first three products fall exactly on a half: 0.625 * 4 = 2.5 gives 2, 0.375 * 4 = 1.5
    // gives 2 and 0.875 * 4 = 3.5 gives 4. Rounding halves up would give 3 for the first. These
    // fills are exact in binary, so no float error moves them off the half.
    for (const Case& c : {Case{0.625f, 4, "2/4"}, Case{0.375f, 4, "2/4"}, Case{0.875f, 4, "4/4"},
                          Case{0.1f, 10, "1/10"}, Case{1.0f, 0, "0/0"}}) {
        EXPECT_EQ(MainUI_Task::ProgressTextAt(c.fill, c.target), c.text) << c.fill << " of " << c.target;
    }
    LoadTask({{4, "99991:10"}});
    MainUI_Task& b = Bar();
    bool done = false;
    // The fill runs from 0 to 2 / 4 = 0.5 at two units a second, which takes 0.25 s. The steps of
    // 0.2 s and 0.1 s therefore end just before and just after it.
    b.ShowProgressAnima(2, 4, [&done] { done = true; });
    driver->StepSeconds(0.2f);
    EXPECT_FALSE(done) << "half a bar takes 0.25 s";
    driver->StepSeconds(0.1f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(BarFill(), 0.5f);
    EXPECT_EQ(BarText(), "2/4");
}

TEST_F(TaskScreensTest, TheQueuesTaskOpenOpensPageOneAndItsCloseStoresTheTipAndShowsTheBar)
{
    LoadTask({{5, "99991:10"}}, false);
    Bar();
    EXPECT_FALSE(BarShown());
    Offer(DialogType::TaskOpen);
    // The entry is answered during the broadcast, but the queue must not move on until the dialog
    // has closed; nextDialogs is therefore still 0 further down.
    EXPECT_TRUE(lastChecked);
    EXPECT_EQ(lastShows, 1);
    driver->StepSeconds(0.5f);
    TaskOpenTipDialog* tip = TaskOpenTipDialog::Instance();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->m_nPageType, 1);
    EXPECT_TRUE(tip->CheckNext);
    EXPECT_FALSE(Shown("TaskOpenTipDialog/Frame/Top/BtnClose"));
    // When the language table has no text for the key, the button falls back to the fixed word.
    const std::string expected = I18n::GetValue("GameLoseBnt").empty() ? "Continue" : I18n::GetValue("GameLoseBnt");
    EXPECT_EQ(Text("TaskOpenTipDialog/Frame/Bottom/BtnPlay/startBtnTip"), expected);
    EXPECT_EQ(nextDialogs, 0) << "the dialog hands back when it closes";

    ASSERT_TRUE(driver->Tap(Ui("TaskOpenTipDialog/Frame/Bottom/BtnPlay")));
    driver->StepSeconds(0.6f);
    EXPECT_EQ(TaskOpenTipDialog::Instance(), nullptr);
    EXPECT_EQ(nextDialogs, 1);
    // Closing stores the level passed at that time, which is the 20 set by the fixture. From then
    // on the tip counts as shown, and the bar may appear.
    EXPECT_EQ(TaskManager::nTaskTippedLevel(), 20);
    EXPECT_TRUE(BarShown());

    // Once tipped, the entry only moves the queue on.
    Offer(DialogType::TaskOpen);
    EXPECT_EQ(nextDialogs, 2);
    EXPECT_EQ(TaskOpenTipDialog::Instance(), nullptr);
}

TEST_F(TaskScreensTest, PageOneSaysContinueWithoutALanguageText)
{
    I18n::SetLanguage(LanguageType::NO);
    LoadTask({{5, "99991:10"}}, false);
    Bar();
    Offer(DialogType::TaskOpen);
    driver->StepSeconds(0.5f);
    // The fallback can be checked only if the table really gives nothing without a language, hence
    // the condition.
    if (I18n::GetValue("GameLoseBnt").empty()) {
        EXPECT_EQ(Text("TaskOpenTipDialog/Frame/Bottom/BtnPlay/startBtnTip"), "Continue");
    }
    I18n::SetLanguage(LanguageType::EN);
    TaskOpenTipDialog::ShowTaskOpenTipDialog({}, false, TaskOpenTipDialog::kPageQueue);
    EXPECT_EQ(Text("TaskOpenTipDialog/Frame/Bottom/BtnPlay/startBtnTip"), "Continue") << "the table's own word";
}

TEST_F(TaskScreensTest, TaskProgressWithAnEmptyPoolReloadsTheTaskAndMovesOn)
{
    LoadTask({{5, "99991:10"}});
    Bar();
    // The stored remote text has target 9 and the loaded one has 5. The target read after the
    // reload thus tells which text was used.
    RemoteConfig::SaveConfig(RemoteConfigType::TopCollectTask, TaskText({{9, "99991:1"}}));
    Task().InitTaskFromServer(TaskText({{5, "99991:10"}}), false);
    Offer(DialogType::TaskProgress);
    EXPECT_TRUE(lastChecked);
    EXPECT_EQ(nextDialogs, 1);
    EXPECT_TRUE(Task().IsFromServer()) << "reloaded from the stored remote text";
    EXPECT_EQ(Task().m_TaskModel->listTaskModel[0].nTargetNum, 9);
    EXPECT_EQ(TaskRewardAniDialog::Existing(), nullptr) << "no animation";
    // The stored text would outlive this test and be picked up by later loads.
    RemoteConfig::RemoveConfig(RemoteConfigType::TopCollectTask);
}

TEST_F(TaskScreensTest, APoolShortOfTheStepFillsPartlyWithoutAListAndIsCounted)
{
    LoadTask({{8, "99991:10"}, {5, "99991:10"}});
    Bar();
    const std::int32_t coins = UserData::m_nCoin();
    // 3 items do not reach the target of 8, so they move from the pool to the step and nothing
    // more happens: no list, no coins, no event.
    ASSERT_TRUE(Gain(3));
    EXPECT_EQ(CommomRewardPopTip::ShowCount(), 0);
    EXPECT_EQ(Task().m_TaskData->m_nCollectNum, 3);
    EXPECT_EQ(Task().m_TaskData->m_nFightCollectNum, 0);
    EXPECT_EQ(EncryptSet::GetString("TaskDetail_7", ""), "0#3#0") << "saved";
    EXPECT_EQ(BarText(), "3/8");
    EXPECT_EQ(UserData::m_nCoin(), coins);
    EXPECT_EQ(TaskRewardAniDialog::Existing(), nullptr);
    EXPECT_TRUE(AppEventLabels("topTask").empty());
}

TEST_F(TaskScreensTest, AStepAndItsRewardSurviveAKillAtEveryCommitTogether)
{
    const std::vector<Step> steps{{4, "99991:50"}, {10, "99991:5"}};
    LoadTask(steps);
    Task().m_TaskData->m_nCollectNum = 1;
    // The starting progress must be saved before Seed(), since each restart below rebuilds the
    // task from what was stored.
    Task().m_TaskData->Save();
    const std::int32_t coins = UserData::m_nCoin();
    // Acts as the restart after a kill: the memory of the run is dropped, the user data is read
    // again and the task is loaded with its saved progress.
    services_test::KillHarness harness([&] {
        UserData::ResetForNewRun();
        UserData::Init();
        Task().InitTaskFromServer(TaskText(steps), true);
    });
    harness.Seed();
    int rewarded = 0;
    const int kills = harness.AtEveryCommit([this] { return Gain(3); },
                                            [&](std::uint64_t k) {
                                                const TaskData& data = *Task().m_TaskData;
                                                // 1 collected and 3 gained make 4, just the first
                                                // target. After a kill only two outcomes are
                                                // allowed: the step done, 50 coins added and no
                                                // items left, or the step open with the coins
                                                // unchanged. In the open case there is 1 item if the
                                                // gain was not yet saved and 4 if it was.
                                                const bool done = data.m_nTaskIndex == 1;
                                                const std::int32_t items = data.m_nCollectNum + data.m_nFightCollectNum;
                                                EXPECT_EQ(UserData::m_nCoin(), done ? coins + 50 : coins) << k;
                                                if (done) {
                                                    EXPECT_EQ(items, 0) << k;
                                                } else {
                                                    EXPECT_EQ(data.m_nTaskIndex, 0) << k;
                                                    EXPECT_TRUE(items == 1 || items == 4) << k << ": " << items;
                                                }
                                                rewarded += done ? 1 : 0;
                                            });
    EXPECT_GE(kills, 1);
    // At least one kill has to fall after the step was completed, or the branch with the reward
    // would never have been tested.
    EXPECT_GT(rewarded, 0);
    EXPECT_LT(rewarded, kills + 1);
}

TEST_F(TaskScreensTest, APoolOverTwoStepsFillsBothAndListsTheSummedRewardsOnce)
{
    // 1 collected and 7 gained make 8: 4 finish the first step, 3 the second, and 1 is left for
    // the third. The rewards add up to 50 + 30 + 20 = 100 of item 99991 and 2 of item 10011.
    LoadTask({{4, "99991:50#x#99991:30"}, {3, "99991:20#10011:2"}, {10, "99991:5"}});
    Task().m_TaskData->m_nCollectNum = 1;
    Bar();
    const std::int32_t coins = UserData::m_nCoin();
    const std::int32_t props = UserData::GetItemNum(10011);
    engine::ScopedLogCapture log;
    ASSERT_TRUE(Gain(7));
    EXPECT_EQ(CommomRewardPopTip::ShowCount(), 1);
    EXPECT_EQ(CommomRewardPopTip::LastRewards(), (ItemCountMap{{99991, 100}, {10011, 2}}));
    EXPECT_EQ(CommomRewardPopTip::LastTitle(),
              I18n::GetValue("TaskAward").empty() ? "TaskAward" : I18n::GetValue("TaskAward"));
    EXPECT_EQ(UserData::m_nCoin(), coins + 100);
    EXPECT_EQ(UserData::GetItemNum(10011), props + 2);
    // The rewards are both granted and listed, yet the broken entry may be reported only once.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << "the broken entry \"x\"";
    EXPECT_EQ(Task().GetTaskIndex(), 2);
    EXPECT_EQ(Task().m_TaskData->m_nCollectNum, 1);
    // Both steps share one event, whose label carries the summed rewards as id#count pairs joined
    // by ';'.
    EXPECT_EQ(AppEventLabels("topTask"), (std::vector<std::string>{"2_99991#100;10011#2"}));
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(BarText(), "1/10");
    EXPECT_EQ(TaskRewardAniDialog::Existing(), nullptr);
}

TEST_F(TaskScreensTest, ThePoolCompletingTheLastStepHidesTheBarAfterTheList)
{
    // The only step needs 2 of the 5 items, so the task is completed and the bar has nothing left
    // to show.
    LoadTask({{2, "99991:50#x#99991:30"}});
    Bar();
    const std::int32_t coins = UserData::m_nCoin();
    engine::ScopedLogCapture log;
    int refreshes = 0;
    AppMessenger::Instance().AddListener<>(static_cast<int>(MessageDefines::TaskRefresh),
                                           engine::Delegate<void()>([&refreshes] { ++refreshes; }));
    ASSERT_TRUE(Gain(5));
    EXPECT_TRUE(Task().bTaskCompleteAll());
    EXPECT_GE(refreshes, 1);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(CommomRewardPopTip::ShowCount(), 1);
    EXPECT_EQ(UserData::m_nCoin(), coins + 80) << "the broken entry is skipped, the repeated id sums";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(TaskScreensTest, AStepWhoseRewardIsAllBrokenStillCompletesWithoutAList)
{
    // The reward has no readable entry. The step must still complete with 1 of the 2 items and
    // pass the other on; a step that waited for a valid reward would block the task for good.
    LoadTask({{1, "nothing"}, {4, "99991:10"}});
    Bar();
    engine::ScopedLogCapture log;
    ASSERT_TRUE(Gain(2));
    EXPECT_EQ(CommomRewardPopTip::ShowCount(), 0);
    EXPECT_EQ(Task().GetTaskIndex(), 1);
    EXPECT_EQ(Task().m_TaskData->m_nCollectNum, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    // With no rewards the label ends right after the underscore.
    EXPECT_EQ(AppEventLabels("topTask"), (std::vector<std::string>{"1_"}));
}

// Items added to the pool while its gain plays: the rewards of exactly the steps the count completes.
struct GainDuring {
    const char* name;
    // Items in the pool when the gain starts, from which the animation is planned.
    std::int32_t before;
    // Items added 0.3 s later, while the animation is still playing.
    std::int32_t during;
    // Coins expected on top of the starting amount, which must match the completed steps counted
    // by index.
    std::int32_t coins;
    std::int32_t index;
};

// GoogleTest finds this function by its name and prints the row's name in its output, not the raw
// bytes of the struct.
void PrintTo(const GainDuring& row, std::ostream* out) { *out << row.name; }

class TaskGainDuringTest : public TaskScreensTest, public ::testing::WithParamInterface<GainDuring> {};

TEST_P(TaskGainDuringTest, GrantsTheRewardsOfTheStepsTheCountCompletes)
{
    const GainDuring& row = GetParam();
    LoadTask({{3, "99991:10"}, {3, "99991:20"}, {10, "99991:5"}});
    Bar();
    const std::int32_t coins = UserData::m_nCoin();
    Task().m_TaskData->AddFightCollect(row.before);
    bool done = false;
    Bar().GiveFightReward([&done] { done = true; });
    // Long enough for the animation to have begun and too short for it to end, so the items added
    // next arrive between the plan and the count.
    driver->StepSeconds(0.3f);
    ASSERT_NE(TaskRewardAniDialog::Existing(), nullptr) << "still playing";
    Task().m_TaskData->AddFightCollect(row.during);
    driver->StepUntil([&] { return done || CommomRewardPopTip::Existing() != nullptr; }, 900);
    // Both endings are accepted, with a list to close and without one; the coins and the index
    // below are what counts.
    if (CommomRewardPopTip* list = CommomRewardPopTip::Existing()) {
        driver->StepSeconds(1.5f);
        list->OnCloseBtnClick();
        driver->StepUntil([&] { return done; }, 900);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(UserData::m_nCoin(), coins + row.coins);
    EXPECT_EQ(Task().GetTaskIndex(), row.index);
    EXPECT_EQ(Task().m_TaskData->m_nFightCollectNum, 0) << "the whole pool is counted";
}

// With targets 3, 3 and 10, the first row counts 4 + 3 = 7 items: two steps are done for 10 + 20 =
// 30 coins, with 1 item over. The second counts 2 + 1 = 3 and completes one step that the 2 alone
// would not have reached. The third keeps its 4 items and also completes one step.
INSTANTIATE_TEST_SUITE_P(TaskScreens, TaskGainDuringTest,
                         ::testing::Values(GainDuring{"AListPlannedForOneStepCountedOverTwo", 4, 3, 30, 2},
                                           GainDuring{"NoListPlannedOneStepCounted", 2, 1, 10, 1},
                                           GainDuring{"NothingAddedThePlanStands", 4, 0, 10, 1}),
                         [](const ::testing::TestParamInfo<GainDuring>& info) { return std::string(info.param.name); });

TEST_F(TaskScreensTest, TheQueuesTaskProgressPlaysTheGainAndHandsBackOnce)
{
    LoadTask({{3, "99991:10"}, {3, "99991:10"}});
    Bar();
    Task().m_TaskData->AddFightCollect(4);
    Offer(DialogType::TaskProgress);
    EXPECT_EQ(nextDialogs, 0) << "the gain plays first";
    ASSERT_NE(TaskRewardAniDialog::Existing(), nullptr);
    driver->StepUntil([] { return CommomRewardPopTip::Existing() != nullptr; }, 900);
    ASSERT_NE(CommomRewardPopTip::Existing(), nullptr);
    driver->StepSeconds(1.5f);
    CommomRewardPopTip::Existing()->OnCloseBtnClick();
    driver->StepUntil([this] { return nextDialogs > 0; }, 900);
    // One more second is played after the first message, so that a second one sent late would be
    // seen.
    driver->StepSeconds(1.0f);
    EXPECT_EQ(nextDialogs, 1);
}

TEST_F(TaskScreensTest, TheBarGoingAwayMidGainStillGrantsAndHandsBack)
{
    LoadTask({{3, "99991:10"}, {3, "99991:10"}});
    Bar();
    const std::int32_t coins = UserData::m_nCoin();
    Task().m_TaskData->AddFightCollect(4);
    bool done = false;
    Bar().GiveFightReward([&done] { done = true; });
    driver->StepSeconds(0.3f);
    // Destroys the bar while its animation plays. The count, the reward list and the callback must
    // not depend on it, or the items would be lost and the queue would wait forever.
    bar.reset();
    driver->StepUntil([] { return CommomRewardPopTip::Existing() != nullptr; }, 900);
    ASSERT_NE(CommomRewardPopTip::Existing(), nullptr);
    driver->StepSeconds(1.5f);
    CommomRewardPopTip::Existing()->OnCloseBtnClick();
    driver->StepUntil([&done] { return done; }, 900);
    EXPECT_TRUE(done);
    EXPECT_EQ(UserData::m_nCoin(), coins + 10);
    // Of the 4 items, 3 completed the first step for its 10 coins and 1 went to the second.
    EXPECT_EQ(Task().m_TaskData->m_nCollectNum, 1);
}

TEST_F(TaskScreensTest, TheDetailDialogListsTheStepsAndTogglesTheTooltipOfSeveralRewards)
{
    LoadTask({{2, "99991:10"}, {3, "99991:10#10011:1"}, {4, "10012:1"}});
    // The index and m_GoingTask describe the same step and have to be changed together. The
    // pointer leads into the loaded model's own list.
    Task().m_TaskData->m_nTaskIndex = 1;
    Task().m_TaskData->m_GoingTask = &Task().m_TaskModel->listTaskModel[1];
    Bar();
    ASSERT_TRUE(driver->Tap(Ui("TaskArea/ImgBottom")));
    driver->StepSeconds(0.5f);
    TaskDetailPanel* detail = TaskDetailPanel::Instance();
    ASSERT_NE(detail, nullptr);
    const std::string content = "TaskDetail/Frame/ScrollView/Viewport/Content/";
    const std::vector<engine::LoopListViewItem*> items = detail->m_ScrollView->ShownItems();
    ASSERT_EQ(items.size(), 3u);
    struct Row {
        bool got, reward, lock, bar;
        const char* circle;
    };
    // The first step is done, the second is going and the third is still locked. The bar is drawn
    // for all but the last step, and the circle's picture differs between done and not done.
    const std::vector<Row> rows = {{true, false, false, true, "Task_105"},
                                   {false, true, false, true, "Task_106"},
                                   {false, true, true, false, "Task_106"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        engine::GameObject& g = items[i]->GetGameObject();
        EXPECT_EQ(g.Find("ImgGot")->ActiveSelf(), rows[i].got);
        EXPECT_EQ(g.Find("ImgReward")->ActiveSelf(), rows[i].reward);
        EXPECT_EQ(g.Find("ImgLock")->ActiveSelf(), rows[i].lock);
        EXPECT_EQ(g.Find("ImgBar")->ActiveSelf(), rows[i].bar);
        EXPECT_EQ(g.Find("ImgProgress/Text")->GetComponent<engine::TextGraphic>()->Text(), std::to_string(i + 1));
        EXPECT_EQ(g.Find("ImgProgress/ImgCircle")->GetComponent<engine::Image>()->GetSprite()->name, rows[i].circle);
        // Only the step that is going, the second, has its progress image switched on.
        EXPECT_EQ(g.Find("ImgProgress")->GetComponent<engine::Image>()->Enabled(), i == 1);
    }
    // One reward: no tooltip. Two: the tooltip opens with them, and a second tap closes it.
    ASSERT_TRUE(driver->Tap(items[0]->GetGameObject()));
    driver->StepSeconds(0.3f);
    EXPECT_FALSE(detail->m_RewardTip->GetGameObject().ActiveSelf());
    ASSERT_TRUE(driver->Tap(items[1]->GetGameObject()));
    driver->StepSeconds(0.3f);
    EXPECT_TRUE(detail->m_RewardTip->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Shown("TaskDetail/Frame/RewardTip/Rewards/Reward0"));
    EXPECT_TRUE(Shown("TaskDetail/Frame/RewardTip/Rewards/Reward1"));
    EXPECT_FALSE(Shown("TaskDetail/Frame/RewardTip/Rewards/Reward2"));
    // The tooltip keeps the order of the reward text, so Reward1 shows the second entry, 10011:1.
    EXPECT_EQ(Text("TaskDetail/Frame/RewardTip/Rewards/Reward1/Image/Txt"), UserData::GetItemNumTxt(10011, 1).first);
    ASSERT_TRUE(driver->Tap(items[1]->GetGameObject()));
    driver->StepSeconds(0.3f);
    EXPECT_FALSE(detail->m_RewardTip->GetGameObject().ActiveSelf());

    // The hint button opens the explanation page; its close comes back to the detail dialog.
    ASSERT_TRUE(driver->Tap(Ui("TaskDetail/Frame/BtnTip")));
    driver->StepSeconds(0.6f);
    ASSERT_NE(TaskOpenTipDialog::Instance(), nullptr);
    // The detail dialog leaves while the explanation is open, so finding it again after the close
    // proves that it was reopened.
    EXPECT_EQ(TaskDetailPanel::Instance(), nullptr);
    EXPECT_EQ(TaskOpenTipDialog::Instance()->m_nPageType, 2);
    EXPECT_TRUE(Shown("TaskOpenTipDialog/Frame/Top/BtnClose"));
    // This page was not opened by the dialog queue, so closing it must not move the queue on.
    EXPECT_FALSE(TaskOpenTipDialog::Instance()->CheckNext);
    ASSERT_TRUE(driver->Tap(Ui("TaskOpenTipDialog/Frame/Top/BtnClose")));
    driver->StepSeconds(0.6f);
    EXPECT_EQ(TaskOpenTipDialog::Instance(), nullptr);
    ASSERT_NE(TaskDetailPanel::Instance(), nullptr);

    // The task ending closes it.
    driver->StepSeconds(0.5f);
    // The status alone tells the dialog nothing; it closes on the TaskRefresh sent next.
    Task().m_emTaskStatus = ENUM_TASK_STATUS::EM_TASK_OVER;
    AppMessenger::Instance().Broadcast<>(static_cast<int>(MessageDefines::TaskRefresh));
    driver->StepSeconds(0.6f);
    EXPECT_EQ(TaskDetailPanel::Instance(), nullptr);
}

TEST_F(TaskScreensTest, TheRewardPanelLaysTheRewardsOutAndGrantsThemOnClaim)
{
    const std::int32_t coins = UserData::m_nCoin();
    const std::int32_t props = UserData::GetItemNum(10011);
    // The entry "x" is dropped, so two rewards remain to be laid out.
    TaskRewardUIPanel* panel = TaskRewardUIPanel::ShowView("99991:50#x#10011:2");
    ASSERT_NE(panel, nullptr);
    int closed = 0;
    panel->AddCloseCallback([&closed] { ++closed; });
    EXPECT_EQ(panel->Rewards.size(), 2u);
    driver->StepSeconds(0.5f);
    // The claim button appears only some time after the panel opens: still hidden at 0.5 s, shown
    // at 1.5 s. A tap sent too early would find nothing to press.
    EXPECT_FALSE(Shown("TaskRewardUIPanel/Frame/Claim"));
    driver->StepSeconds(1.0f);
    EXPECT_TRUE(Shown("TaskRewardUIPanel/Frame/Claim"));
    ASSERT_TRUE(driver->Tap(Ui("TaskRewardUIPanel/Frame/Claim/ButContinue")));
    driver->StepSeconds(0.6f);
    EXPECT_EQ(UserData::m_nCoin(), coins + 50);
    EXPECT_EQ(UserData::GetItemNum(10011), props + 2);
    EXPECT_EQ(closed, 1);
}

} // namespace

namespace {

TEST_F(TaskScreensTest, PlayOnTheExplanationPageClosesItAndAsksTheLevelRun)
{
    // Level 1 is below the task's open level 10, unlike the fixture's 20; the explanation page
    // opens all the same.
    UserData::SetLevelPass(1);
    EnergyController::Instance().InitEnergy(false);
    LoadTask({{5, "99991:10"}});
    int asked = 0;
    // The subscription lasts as long as this variable, so it has to be kept although it is not
    // used again.
    auto results = AppArchitecture::Interface().RegisterEvent<EvtEnterLevelResult>(
        [&asked](const EvtEnterLevelResult&) { ++asked; });
    ASSERT_TRUE(TaskOpenTipDialog::ShowTaskOpenTipDialog({}, false, TaskOpenTipDialog::kPageDetail));
    driver->StepSeconds(0.5f);
    EXPECT_EQ(Text("TaskOpenTipDialog/Frame/Bottom/BtnPlay/startBtnTip"),
              I18n::GetValue("RoadTipBtn").empty() ? "Play" : I18n::GetValue("RoadTipBtn"));
    ASSERT_TRUE(driver->Tap(Ui("TaskOpenTipDialog/Frame/Bottom/BtnPlay")));
    driver->StepSeconds(0.6f);
    EXPECT_EQ(TaskOpenTipDialog::Instance(), nullptr);
    EXPECT_EQ(TaskDetailPanel::Instance(), nullptr) << "play does not go back to the detail dialog";
    // One tap on play must ask for the level once, which shows as a single result event.
    EXPECT_EQ(asked, 1);
}

} // namespace
