// The level run, step by step, as scripted runs over the fake gameplay node: entry guards, set-up,
// win, revive, lose, fail, replay, retry, next, pause, quit, the level clock and the play-test mode.
#include "tests/shell/support/ShellFixture.h"

#include "ads_analytics/reporting/BussinessEventTrack.h"
#include "home/EnergyController.h"
#include "services/EncryptSet.h"
#include "services/GameConfig.h"
#include "services/UserData.h"
#include "shell/AppEvents.h"
#include "shell/ui/GameFailPanel.h"
#include "shell/ui/GameLosePanel.h"
#include "shell/ui/GamePausePanel.h"
#include "shell/ui/GameQuitTipPanel.h"
#include "shell/ui/GameRetryTipPanel.h"
#include "shell/ui/GameWinPanel.h"
#include "shell/ui/MoreLife.h"
#include "shop/WatchAdRemoveAdView.h"

#include "engine/log/ScopedLogCapture.h"
#include "foundation/notify/NotificationController.h"
#include "shell/level/EditorNotifyConst.h"

#include <fstream>

namespace {

using shell_test::ShellTest;

// Plays levels without real gameplay: a fake node takes the place of the game, and the tests call
// the run's steps as the panels and the node would. Results are read from the lives, the saved
// progress and loss count, the queued business records, the analytics calls and the open panels. A
// node is added before EnterGamePlay, its first Move really starts the run, and the driver's steps
// move the level clock. Quitting, losing and the clock depend on whether that first move has
// happened. A record set through DebugRun turns the run into a play-test that leaves lives and
// progress alone.
class LevelRunTest : public ShellTest {
protected:
    LevelRunTest()
    {
        StartRunServices();
        // The handler captures this, so the subscription is kept in a member and ends with the
        // fixture. Failed entries are received too but add 0.
        results = AppArchitecture::Interface().RegisterEvent<EvtEnterLevelResult>(
            [this](const EvtEnterLevelResult& e) { entered += e.Success ? 1 : 0; });
        homes = AppArchitecture::Interface().RegisterEvent<EvtHomeScene>([this](const EvtHomeScene&) { ++home; });
    }

    static std::int32_t Lives() { return EnergyController::Instance().m_nEnergy; }
    // The saved count. Run().FailedTimes() is the separate count in memory, and the two can differ
    // after a run is left.
    static std::int32_t FailedTimes() { return EncryptSet::GetInt("LevelFailedTimes", 0); }
    /// The queued business records with this action.
    static std::vector<engine::Json> Queued(const std::string& action)
    {
        // Copies the matching records and leaves the queue as it is, so the sizes grow over a
        // whole test and count all reports so far.
        std::vector<engine::Json> found;
        for (const engine::Json& record : BussinessEventTrack::Instance().waitReportListJson()) {
            // A record without an action yields a null value, which does not equal the text and is
            // passed over.
            if (record.value("action", engine::Json()) == action) {
                found.push_back(record);
            }
        }
        return found;
    }
    /// How often the analytics event was logged to the app analytics SDK.
    std::size_t Logged(const std::string& name)
    {
        // Counts over the calls recorded so far, so a test compares with an earlier value to see
        // what one step added.
        std::size_t count = 0;
        for (const engine::sdk::SdkCall& call : Calls("appAnalytics")) {
            count += call.args.value("name", std::string()) == name ? 1 : 0;
        }
        return count;
    }
    template <class T>
    bool IsOpen()
    {
        return UIManager::Instance().bIsPageExist<T>();
    }
    /// Entered and started (the node's first move).
    FakeGameplayNode& EnterAndStart()
    {
        // The node has to exist before the run is entered, because entering prepares it.
        FakeGameplayNode& node = AddNode();
        Run().EnterGamePlay(true);
        node.Move();
        return node;
    }

