// The boot: systems before step 0, one step per frame with its log lines, the wait of step 2, guarded
// steps, the loading bar, the first-launch rule, the version check and the business flush points.
#include "tests/shell/support/ShellFixture.h"

#include "ads_analytics/reporting/BussinessEventTrack.h"
#include "engine/core/GameObject.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "home/EnergyController.h"
#include "home/MainUIPanel.h"
#include "services/EncryptSet.h"
#include "services/NativeUtils.h"
#include "services/RemoteConfig.h"
#include "services/UserData.h"
#include "shell/AppEvents.h"
#include "shell/systems/AudioSystem.h"
#include "shell/systems/CounterSystem.h"
#include "shell/systems/DataReportSystem.h"
#include "shell/systems/GuideSystem.h"
#include "shell/systems/InfinitePropSystem.h"
#include "shell/systems/WorkflowSystem.h"
#include "shell/ui/LoadingUIPanel.h"

#include "engine/core/Time.h"
#include "engine/ui/Label.h"

#include <stdexcept>

namespace {

using shell_test::ShellTest;

// The completion lines a full boot logs, in order. The tests compare the whole list, so a missing,
// repeated, reordered or respelled line fails them; the texts must match the logged ones letter
// for letter.
const std::vector<std::string> kStepLines = {
    "LoadRes:ThridManager Completed!",
    "LoadRes:InitDefaultPackage Completed!",
    "LoadRes:I18n.Init Completed!",
    "LoadRes:RemoteConfig.Init Completed!",
    "LoadRes:Data Init Completed!",
    "LoadRes:LoadConfigs Completed!",
    "LoadRes:UserData.LoadAllData Completed!",
    "LoadRes:HotUpdate Initialize!",
    "LoadRes:Activity Initialize!",
    "LoadRes:EnergyController Completed!",
};

/// The step lines among the captured ones, in order.
std::vector<std::string> StepLines(const engine::ScopedLogCapture& capture)
{
    std::vector<std::string> lines;
    for (const engine::LogEntry& entry : capture.Entries()) {
        // Whole messages are matched, so failure lines and other output drop out, while a step
        // logged twice stays in twice and makes the comparison fail.
        if (std::find(kStepLines.begin(), kStepLines.end(), entry.message) != kStepLines.end()) {
            lines.push_back(entry.message);
        }
    }
    return lines;
}

// A coroutine that gives up control once per frame, so WaitFrames(5) ends on its sixth resumption
// and WaitFrames(0) without waiting. The count is taken by value because the coroutine outlives
// the call that made it.
engine::Routine WaitFrames(int frames)
{
    for (int i = 0; i < frames; ++i) {
        co_await engine::NextFrame();
    }
}

class BootTest : public ShellTest {
protected:
    // The restart with true works on the data folder kept across starts. It is empty here, so each
    // test begins as a first launch unless it stores something before booting.
    BootTest() { Restart(true); }
    // Valid only once the boot scene has created AppMain; before that the pointer is null.
    AppMain& Main() { return *AppMain::Instance(); }
};

TEST_F(BootTest, TheFirstLaunchEntersTheFirstLevelAndTheNextGoesHome)
{
    // Opened before the boot, because the capture has to be listening when the first step logs.
    engine::ScopedLogCapture capture;
    ASSERT_TRUE(Boot());
    EXPECT_EQ(StepLines(capture), kStepLines);
    EXPECT_EQ(Main().CurrentState(), SceneState::Game);
    EXPECT_EQ(MainUIPanel::Existing(), nullptr) << "never through home";
    // The state has already changed when Boot returns, but the active scene's name is checked one
    // frame later, after the load has taken effect.
    driver->Step(1);
    EXPECT_EQ(driver->App().ActiveSceneName(), "AntGameScene");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bramblo_FirstLogin", 0), 1);
    EXPECT_EQ(EncryptSet::GetInt("version_code", 0), NativeUtils::AppVersionCode());
    EXPECT_EQ(EnergyController::Instance().m_nEnergy, 4);

    // A second process on the same data: the first-login mark saved above now sends the boot home
    // instead of into the level.
    Restart(true);
    ASSERT_TRUE(Boot());
    EXPECT_EQ(Main().CurrentState(), SceneState::Home);
    driver->Step(1);
    EXPECT_EQ(driver->App().ActiveSceneName(), "HomeScene");
    ASSERT_NE(MainUIPanel::Existing(), nullptr);
    // True although this is the second launch: the flag tells of the first home entry in this
    // process, not in the saved data.
    EXPECT_TRUE(MainUIPanel::Existing()->LastIsFirst());
}

TEST_F(BootTest, TheSystemsAreUpBeforeStepZeroWhichRunsInTheLaunchStatesFirstFrame)
{
    // The scene is loaded by hand instead of through Boot, which would run to the end; this way
    // the test can stop after the very first frame, with the systems up and no step run.
    driver->App().LoadScene(kBootSceneName);
    driver->Step(1);
    ASSERT_NE(AppMain::Instance(), nullptr);
    AppArchitecture& architecture = AppArchitecture::Interface();
    EXPECT_TRUE(architecture.IsInitialised());
    EXPECT_NE(architecture.GetSystem<ICounterSystem>(), nullptr);
    EXPECT_NE(architecture.GetSystem<IInfinitePropSystem>(), nullptr);
    EXPECT_NE(architecture.GetSystem<IAudioSystem>(), nullptr);
    EXPECT_NE(architecture.GetSystem<IGuideSystem>(), nullptr);
    EXPECT_NE(architecture.GetSystem<IWorkflowSystem>(), nullptr);
    EXPECT_NE(architecture.GetSystem<IDataReportSystem>(), nullptr);
    EXPECT_NE(driver->Find(CounterDriver::kObjectName), nullptr);
    EXPECT_EQ(Main().CurrentState(), SceneState::Launch);
    EXPECT_EQ(GameController::Instance().StepsRun(), 0);
    EXPECT_NE(LoadingUIPanel::Existing(), nullptr);
    driver->Step(1);
    EXPECT_EQ(GameController::Instance().StepsRun(), 1) << "one step a frame";
}

TEST_F(BootTest, APackageTakingFiveFramesHoldsStepThreeBack)
{
    // The hook replaces the package's initialisation and must be set before the boot scene loads,
    // or the boot could reach that step with the usual one.
    GameController::s_DefaultPackageInit = [] { return WaitFrames(5); };
    driver->App().LoadScene(kBootSceneName);
    // The first frame leaves the count at 0 and the next two add one step each, which gives the 2
    // asserted below.
    driver->Step(3);
    ASSERT_EQ(GameController::Instance().StepsRun(), 2);
    int frames = 0;
    // Counts the frames until the next step is through. The limit of 20 turns a boot that never
    // moves on into a failed expectation instead of an endless loop.
    while (GameController::Instance().StepsRun() == 2 && frames < 20) {
        driver->Step(1);
        ++frames;
    }
    EXPECT_EQ(GameController::Instance().StepsRun(), 3);
    EXPECT_EQ(frames, 6) << "five frames of the package, then step 3 in a frame of its own";
}

TEST_F(BootTest, AStepThatFailsOutrightIsLoggedByNameAndTheBootCompletes)
{
    // Called with the step's number ahead of each step, so throwing here stands for a step that
    // fails before doing any work.
    GameController::s_BeforeStep = [](int step) {
        if (step == 6) {
            throw std::runtime_error("table missing");
        }
    };
    engine::ScopedLogCapture capture;
    ASSERT_TRUE(Boot());
    EXPECT_TRUE(capture.Contains("boot step 6 (LoadConfigs) failed: table missing", engine::LogLevel::Error));
    // The full list is expected even though step 6 threw: a completion line says that the boot is
    // past the step, not that the step succeeded.
    EXPECT_EQ(StepLines(capture), kStepLines);
    EXPECT_EQ(Main().CurrentState(), SceneState::Game);
}

TEST_F(BootTest, AFirstLaunchThatCannotEnterTheLevelGoesHome)
{
    // Stored before the boot so that the energy is already zero when the first launch tries to
    // enter the level; the boot then has to fall back to home with a warning.
    EncryptSet::SetInt(EnergyController::kEnergyKey, 0);
    engine::ScopedLogCapture capture;
    ASSERT_TRUE(Boot());
    EXPECT_EQ(Main().CurrentState(), SceneState::Home);
    EXPECT_TRUE(capture.Contains("the first level was not entered", engine::LogLevel::Warning));
}

TEST_F(BootTest, TheBarNeverShowsAHundredBeforeCompletionAndThenCompletesWithinAFewDozenFrames)
{
    // The panel is shown without a boot, so no step reports progress and the bar moves only by its
    // own creeping.
    UIManager::Instance();
    LoadingUIPanel& panel = LoadingUIPanel::Instance();
    panel.ShowLoadingUIPanel();
    const std::string label = UnderRoot("LoadingUIPanel/ImgLoading/Txt");
    driver->Step(600);
    ASSERT_NE(LoadingUIPanel::Existing(), nullptr);
    const std::string creeping = driver->ReadLabel(label).value_or("");
    EXPECT_TRUE(creeping.starts_with("Loading...")) << creeping;
    EXPECT_NE(creeping, "Loading...100%");
    // "Loading..." is ten characters long, so for "Loading...95%" the rest is "95%", and stoi
    // reads 95 and stops at the percent sign.
    EXPECT_LE(std::stoi(creeping.substr(10)), 95);
    panel.SetComplete();
    // The panel removes itself when the bar is full. The loop's limit of 60 lies above the 40
    // allowed below, so a slow finish shows as a failed count and cannot hang the test.
    int frames = 0;
    while (LoadingUIPanel::Existing() != nullptr && frames < 60) {
        driver->Step(1);
        ++frames;
    }
    EXPECT_EQ(LoadingUIPanel::Existing(), nullptr);
    EXPECT_LT(frames, 40);
}

TEST_F(BootTest, TheVersionCheckClearsTheStoredRemoteConfigurationOnlyOnAChange)
{
    StartRunServices();
    GameController& controller = GameController::Instance();
    // With the stored code equal to the running one, the check must leave the configuration alone.
    // Below, a code one lower counts as a change: the configuration is cleared and the current
    // code stored.
    EncryptSet::SetInt(GameController::kVersionCodeKey, NativeUtils::AppVersionCode());
    RemoteConfig::SaveConfig("LevelConfig", "[1]");
    controller.CheckAppInstall();
    EXPECT_EQ(RemoteConfig::GetConfig("LevelConfig"), "[1]");
    EncryptSet::SetInt(GameController::kVersionCodeKey, NativeUtils::AppVersionCode() - 1);
    controller.CheckAppInstall();
    EXPECT_EQ(RemoteConfig::GetConfig("LevelConfig"), "");
    EXPECT_EQ(EncryptSet::GetInt(GameController::kVersionCodeKey, 0), NativeUtils::AppVersionCode());
}

TEST_F(BootTest, FocusLossSubmitsTheBusinessQueueOnlyOnceLoadingHasFinished)
{
    driver->App().LoadScene(kBootSceneName);
    // Three frames leave the boot part way, with loading unfinished.
    driver->Step(3);
    BussinessEventTrack::Instance().ReportCustomEvent("probe", "");
    // The size is remembered rather than assumed to be 1, since the boot may have queued events of
    // its own.
    const std::size_t queued = BussinessEventTrack::Instance().waitReportListJson().size();
    ASSERT_GT(queued, 0u);
    driver->SetFocus(false);
    driver->SetFocus(true);
    EXPECT_EQ(BussinessEventTrack::Instance().waitReportListJson().size(), queued) << "not before loading finished";
    ASSERT_TRUE(Boot());
    driver->Step(2);
    BussinessEventTrack::Instance().ReportCustomEvent("probe", "");
    ASSERT_GT(BussinessEventTrack::Instance().waitReportListJson().size(), 0u);
    // After loading, losing focus is enough: the waiting list is emptied at once and its events
    // count as in flight until a reply comes.
    driver->SetFocus(false);
    EXPECT_EQ(BussinessEventTrack::Instance().waitReportListJson().size(), 0u);
    EXPECT_GT(BussinessEventTrack::Instance().InflightCount(), 0u);
}

TEST_F(BootTest, AtQuitTheBusinessBatchIsPostedAndItsReplyHandledBeforeTheEnd)
{
    ASSERT_TRUE(Boot());
    driver->Step(2);
    BussinessEventTrack::Instance().ReportCustomEvent("probe", "");
    const std::size_t queued = BussinessEventTrack::Instance().waitReportListJson().size();
    ASSERT_GT(queued, 0u);
    // The game server of this run refuses connections: the batch fails at once and goes back.
    driver->App().Shutdown();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(BussinessEventTrack::kInflightKey))
        << "the reply was handled: nothing is left to be sent twice";
    // The refused batch is back in the stored queue, so the event outlives the quit.
    const std::string stored = engine::PlayerPrefs::GetString(BussinessEventTrack::SaveKey, "");
    EXPECT_NE(stored.find("probe"), std::string::npos) << stored;
}

