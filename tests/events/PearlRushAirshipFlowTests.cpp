// The pearl rush and the airship race from a player's side, through the whole game against a loopback
// game server: the configuration pull brings both; the airship signs up for its first phase; three
// won levels from home give the pearl rush its sign-up (score 1) and reports of 3 and 7, and the airship
// reports of 1, 2 and 3 of 3, after which the win queue opens the airship's panel; a restart keeps the
// pearl rush's 7 at x6 and the airship's full phase.
#include "tests/events/support/EventsFixture.h"
#include "tests/shell/support/ShellFixture.h"

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/ui/Label.h"
#include "events/airship_race/AirshipRaceButton.h"
#include "events/airship_race/AirshipRaceLauncherPanel.h"
#include "events/airship_race/AirshipRacePanel.h"
#include "events/pearl_rush/PearlRushButton.h"
#include "events/pearl_rush/PearlRushPanel.h"
#include "rewards/OpenBoxView.h"

#include "engine/core/Transform.h"
#include "foundation/tools/EngineExtension.h"
#include "home/MainUIPanel.h"
#include "services/CommonDataManager.h"
#include "services/EncryptSet.h"
#include "services/RemoteConfig.h"
#include "services/UserData.h"
#include "services/server/HttpRequest.h"
#include "services/server/HttpService.h"
#include "shell/testing/FakeGameplayNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using events_test::GameReply;
using events_test::Standings;
using services_test::LoopbackGameServer;

// Times here are in milliseconds for the clock and the served time, while kLater is in seconds for
// the configuration: 1,700,003,600, one hour after kStartMs. Mixing the two units would shift an
// event by a factor of 1000.
constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr std::int64_t kLaterMs = kStartMs + 3'600'000;
constexpr std::int64_t kLater = kLaterMs / 1000;

// Sets up a server with both events configured and drives the game through its own buttons. Tests
// call StartAtLevel31 first, then chain PlayFromHome, AwaitWin and LeaveToHome for each level;
// each of them waits for the state it needs, so their order matters.
class PearlRushAirshipFlowTest : public shell_test::ShellTest {
protected:
    // The routes, time, configuration and answers are all in place before the service is pointed
    // at the server and the game boots, since the boot may already ask for them.
    PearlRushAirshipFlowTest()
    {
        // The event managers are singletons that outlive a test, so what an earlier test left in
        // them is dropped before this one starts.
        events_test::ResetEvents();
        gameResources = true;
        for (const char* route :
             {"/racing/group", "/racing/uploadData", "/v2/activity/group", "/v2/activity/uploadData"}) {
            server.AddRoute(route);
        }
        server.ServeTime(kLaterMs);
        engine::Json user = engine::Json::object();
        user["id"] = "me";
        user["groupID"] = 1;
        server.ServeAppConfig(user);
        // The edition began a day ago and ends in 30 days, with forbiddenTime one day before the
        // end. The awards go by rank: the middle entry carries no range and pays rank 2, which is
        // where the 300 coins of the chest test come from.
        config["PearlRush"] = engine::Json{{"activityId", 11},
                                           {"activityName", "PearlRush"},
                                           {"startTime", kLater - 86400},
                                           {"endTime", kLater + 30 * 86400},
                                           {"forbiddenTime", kLater + 29 * 86400},
                                           {"openLevel", "20-10000"},
                                           {"groupingConfig", "pearl-default"},
                                           {"awards", {"1-1#99991,500;99993,3600", "99991,300", "3-10#99991,100"}}};
        // Each phase supplies the numbers that the tests later find in requests: phase 1 has
        // peopleNum 5, sent as groupNum, and score 3, sent as stageNum. Its reward is the 100
        // coins that the chest pays.
        config["AirshipRace"] =
            engine::Json{{"activityId", 21},
                         {"activityName", "AirshipRace"},
                         {"startTime", kLater - 86400},
                         {"endTime", kLater + 30 * 86400},
                         {"forbiddenTime", kLater + 29 * 86400},
                         {"openLevel", "30-10000"},
                         {"groupingConfig", "airship-default"},
                         {"phasesConfigs",
                          {{{"phasesId", 1}, {"peopleNum", 5}, {"score", 3}, {"reward", "99991,100"}},
                           {{"phasesId", 2}, {"peopleNum", 5}, {"score", 5}, {"reward", "99991,200;99993,1800"}},
                           {{"phasesId", 3}, {"peopleNum", 5}, {"score", 7}, {"reward", "99991,400"}}}}};
        // One version per event. A test that changes an event's configuration raises its number
        // here as well, as the pearl rush goes from 1 to 2 for its newer edition.
        config["dataVersion"] = engine::Json{{"PearlRush", 1}, {"AirshipRace", 1}};
        server.ServeConfig(config);
        engine::Json group = engine::Json::object();
        // Each standings entry is an id, a score and a rank. The id has to equal the user id set
        // in StartAtLevel31 for the player to be found in the list.
        group["list"] = Standings({{"me", 1, 1}});
        group["group"] = engine::Json{{"level", "20"}, {"seq", 0}, {"groupId", 77}};
        server.Answer("/v2/activity/group", GameReply::Envelope(1, group));
        server.Answer("/v2/activity/uploadData", GameReply::Envelope(1, Standings({{"me", 3, 1}})));
        server.Answer("/racing/group", GameReply::Envelope(1, engine::Json{{"groupId", "41"}, {"level", "L1"}}));
        // The player stands at 0 in this default answer. The phase test replaces it before its
        // third win, so that the full score and first place come back.
        server.Answer("/racing/uploadData", GameReply::Envelope(1, Standings({{"me", 0, 1}, {"A", 0, 2}})));
        HttpService::Instance().SetHttpConfig(server.Config());
        Restart(true);
        // An expect and not an assert, because the assert macros return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(Boot()) << "the first launch";
    }
    // Lets open requests finish while the server is still alive, since members are destroyed only
    // after this body. The wait is bounded at 200 frames, so a hanging request does not block the
    // run. The singletons are then emptied for the next test.
    ~PearlRushAirshipFlowTest() override
    {
        Pump([] { return HttpRequest::InFlight() == 0; }, 200);
        events_test::ResetEvents();
        FightPopManager::Instance().Reset();
    }