    // The counters are declared before the subscriptions and so outlive them: members are
    // destroyed in reverse order, and no handler can write to a counter that is gone.
    int entered = 0;
    int home = 0;
    engine::ScopedSubscription results;
    engine::ScopedSubscription homes;
};

TEST_F(LevelRunTest, EnteringSpendsALifeAndQueuesEnterStageAWinGivesItBackAndPassesTheLevel)
{
    ASSERT_EQ(Lives(), 5);
    FakeGameplayNode& node = AddNode();
    Run().EnterGamePlay(true);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(Lives(), 4);
    ASSERT_EQ(Queued("enterStage").size(), 1u);
    // No level has been passed yet, so the run plays level 1, one above the passed level.
    EXPECT_EQ(Queued("enterStage")[0]["level"], 1);
    EXPECT_EQ(Run().GameStep(), LevelDataManager::Instance().CurrentLevelConfig()->step);
    EXPECT_FALSE(Run().IsGameRealStart());

    // A second before the first move does not count.
    driver->StepSeconds(1.0f);
    node.Move();
    EXPECT_TRUE(Run().IsGameRealStart());
    // The clock moves in steps of 0.1 s, so 3.05 s completes 30 steps and a duration of 3. The
    // extra 0.05 s keeps the result off the exact boundary.
    driver->StepSeconds(3.05f);
    Run().ShowLevelSuccess();
    // The life spent on entering comes back, 4 to 5. A win therefore costs nothing and a loss
    // costs one life.
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(UserData::PassLevel(), 1);
    EXPECT_EQ(FailedTimes(), 0);
    ASSERT_EQ(Queued("finishStage").size(), 1u);
    EXPECT_EQ(Queued("finishStage")[0]["duration"], 3);
    EXPECT_TRUE(IsOpen<GameWinPanel>());

    // The next run is lost: the life stays spent and the loss is counted.
    Run().EnterNextLevel();
    EXPECT_EQ(node.Calls().back(), "InitGame");
    EXPECT_EQ(Lives(), 4);
    node.Move();
    // Running out of moves first opens the revive offer. The loss is not counted until
    // ShowLevelFail.
    Run().ShowLevelRevive(FailType::StepOut);
    EXPECT_TRUE(IsOpen<GameLosePanel>());
    ASSERT_EQ(Queued("reviveWindows").size(), 1u);
    EXPECT_EQ(Queued("reviveWindows")[0]["extra"], "Slot");
    Run().ShowLevelFail(); // the lose panel's decline
    EXPECT_TRUE(IsOpen<GameFailPanel>());
    EXPECT_EQ(FailedTimes(), 1);
    EXPECT_EQ(Lives(), 4);
    ASSERT_EQ(Queued("failedStage").size(), 1u);
    EXPECT_EQ(Queued("failedStage")[0]["extra"], "Slot");
    // Level 1 was passed above, so the lost run reports level 2.
    EXPECT_EQ(Queued("failedStage")[0]["level"], 2);

    // The fail panel's close leaves the run.
    Run().ExitGamePlay();
    EXPECT_EQ(node.Calls().back(), "ExitGame");
    EXPECT_EQ(home, 1);
    EXPECT_FALSE(Run().HasLevelClock());
    EXPECT_EQ(Run().FailedTimes(), 0);
    EXPECT_EQ(FailedTimes(), 1) << "only the count in memory is zeroed";
}

TEST_F(LevelRunTest, OnlyThePlayButtonsEntryAsksTheRemoveAdvertsOfferTheFirstLaunchsDoesNot)
{
    AddNode();
    // The counter is static and may already be above zero from earlier tests, so only differences
    // are compared.
    const std::int32_t asked = WatchAdRemoveAdView::ShowCount();
    Run().EnterGamePlay(false);
    EXPECT_EQ(WatchAdRemoveAdView::ShowCount(), asked);
    // Leaves the first run, so that the second entry starts anew and differs just in its argument.
    Run().ExitGamePlay();
    Run().EnterGamePlay(true);
    EXPECT_EQ(WatchAdRemoveAdView::ShowCount(), asked + 1);
    EXPECT_EQ(entered, 2);
}

TEST_F(LevelRunTest, EntryGuardsBeyondTheLastLevelAndWithoutLives)
{
    // With the last level passed there is no next one to play. The entry stops before spending a
    // life and opens no dialog.
    UserData::SetLevelPass(UserData::MaxLevel);
    Run().EnterGamePlay(true);
    EXPECT_EQ(entered, 0);
    EXPECT_EQ(Lives(), 5);
    EXPECT_TRUE(Queued("enterStage").empty());
    EXPECT_EQ(MoreLife::Instance(), nullptr);

    UserData::SetLevelPass(0);
    for (int i = 0; i < 5; ++i) {
        // Five single steps take the lives from 5 to 0.
        EnergyController::Instance().bAddEnergy(-1);
    }
    Run().EnterGamePlay(true);
    EXPECT_EQ(entered, 0);
    EXPECT_NE(MoreLife::Instance(), nullptr) << "the refill-lives dialog opens instead";
    EXPECT_TRUE(Queued("enterStage").empty());
    // A refused entry creates no level clock, so no half-started run is left behind.
    EXPECT_FALSE(Run().HasLevelClock());

    // Next level beyond the last one does nothing either.
    UserData::SetLevelPass(UserData::MaxLevel);
    Run().EnterNextLevel();
    EXPECT_FALSE(Run().HasLevelClock());
}

TEST_F(LevelRunTest, QuitBeforeTheFirstMoveGivesTheLifeBackWithoutALossAndAfterItAsks)
{
    FakeGameplayNode& node = AddNode();
    Run().EnterGamePlay(true);
    ASSERT_EQ(Lives(), 4);
    // No move has been made, so the run ends without asking: the life returns, 4 to 5, and no loss
    // is saved or reported.
    Run().ShowQuitTip();
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(home, 1) << "left at once after the interstitial gate (level 1: no advert)";
    EXPECT_FALSE(IsOpen<GameQuitTipPanel>());
    EXPECT_EQ(FailedTimes(), 0);
    EXPECT_TRUE(Queued("failedStage").empty());

    Run().EnterGamePlay(true);
    node.Move();
    Run().ShowQuitTip();
    EXPECT_TRUE(IsOpen<GameQuitTipPanel>());
    // The open dialog pauses the run, so staying has to go through GameResume to let it go on.
    EXPECT_FALSE(Run().IsGameRun());
    Run().GameResume(); // stay
    EXPECT_TRUE(Run().IsGameRun());
    // After the first move a quit is a loss: the life stays spent, the count goes up and a
    // failedStage record is queued.
    Run().GameQuit(); // confirm
    EXPECT_EQ(FailedTimes(), 1);
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(home, 2);
    ASSERT_EQ(Queued("failedStage").size(), 1u);
    EXPECT_EQ(Queued("failedStage")[0]["extra"], "Slot");
}

TEST_F(LevelRunTest, ARunWhoseNodeNeverCallsGameStartAlwaysQuitsForFree)
{
    FakeGameplayNode& node = AddNode("nostart");
    Run().EnterGamePlay(true);
    // This kind of node accepts moves but does not report the start, so the run stays in its state
    // before the first move.
    node.Move();
    node.Move();
    driver->StepSeconds(2.0f);
    EXPECT_FALSE(Run().IsGameRealStart());
    EXPECT_EQ(Run().LevelData.GameTime, 0.0f) << "the clock counts only after a resume or a revive";
    // Since the real start did not happen, the quit takes the free path: no dialog, the life back
    // and no loss.
    Run().ShowQuitTip();
    EXPECT_FALSE(IsOpen<GameQuitTipPanel>());
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(FailedTimes(), 0);
}

TEST_F(LevelRunTest, RetryCountsALossAndSpendsALifeAReplayFromTheFailPanelOnlySpends)
{
    FakeGameplayNode& node = EnterAndStart();
    ASSERT_EQ(Lives(), 4);
    Run().ShowRetryTip();
    EXPECT_TRUE(IsOpen<GameRetryTipPanel>());
    EXPECT_FALSE(Run().IsGameRun());
    // With true the abandoned run counts as a loss and is reported before the restart, and the new
    // run spends a life, 4 to 3.
    Run().GameReplay(true); // the retry dialog's restart
    EXPECT_EQ(FailedTimes(), 1);
    EXPECT_EQ(Lives(), 3);
    EXPECT_EQ(node.Calls().back(), "ReStartGame");
    ASSERT_EQ(Queued("failedStage").size(), 1u);

    node.Move();
    Run().ShowLevelRevive(FailType::StepOut);
    Run().ShowLevelFail();
    EXPECT_EQ(FailedTimes(), 2) << "two losses in a row";
    // ShowLevelFail has already counted this loss, so false keeps it from being counted and
    // reported twice. The life for the new run is still spent, 3 to 2.
    Run().GameReplay(false); // the fail panel's replay
    EXPECT_EQ(FailedTimes(), 2);
    EXPECT_EQ(Lives(), 2);
    EXPECT_EQ(Queued("failedStage").size(), 2u);

    node.Move();
    Run().ShowLevelSuccess();
    // A win clears the saved streak of losses.
    EXPECT_EQ(FailedTimes(), 0);
}

TEST_F(LevelRunTest, ARestartBeforeAnyResultReportsReset)
{
    EnterAndStart();
    // The result is set by hand to the state of a run that has not ended, and the report event is
    // sent directly, so the test reaches the report without a restart.
    Run().LevelData.Result = GameResult::None;
    AppArchitecture::Interface().SendEvent(EvtReportLevelFail{""});
    ASSERT_EQ(Queued("failedStage").size(), 1u);
    EXPECT_EQ(Queued("failedStage")[0]["extra"], "Reset");
}

// One revive: the cause of the loss, the way it was paid for, and the moves it should add. Moves
// come back just when they had run out, while the reason decides which counter goes up.
struct ReviveRow {
    FailType type;
    std::string reason;
    std::int32_t movesAdded;
};

TEST_F(LevelRunTest, RevivesAddFiveMovesOnlyAfterRunningOutAndReportOnceEach)
{
    // The rows share one run, so the moves, counters and queue carry over. Hence the checks
    // compare with values read before each revive, or with the running total.
    const std::vector<ReviveRow> rows = {
        {FailType::StepOut, "StepVideo", 5},
        {FailType::StepOut, "StepCoin", 5},
        {FailType::BombOut, "StepVideo", 0},
        {FailType::GateNone, "StepCoin", 0},
    };
    FakeGameplayNode& node = EnterAndStart();
    std::size_t revives = 0;
    for (const ReviveRow& row : rows) {
        SCOPED_TRACE(row.reason + " after " + std::to_string(static_cast<int>(row.type)));
        const std::int32_t before = Run().GameStep();
        const std::size_t logged = Logged("gold_posRevive");
        Run().ShowLevelRevive(row.type);
        EXPECT_FALSE(Run().IsGameRun());
        Run().GameRevive(row.reason);
        ++revives;
        EXPECT_EQ(Run().GameStep(), before + row.movesAdded);
        EXPECT_TRUE(Run().IsGameRun());
        EXPECT_EQ(Logged("gold_posRevive"), logged + 1);
        EXPECT_EQ(node.Calls().back(), "GameRevive");
        ASSERT_EQ(Queued("reviveStage").size(), revives);
        EXPECT_EQ(Queued("reviveStage").back()["extra"], row.reason);
    }
    // Two rows use StepVideo and two StepCoin, so both counters end at 2 whatever the cause of the
    // loss was.
    EXPECT_EQ(Run().ReviveAdCount(), 2);
    EXPECT_EQ(Run().ReviveCoinCount(), 2);
    AppArchitecture::Interface().SendEvent(EvtReportLevelRevieve{""});
    EXPECT_EQ(Queued("reviveStage").size(), revives) << "an empty reason reports nothing";
}

TEST_F(LevelRunTest, TheClockCountsOnlyWhileRunningAndNotFrozenOneSecondOnTheTenthStep)
{
    FakeGameplayNode& node = AddNode();
    Run().EnterGamePlay(true);
    driver->StepSeconds(2.0f);
    EXPECT_EQ(Run().GameTime(), 0) << "nothing before the first move";
    node.Move();
    // 0.95 s completes nine steps of 0.1 s, one short of a second. The next 0.1 s brings the total
    // to 1.05 s and completes the tenth.
    driver->StepSeconds(0.95f);
    EXPECT_EQ(Run().GameTime(), 0) << "nine steps";
    driver->StepSeconds(0.1f);
    EXPECT_EQ(Run().GameTime(), 1) << "the tenth";
    Run().ShowLevelPause();
    EXPECT_TRUE(IsOpen<GamePausePanel>());
    driver->StepSeconds(2.0f);
    EXPECT_EQ(Run().GameTime(), 1) << "not while the pause dialog is open";
    Run().GameResume(); // the pause dialog's close
    // The run itself is going again here, so the freeze alone has to hold the clock.
    Run().SetIceTime(true);
    driver->StepSeconds(2.0f);
    EXPECT_EQ(Run().GameTime(), 1) << "not while the freeze prop runs";
    Run().SetIceTime(false);
    // 2.05 s completes at least 20 more steps, two seconds, on top of the one counted before the
    // pause: 3.
    driver->StepSeconds(2.05f);
    EXPECT_EQ(Run().GameTime(), 3);
    EXPECT_EQ(Run().LevelData.GameTime, 3.0f);
    // The limit is the record's own time plus an addition looked up for the level, so the addition
    // has to be part of the expected value.
    EXPECT_EQ(Run().GameEndTime(),
              LevelDataManager::Instance().CurrentLevelConfig()->gameTime + GameConfig::GetLevelTimeAdd(1));
}

TEST_F(LevelRunTest, AWinDuringUnlimitedLivesStillAddsALife)
{
    // Brings the lives from 5 down to 3, so that a life added by the win is visible and not hidden
    // by a full count.
    EnergyController::Instance().bAddEnergy(-2);
    EnergyController::Instance().AddEnergyVipTime(3600, false);
    EnterAndStart();
    EXPECT_EQ(Lives(), 3) << "unlimited time spends nothing";
    Run().ShowLevelSuccess();
    // Entering spent nothing, but the win adds its life all the same, 3 to 4.
    EXPECT_EQ(Lives(), 4);
}

TEST_F(LevelRunTest, UsedPropsAreRecordedInOrderAndSummarisedInTheFinishReport)
{
    EnterAndStart();
    Run().PropUseDone(10011, 1, false);
    Run().PropUseDone(10012, 1, true);
    Run().PropUseDone(10011, 1, false);
    ASSERT_EQ(Run().LevelData.UsedProps.size(), 3u);
    Run().ShowLevelSuccess();
    // Stored by value, because Queued returns a temporary list that is gone after this statement.
    const engine::Json finish = Queued("finishStage").at(0);
    EXPECT_EQ(finish["cost_num"], 2);
    EXPECT_EQ(finish["cost_value"], 2);
    // All three uses are recorded, but the summary leaves out the one passed with true. What
    // remains is 10011 twice, which gives the number 2 and the data 10011:2.
    EXPECT_EQ(finish["cost_data"], "10011:2");
}

TEST_F(LevelRunTest, ALevelRecordThatDoesNotMapRunsAsTheDefaultRecord)
{
    const std::filesystem::path file = shell_test::ShellResources() / "Configs/Level/1.json";
    const std::filesystem::path cipher = shell_test::ShellResources() / "Configs/Level/1.txt";
    const std::filesystem::path aside = shell_test::ShellResources() / "Configs/Level/1.txt.aside";
    // The enciphered file is moved aside so that the plain 1.json written next is the one found
    // for level 1.
    std::filesystem::rename(cipher, aside);
    {
        std::ofstream(file) << R"({"levelId": 1, "step": "many"})";
    }
    engine::ScopedLogCapture capture;
    AddNode();
    Run().EnterGamePlay(true);
    // The resource folder is put back before the checks, so a failed check cannot leave it changed
    // for later tests.
    std::filesystem::remove(file);
    std::filesystem::rename(aside, cipher);
    EXPECT_EQ(entered, 1);
    // The default record supplies 30 moves and 180 seconds. The entry still counts as successful
    // and spends a life, while the mapping error goes to the log.
    EXPECT_EQ(Run().GameStep(), 30);
    EXPECT_EQ(Run().GameEndTime(), 180 + GameConfig::GetLevelTimeAdd(1));
    EXPECT_EQ(Lives(), 4);
    EXPECT_TRUE(capture.Contains("level 1 does not map", engine::LogLevel::Error));
}

TEST_F(LevelRunTest, PlayTestSpendsNothingSavesNothingAndLeadsBackToTheEditor)
{
    auto record = std::make_shared<GameLevelConfig>();
    record->levelId = 7;
    record->step = 12;
    // Has to come before EnterGamePlay, which takes the record and the play-test flag from the
    // level data.
    LevelDataManager::Instance().DebugRun(record);
    FakeGameplayNode& node = AddNode();
    Run().EnterGamePlay(true);
    EXPECT_EQ(entered, 0);
    EXPECT_EQ(Lives(), 5);
    EXPECT_EQ(Run().GameStep(), 12);
    EXPECT_TRUE(Queued("enterStage").empty());

    node.Move();
    // A play-test goes straight to the fail panel, and the loss is not saved.
    Run().ShowLevelRevive(FailType::StepOut);
    EXPECT_FALSE(IsOpen<GameLosePanel>()) << "no revive offer";
    EXPECT_TRUE(IsOpen<GameFailPanel>());
    EXPECT_EQ(FailedTimes(), 0);
    Run().GameReplay(false);
    node.Move();
    Run().PropUseDone(10011, 1, false);
    EXPECT_TRUE(Run().LevelData.UsedProps.empty());
    Run().ShowLevelSuccess();
    EXPECT_TRUE(IsOpen<GameWinPanel>());
    EXPECT_EQ(UserData::PassLevel(), 0);
    EXPECT_EQ(Lives(), 5);
    EXPECT_TRUE(Queued("finishStage").empty());
    // In a play-test this step loads the editor scene in place of another level, and it sends no
    // home event.
    Run().EnterNextLevel();
    EXPECT_EQ(home, 0);
    // The scene change needs the driver to step on before the active scene can be read.
    driver->Step(2);
    EXPECT_EQ(driver->App().ActiveSceneName(), "EditScene");
}

TEST_F(LevelRunTest, TheResultDialogsOpenByPathUnderTheUiRoot)
{
    // The panels are opened one after another without closing, since the test just asks whether
    // each is found at its path under the root.
    EnterAndStart();
    Run().ShowLevelPause();
    Run().ShowRetryTip();
    Run().ShowLevelRevive(FailType::StepOut);
    Run().ShowLevelFail();
    Run().ShowLevelSuccess();
    for (const char* name : {"GamePausePanel", "GameRetryTipPanel", "GameLosePanel", "GameFailPanel", "GameWinPanel"}) {
        EXPECT_NE(driver->Find(UnderRoot(name)), nullptr) << name;
    }
}

} // namespace

namespace {

TEST_F(LevelRunTest, TheEditorsPlayLevelStartsAPlayTestInGameSceneAndQuittingReturnsToTheEditor)
{
    // The editor scene has to be loaded first so that something is there to answer the PlayLevel
    // notification.
    ASSERT_TRUE(driver->LoadScene("EditScene"));
    auto record = std::make_shared<GameLevelConfig>();
    record->levelId = 42;
    record->step = 9;
    NotificationController::Instance().SendNotification(EditorNotifyConst::PlayLevel, {record});
    // Checked before any driver step: the notification is handled during the send, while the scene
    // changes in the steps after it.
    EXPECT_TRUE(LevelDataManager::Instance().IsDebugRun());
    EXPECT_EQ(Run().GameStep(), 9);
    EXPECT_EQ(Lives(), 5);
    driver->Step(2);
    EXPECT_EQ(driver->App().ActiveSceneName(), "GameScene");
    // No move has been made, so the quit asks nothing. For a play-test it leads to the editor, and
    // no home event is sent.
    Run().ShowQuitTip();
    driver->Step(2);
    EXPECT_EQ(driver->App().ActiveSceneName(), "EditScene");
    EXPECT_EQ(home, 0);
}

} // namespace