// ----- the scene states -----

TEST_F(BootTest, TheSceneStatesFollowTheirTableAndTheLaunchStateIsNeverEnteredAgain)
{
    ASSERT_TRUE(Boot()); // first launch: Game
    AppArchitecture& a = AppArchitecture::Interface();
    // The launch state is refused from the game here and from home at the end of the test;
    // ChangeState reports the refusal by returning false.
    EXPECT_FALSE(Main().Procedure().ChangeState(SceneState::Launch));
    a.SendEvent(EvtEnterLevelResult{true, false}); // the game state does not listen
    EXPECT_EQ(Main().CurrentState(), SceneState::Game);
    a.SendEvent(EvtHomeScene{});
    EXPECT_EQ(Main().CurrentState(), SceneState::Home);
    ASSERT_NE(MainUIPanel::Existing(), nullptr);
    EXPECT_TRUE(MainUIPanel::Existing()->LastIsFirst()) << "the first home entry, though the launch went to the game";
    a.SendEvent(EvtHomeScene{}); // ignored in home
    EXPECT_EQ(Main().CurrentState(), SceneState::Home);
    // A failed level entry leaves home in place; only the successful result that follows switches
    // to the game.
    a.SendEvent(EvtEnterLevelResult{false, false});
    EXPECT_EQ(Main().CurrentState(), SceneState::Home);
    a.SendEvent(EvtEnterLevelResult{true, false});
    EXPECT_EQ(Main().CurrentState(), SceneState::Game);
    EXPECT_EQ(MainUIPanel::Existing(), nullptr) << "closed on leaving home";
    a.SendEvent(EvtHomeScene{});
    ASSERT_NE(MainUIPanel::Existing(), nullptr);
    // The panel was closed and built anew in between, yet it knows that this is not the first
    // entry, so that knowledge outlives the panel.
    EXPECT_FALSE(MainUIPanel::Existing()->LastIsFirst());
    EXPECT_FALSE(Main().Procedure().ChangeState(SceneState::Launch));
}