    /// A new start, an hour after the first launch, with level 30 passed.
    void StartAtLevel31()
    {
        // The managers are emptied before the restart, so that what they hold after the boot comes
        // from storage and the server. This is what makes the checks after a second call a real
        // test of saving.
        events_test::ResetEvents();
        Restart(true, kLaterMs);
        CommonDataManager::Instance().SetUserID("me");
        // Level 30 passed puts the player past the lower bounds of both events, 20 for the pearl
        // rush and 30 for the airship race.
        UserData::SetLevelPass(30);
        EncryptSet::SetString(MainUIPanel::kDressGuideKey, "1");
        HttpService::Instance().SetHttpConfig(server.Config());
        // The scripted node stands in for the board and wins each level by itself. Assigning to
        // the member replaces the earlier node, so calling this again also brings back winning
        // after a test has installed a losing script.
        fakeNode = FakeGameplayNode::Install(driver->App(), *FakeGameplayNode::ParseScript("start@10,win@20"));
        ASSERT_TRUE(Boot());
        // Done after the boot. A larger value is kept and a smaller one is lifted to 40, above the
        // levels 31 to 33 that the tests play.
        UserData::MaxLevel = std::max(UserData::MaxLevel, 40);
    }
    // Tests the condition before each frame, so one that already holds costs no frame. It returns
    // false after the limit instead of failing, which leaves the message to the caller.
    bool Pump(const std::function<bool()>& done, int maxFrames = 1200)
    {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) {
                return true;
            }
            driver->Step(1);
            // A short real pause per frame, because the loopback server answers in real time and
            // frames alone could run out before a reply arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more look after the last frame, which may have been the one that met the condition.
        return done();
    }
    // Searches depth first and returns the first active object whose name contains "close" in any
    // case, such as Close or Btn_Close. An inactive child is skipped together with everything
    // below it, so a button the player could not see is not returned. Returns null when there is
    // none.
    static engine::GameObject* FindClose(engine::GameObject& object)
    {
        for (engine::GameObject* child : object.Children()) {
            if (!child->ActiveSelf()) {
                continue;
            }
            std::string name = child->Name();
            // The parameter is an unsigned char because tolower is undefined for negative values,
            // which a plain char can hold.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            if (name.find("close") != std::string::npos) {
                return child;
            }
            if (engine::GameObject* found = FindClose(*child)) {
                return found;
            }
        }
        return nullptr;
    }
    /// Closes what the home page opened over itself, as a player would.
    void DismissHomePopUps()
    {
        // Ends after four rounds in a row with nothing to close, or after 20 in all. A closed
        // pop-up sets the quiet count back to 0, since another may follow it; each round runs 0.6
        // seconds, so the page must stay quiet for about 2.4 seconds.
        for (int round = 0, quiet = 0; round < 20 && quiet < 4; ++round) {
            driver->StepSeconds(0.6f);
            engine::GameObject* root = driver->Find("UIManager/UIRootCanvas/Root");
            engine::GameObject* close = nullptr;
            for (engine::GameObject* child : root->Children()) {
                // The two home pages are the screen itself and must stay. Children that are hidden
                // or already on their way out are passed over, so that a closing pop-up is not
                // tapped twice.
                if (child->Name() == "MainUIPanel" || child->Name() == "MainUI_FixedPage" || !child->ActiveSelf() ||
                    child->IsDestroying()) {
                    continue;
                }
                // Keeps the first match, so each round taps one button at most. TaskOpenTipDialog
                // is left by its play button, which the search by name would not find.
                if (close == nullptr) {
                    close =
                        child->Name() == "TaskOpenTipDialog" ? child->Find("Frame/Bottom/BtnPlay") : FindClose(*child);
                }
            }
            quiet = close == nullptr ? quiet + 1 : 0;
            if (close != nullptr) {
                driver->Tap(*close);
            }
        }
    }
    // Pop-ups are cleared first, since one lying over the page could take the tap meant for the
    // play button.
    void PlayFromHome()
    {
        ASSERT_TRUE(Pump([] { return AppMain::Instance()->CurrentState() == SceneState::Home; }));
        DismissHomePopUps();
        ASSERT_TRUE(driver->Tap(UnderRoot("MainUI_FixedPage/Level/ButPlay")));
    }
    // Waits for the panel, then for the reports of the win to be answered, and then 80 frames
    // more. Tests read the server's request list right afterwards, so returning earlier would let
    // them miss a report.
    void AwaitWin()
    {
        ASSERT_TRUE(Pump([this] { return driver->Find(UnderRoot("GameWinPanel")) != nullptr; }));
        ASSERT_TRUE(Pump([] { return HttpRequest::InFlight() == 0; }));
        driver->Step(80);
    }
    void LeaveToHome()
    {
        // Lists the current level as one that leads back home, so that the award button ends in
        // the home scene awaited below. It has to be set before the tap and anew for each level.
        RemoteConfig::BackHomeLevels = {UserData::PlayLevel()};
        ASSERT_TRUE(driver->Tap(UnderRoot("GameWinPanel/Frame/TurntableRoot/GetAwardBtn")));
        ASSERT_TRUE(Pump([] { return AppMain::Instance()->CurrentState() == SceneState::Home; }));
    }

    /// The entry button of a kind on the home page, once it shows.
    template <class Button>
    engine::GameObject* HomeButton()
    {
        engine::GameObject* home = driver->Find(UnderRoot("MainUIPanel"));
        if (home == nullptr) {
            return nullptr;
        }
        for (Button* button : home->GetComponentsInChildren<Button>(false)) {
            return &button->GetGameObject();
        }
        return nullptr;
    }
    /// Taps the home page's entry button of a kind.
    template <class Button>
    void TapHomeButton()
    {
        ASSERT_TRUE(Pump([] { return AppMain::Instance()->CurrentState() == SceneState::Home; }));
        DismissHomePopUps();
        ASSERT_TRUE(Pump([this] { return HomeButton<Button>() != nullptr; })) << "the button shows";
        ASSERT_TRUE(driver->Tap(*HomeButton<Button>()));
    }

    LoopbackGameServer server;
    // Holds the installed node's subscription for as long as the fixture needs the scripted
    // levels.
    engine::ScopedSubscription fakeNode;
    // Kept as a member so that a test can edit one event and serve the whole configuration again.
    engine::Json config = engine::Json::object();
};

// Plays one edition to a score of 7, lets it expire with a newer one already served, and takes the
// old reward before the new edition begins.
TEST_F(PearlRushAirshipFlowTest, ThePearlRushFromItsLauncherToTheChestOfTheFinalRank)
{
    StartAtLevel31();
    ASSERT_TRUE(Pump([] { return PearlRushManager::Instance().IsShowIcon(); }));
    TapHomeButton<PearlRushButton>();
    const std::string launcher = UnderRoot("PearlRushLauncherPanel");
    ASSERT_TRUE(Pump([&] { return driver->Find(launcher) != nullptr; })) << "not joined: the launcher";
    driver->StepSeconds(0.5f);
    // The launcher's button starts a level directly, so the first win needs no PlayFromHome.
    ASSERT_TRUE(driver->Tap(launcher + "/Frame/Btn_Play"));
    AwaitWin();
    const auto signUps = server.RequestsTo("/v2/activity/group");
    ASSERT_EQ(signUps.size(), 1u) << "the first win signs up";
    const engine::Json signUp = signUps[0].JsonBody();
    EXPECT_EQ(signUp["stage"], 1);
    EXPECT_EQ(signUp["groupNum"], 50);
    EXPECT_EQ(signUp["stageId"], 100);
    // The lower bound of openLevel, "20-10000".
    EXPECT_EQ(signUp["minStageId"], 20);
    EXPECT_EQ(signUp["progress"], 1);
    for (int win = 2; win <= 3; ++win) {
        SCOPED_TRACE(win);
        LeaveToHome();
        PlayFromHome();
        AwaitWin();
    }
    std::vector<engine::Json> progress;
    for (const auto& request : server.RequestsTo("/v2/activity/uploadData")) {
        EXPECT_EQ(request.JsonBody()["flag"], true);
        progress.push_back(request.JsonBody()["progress"]);
    }
    // The three wins add 1, 2 and 4. The first total of 1 went out with the sign-up, so only 1 + 2
    // = 3 and 3 + 4 = 7 are uploaded.
    EXPECT_EQ(progress, (std::vector<engine::Json>{3, 7}));

    StartAtLevel31();
    EXPECT_EQ(PearlRushManager::Instance().PlayerDataPearlRush().score, 7) << "kept over a restart";
    // The multiplier is kept along with the score: after steps of 1, 2 and 4 it stands at 6.
    EXPECT_EQ(PearlRushManager::Instance().GetMultiple(), 6);

    // The edition is over, a newer one (12) is served, and the player ranks second.
    const std::int64_t overMs = kLaterMs + 31LL * 86400 * 1000;
    config["PearlRush"]["activityId"] = 12;
    config["PearlRush"]["startTime"] = overMs / 1000 - 3600;
    config["PearlRush"]["endTime"] = overMs / 1000 + 30 * 86400;
    config["PearlRush"]["forbiddenTime"] = overMs / 1000 + 29 * 86400;
    config["dataVersion"] = engine::Json{{"PearlRush", 2}, {"AirshipRace", 1}};
    server.ServeConfig(config);
    server.ServeTime(overMs);
    server.Answer("/v2/activity/uploadData",
                  GameReply::Envelope(1, Standings({{"A", 30, 1}, {"me", 7, 2}, {"B", 5, 3}})));
    // Repeats the restart by hand because StartAtLevel31 always sets the clock to kLaterMs, and
    // this start has to lie after the end.
    events_test::ResetEvents();
    Restart(true, overMs);
    CommonDataManager::Instance().SetUserID("me");
    HttpService::Instance().SetHttpConfig(server.Config());
    ASSERT_TRUE(Boot());
    // The lambda reads overMs without a capture, which works because it is a const integer with a
    // constant initializer.
    ASSERT_TRUE(Pump([] { return PearlRushManager::Instance().PearlRushConfig().endTime < overMs / 1000; }))
        << "the newer edition closes the old one, whose reward waits";
    // The old edition stays in force although 12 is served; replacing it at once would lose the
    // reward not yet taken.
    EXPECT_EQ(PearlRushManager::Instance().PearlRushConfig().activityId, 11);
    // Read before the chest opens, so the difference below is just what the chest paid.
    const std::int32_t coins = UserData::m_nCoin();
    TapHomeButton<PearlRushButton>();
    ASSERT_TRUE(Pump([] { return PearlRushManager::Instance().GetMyRanking() == 2; }, 600));
    ASSERT_TRUE(Pump([] { return OpenBoxView::Instance() != nullptr; }, 200)) << "the chest of rank 2";
    EXPECT_EQ(OpenBoxView::Instance()->Box()->GetSkeleton()->SkinName(), "bx2") << "chest 3";
    driver->StepSeconds(1.0f);
    // The first tap opens the chest and pays; the second, further down, closes it. The checks
    // between them show what is already settled while the chest is still on screen.
    ASSERT_TRUE(driver->Tap(UnderRoot("OpenBoxView/Mask")));
    EXPECT_EQ(UserData::m_nCoin(), coins + 300);
    // Reads the stored text rather than the manager, which shows that the reward is marked as
    // taken before the chest is closed. A game ended at this point would not pay it again.
    PearlRush::PearlRushData saved;
    ASSERT_TRUE(engine::FromJsonText(EncryptSet::GetString(PearlRushManager::SaveKey, ""), saved));
    EXPECT_TRUE(saved.playerDataPearlRush.isGet);
    driver->StepSeconds(1.5f);
    ASSERT_TRUE(driver->Tap(UnderRoot("OpenBoxView/Mask")));
    driver->Step(2);
    const PearlRushManager& pearl = PearlRushManager::Instance();
    // The new edition starts from nothing: score 0, multiplier 1, not joined and no reward taken.
    EXPECT_EQ(pearl.PearlRushConfig().activityId, 12) << "closing the chest takes the newer edition";
    EXPECT_EQ(pearl.PlayerDataPearlRush().score, 0);
    EXPECT_EQ(pearl.GetMultiple(), 1);
    EXPECT_FALSE(pearl.IsJoin());
    EXPECT_FALSE(pearl.PlayerDataPearlRush().isGet);
}