TEST_F(BootTest, HomeStartsTheOfferRunHalfASecondAfterItsFirstOpening)
{
    Restart(true);
    // Marks the first login as done, so the boot goes home instead of into the first level.
    UserData::SetFirstLogin();
    int finished = 0;
    int asked = 0;
    // Answers false for every offer, so the run moves on to the next one without opening anything;
    // the counter shows that nine were asked.
    WorkflowHelper::s_RunOverride = [&asked](const WorkInfo&) {
        ++asked;
        return false;
    };
    engine::ScopedSubscription finish = AppArchitecture::Interface().RegisterEvent<EvtWorkflowHomeSeqFinish>(
        [&finished](const EvtWorkflowHomeSeqFinish&) { ++finished; });
    ASSERT_TRUE(Boot());
    ASSERT_EQ(Main().CurrentState(), SceneState::Home);
    EXPECT_EQ(finished, 0);
    // Just past the half second that home waits before it starts the run.
    driver->StepSeconds(0.6f);
    EXPECT_EQ(finished, 1) << "no offer is due: the run ends at once";
    EXPECT_EQ(asked, 9);
}

TEST_F(BootTest, WithFramesOfThirtyMillisecondsTheGlobalTickComesEveryFourthFrame)
{
    StartRunServices();
    std::vector<float> ticks;
    std::vector<std::int64_t> frames;
    // The subscription lasts as long as this object, so it has to stay in scope while the frames
    // are stepped.
    engine::ScopedSubscription tick =
        AppArchitecture::Interface().RegisterEvent<EvtGlobalRealtimeUpdate>([&](const EvtGlobalRealtimeUpdate& e) {
            ticks.push_back(e.DeltaTime);
            frames.push_back(engine::Time::FrameCount());
        });
    const std::int64_t start = engine::Time::FrameCount();
    // Three frames make 0.09 s, too short for a tick, and the fourth makes 0.12 s. Twelve frames
    // therefore tick at frames 4, 8 and 12.
    driver->Step(12, 0.03f);
    ASSERT_EQ(ticks.size(), 3u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(frames[i] - start, static_cast<std::int64_t>(4 * (i + 1)));
        // The real time since the previous tick (the first counts from the driver's creation).
        EXPECT_NEAR(ticks[i], 0.12f, i == 0 ? 0.05f : 1e-4f);
    }
}

} // namespace