// Follows the race through its sign-up, a loss that costs the progress, a full phase with its
// chest, and the sign-up for phase 2.
TEST_F(PearlRushAirshipFlowTest, TheAirshipRaceFromItsLauncherThroughAPhaseToTheNextSignUp)
{
    StartAtLevel31();
    ASSERT_TRUE(Pump([] { return AirshipRaceManager::Instance().IsShowIcon(); }));
    TapHomeButton<AirshipRaceButton>();
    const std::string launcher = UnderRoot("AirshipRaceLauncherPanel");
    ASSERT_TRUE(Pump([&] { return driver->Find(launcher) != nullptr; }));
    driver->StepSeconds(0.5f);
    ASSERT_TRUE(driver->Tap(launcher + "/Frame/Btn_Play"));
    ASSERT_TRUE(Pump([] { return ActivityViewManager::HasView<AirshipRacePanel>(); })) << "signed up: the race panel";
    const engine::Json signUp = server.RequestsTo("/racing/group").at(0).JsonBody();
    EXPECT_EQ(signUp["stage"], 1);
    EXPECT_EQ(signUp["groupNum"], 5);
    EXPECT_EQ(signUp["winNum"], 1);
    driver->StepSeconds(1.5f);
    // The race panel is closed by hand so that the home page is free for the next tap, and the
    // requests it started are left to finish.
    ASSERT_TRUE(driver->Tap(UnderRoot("AirshipRacePanel/Frame/Close")));
    ASSERT_TRUE(Pump([] { return HttpRequest::InFlight() == 0; }));

    for (int win = 1; win <= 2; ++win) {
        PlayFromHome();
        AwaitWin();
        LeaveToHome();
    }
    EXPECT_EQ(AirshipRaceManager::Instance().PlayerData().progress, 2);

    // A lost level: its entry took the progress, and the lose panel's badge shows what was at stake.
    fakeNode = FakeGameplayNode::Install(driver->App(), *FakeGameplayNode::ParseScript("start@10,deadlock@20"));
    PlayFromHome();
    ASSERT_TRUE(Pump([this] { return driver->Find(UnderRoot("GameLosePanel")) != nullptr; }));
    driver->Step(30);
    engine::GameObject* lose = driver->Find(UnderRoot("GameLosePanel"));
    const auto badges = lose->GetComponentsInChildren<AirshipRaceStatus>(true);
    ASSERT_EQ(badges.size(), 1u);
    // Its page shows as the panel's pager would show it.
    for (engine::GameObject* up = &badges[0]->GetGameObject(); up != lose; up = up->Parent()) {
        up->SetActive(true);
    }
    driver->Step(1);
    // The badge shows the 2 of 3 held before the level, while the manager already stands at 0, as
    // the next check shows.
    EXPECT_EQ(driver->ReadLabel(UnderRoot("GameLosePanel/Frame/layout/Content/Pages/Page1/Items/Airship/") +
                                badges[0]->GetGameObject().Name() + "/m_TxtProgress"),
              "2/3");
    EXPECT_EQ(AirshipRaceManager::Instance().PlayerData().progress, 0) << "the loss leaves it at 0";

    // Drops the reports of the two wins and the loss, so the list read below starts with the
    // restart.
    server.ClearRequests();
    StartAtLevel31();
    EXPECT_EQ(AirshipRaceManager::Instance().PlayerData().progress, 0);
    for (int win = 1; win <= 3; ++win) {
        SCOPED_TRACE(win);
        // Has to be in place before the third level is played, because the report of that win
        // fetches this answer. It puts the player first with the full score of 3.
        if (win == 3) {
            server.Answer("/racing/uploadData", GameReply::Envelope(1, Standings({{"me", 3, 1}, {"A", 1, 2}})));
        }
        PlayFromHome();
        AwaitWin();
        // After the third win the test stays on the win panel, where the queue is to open the race
        // panel and its chest without a tap.
        if (win < 3) {
            LeaveToHome();
        }
    }
    std::vector<engine::Json> progress;
    for (const auto& request : server.RequestsTo("/racing/uploadData")) {
        progress.push_back(request.JsonBody()["progress"]);
        EXPECT_EQ(request.JsonBody()["stageNum"], 3);
    }
    // The configuration refreshes report as well: the start's reports the 0 the loss left, and each
    // repeats the last value.
    progress.erase(std::unique(progress.begin(), progress.end()), progress.end());
    EXPECT_EQ(progress, (std::vector<engine::Json>{0, 1, 2, 3}));

    const std::int32_t coins = UserData::m_nCoin();
    ASSERT_TRUE(Pump([] { return OpenBoxView::Instance() != nullptr; }))
        << "the win queue's panel opens the chest by itself";
    EXPECT_EQ(OpenBoxView::Instance()->Box()->GetSkeleton()->SkinName(), "bx21") << "chest 6";
    driver->StepSeconds(1.0f);
    ASSERT_TRUE(driver->Tap(UnderRoot("OpenBoxView/Mask")));
    // The reward of phase 1, "99991,100".
    EXPECT_EQ(UserData::m_nCoin(), coins + 100);
    AirshipRace::AirshipRaceData saved;
    ASSERT_TRUE(engine::FromJsonText(EncryptSet::GetString(AirshipRaceManager::SaveKey, ""), saved));
    // The stored data has moved on to phase 2 as soon as the chest has paid, before it is closed.
    // The upgrade mark waits there until the launcher has played its effect, after which it is 0
    // again.
    EXPECT_EQ(saved.playerDataAirshipRace.PhasesId(), 2);
    EXPECT_EQ(saved.playerDataAirshipRace.upgrade, 1);

    driver->StepSeconds(1.5f);
    ASSERT_TRUE(driver->Tap(UnderRoot("OpenBoxView/Mask")));
    ASSERT_TRUE(Pump([&] { return driver->Find(launcher) != nullptr; })) << "the next phase's launcher";
    driver->Step(2);
    EXPECT_TRUE(driver->IsActive(launcher + "/Frame/m_EffectRoot")) << "the stage-up effect";
    EXPECT_EQ(AirshipRaceManager::Instance().PlayerData().upgrade, 0) << "played once";
    driver->StepSeconds(0.5f);
    // Cleared so that the first sign-up found below is the one for phase 2.
    server.ClearRequests();
    ASSERT_TRUE(driver->Tap(launcher + "/Frame/Btn_Play"));
    ASSERT_TRUE(Pump([this] { return !server.RequestsTo("/racing/group").empty(); }));
    EXPECT_EQ(server.RequestsTo("/racing/group").at(0).JsonBody()["stage"], 2);
}

// Plays both events with the same three wins, so their reports run side by side, and then checks
// that a restart restores both.
TEST_F(PearlRushAirshipFlowTest, ThreeWinsFromHomeScoreBothEventsAndARestartKeepsThem)
{
    StartAtLevel31();
    ASSERT_TRUE(Pump([] { return PearlRushManager::Instance().IsShowIcon(); })) << "the pull brings the pearl rush";
    ASSERT_TRUE(Pump([] { return AirshipRaceManager::Instance().IsShowIcon(); }));

    // Signs up through the manager directly; the way through the launcher belongs to the test
    // above. The pearl rush gets no such call, as its first win signs it up.
    AirshipRaceManager::Instance().AirshipRaceSignUp(nullptr);
    ASSERT_TRUE(Pump([] { return AirshipRaceManager::Instance().IsJoin(); }));
    const engine::Json airshipSignUp = server.RequestsTo("/racing/group").at(0).JsonBody();
    EXPECT_EQ(airshipSignUp["stage"], 1);
    EXPECT_EQ(airshipSignUp["groupNum"], 5);
    EXPECT_EQ(airshipSignUp["winNum"], 1);
    ASSERT_TRUE(Pump([] { return HttpRequest::InFlight() == 0; }));
    // Removes the sign-up and anything reported with it, so the airship list below starts with the
    // first win and holds no leading 0.
    server.ClearRequests();

    for (int win = 1; win <= 3; ++win) {
        SCOPED_TRACE(win);
        PlayFromHome();
        AwaitWin();
        EXPECT_EQ(AirshipRaceManager::Instance().PlayerData().progress, win);
        if (win < 3) {
            LeaveToHome();
        }
    }
    const auto pearlSignUps = server.RequestsTo("/v2/activity/group");
    ASSERT_EQ(pearlSignUps.size(), 1u) << "the first win signs up";
    const engine::Json signUp = pearlSignUps[0].JsonBody();
    EXPECT_EQ(signUp["stage"], 1);
    EXPECT_EQ(signUp["groupNum"], 50);
    EXPECT_EQ(signUp["stageId"], 100);
    EXPECT_EQ(signUp["minStageId"], 20);
    EXPECT_EQ(signUp["progress"], 1);
    std::vector<engine::Json> pearlProgress;
    for (const auto& request : server.RequestsTo("/v2/activity/uploadData")) {
        pearlProgress.push_back(request.JsonBody()["progress"]);
        EXPECT_EQ(request.JsonBody()["flag"], true);
    }
    EXPECT_EQ(pearlProgress, (std::vector<engine::Json>{3, 7}));
    std::vector<engine::Json> airshipProgress;
    for (const auto& request : server.RequestsTo("/racing/uploadData")) {
        airshipProgress.push_back(request.JsonBody()["progress"]);
        EXPECT_EQ(request.JsonBody()["stageNum"], 3);
    }
    // A configuration refresh on the way home reports as well, repeating the last value.
    airshipProgress.erase(std::unique(airshipProgress.begin(), airshipProgress.end()), airshipProgress.end());
    EXPECT_EQ(airshipProgress, (std::vector<engine::Json>{1, 2, 3}));
    EXPECT_TRUE(Pump([] { return ActivityViewManager::HasView<AirshipRacePanel>(); }))
        << "the win queue opens the airship's panel once the phase is full";

    StartAtLevel31();
    EXPECT_EQ(PearlRushManager::Instance().PlayerDataPearlRush().score, 7);
    EXPECT_EQ(PearlRushManager::Instance().GetMultiple(), 6);
    // The full phase stays at 3 because its chest was not opened here; taking the reward is what
    // moves the race on to phase 2.
    EXPECT_EQ(AirshipRaceManager::Instance().PlayerData().progress, 3);
    EXPECT_TRUE(AirshipRaceManager::Instance().IsJoin());
}

} // namespace