namespace {

TEST_F(BootTest, AProblemOfTheSavedDataIsLoggedOnceAsItStarts)
{
    ASSERT_TRUE(Boot());
    engine::ScopedLogCapture capture;
    EncryptSet::WatchStoreProblems(); // a second watcher call adds no listener
    engine::PrefsProblem problem;
    problem.kind = engine::PrefsProblem::Kind::WriteFailed;
    problem.reason = "disk full";
    // Raises the problem event directly, so the listener is tested without a real failed write. A
    // second listener would log the line twice.
    engine::PlayerPrefs::Problem().Invoke(problem);
    std::size_t lines = 0;
    for (const engine::LogEntry& entry : capture.Entries()) {
        lines += entry.message.find("saving failed (disk full)") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1u);
}

} // namespace

namespace {

TEST_F(BootTest, TheHomeScreensPlayButtonEntersTheLevelAndTheGameState)
{
    UserData::SetFirstLogin();
    ASSERT_TRUE(Boot());
    ASSERT_EQ(Main().CurrentState(), SceneState::Home);
    driver->StepSeconds(0.6f); // the first opening's input block
    ASSERT_TRUE(driver->Tap(UnderRoot("MainUI_FixedPage/Level/ButPlay")));
    // The tap changes the state at once; the scene follows a frame later.
    EXPECT_EQ(Main().CurrentState(), SceneState::Game);
    EXPECT_EQ(EnergyController::Instance().m_nEnergy, 4);
    driver->Step(1);
    EXPECT_EQ(driver->App().ActiveSceneName(), "AntGameScene");
}

} // namespace

namespace {

TEST_F(BootTest, HoldingFlowersAtHomeStartsTheDecorationGuideOnce)
{
    ASSERT_TRUE(Boot()); // first launch: the game
    // Item 99994 is the flowers; holding one when home opens is what makes the guide due.
    UserData::bAddItem(99994, 1);
    AppArchitecture::Interface().SendEvent(EvtHomeScene{});
    ASSERT_EQ(Main().CurrentState(), SceneState::Home);
    EXPECT_FALSE(EncryptSet::HasKey(MainUIPanel::kDressGuideKey)) << "the guide waits for the home dialog queue";
    // The first opening's input block, the home offer run, then the dialog queue's pass.
    ASSERT_TRUE(driver->StepUntil([] { return EncryptSet::HasKey(MainUIPanel::kDressGuideKey); }));
    EXPECT_EQ(EncryptSet::GetString(MainUIPanel::kDressGuideKey, ""), "1");
    // Gives the guide's panel a few frames to be built before its button is looked up.
    driver->Step(3);
    EXPECT_NE(driver->Find(UnderRoot("Guide_Decoration/ButtonRoot/ButDecorate")), nullptr);
    EXPECT_TRUE(driver->Tap(UnderRoot("Guide_Decoration/ButtonRoot/ButDecorate")));
    driver->StepSeconds(0.5f);
    EXPECT_EQ(driver->Find(UnderRoot("Guide_Decoration")), nullptr);
    // Tapping the guide's button finishes it, and the finished guide is recorded under the save
    // key.
    EXPECT_EQ(EncryptSet::GetString(GuideSystem::kSaveKey, ""), "1010");
}

} // namespace
