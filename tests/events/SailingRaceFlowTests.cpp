// The sailing race from a player's side, through the whole game against a loopback game server: the
// race's button shows once the configuration pull has brought the race; its launcher signs up; three won
// levels report their progress; after the third the win queue opens the race panel, whose chest grants
// the first place's reward at its claim tap; a restart keeps the emptied player data and the count, and
// the button stays hidden for the rest of the edition. Once against scripted replies, once against the
// game server's own racing routes.
#include "tests/events/support/EventsFixture.h"
#include "tests/shell/support/ShellFixture.h"

#include "events/sailing_race/SailingRaceButton.h"
#include "events/sailing_race/SailingRaceLauncherPanel.h"
#include "events/sailing_race/SailingRacePanel.h"
#include "events/sailing_race/SailingRaceRankingItem.h"

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonGraphic.h"

#include "engine/core/Transform.h"
#include "foundation/tools/EngineExtension.h"
#include "home/MainUIPanel.h"
#include "rewards/OpenBoxView.h"
#include "services/CommonDataManager.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"
#include "services/server/HttpRequest.h"
#include "services/server/HttpService.h"
#include "shell/testing/FakeGameplayNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using events_test::GameReply;
using events_test::Row;
using events_test::Standings;
using services_test::LoopbackGameServer;

constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr std::int64_t kLaterMs = kStartMs + 3'600'000;
constexpr std::int64_t kLater = kLaterMs / 1000;

/// The race against scripted replies, or against the game server's own racing routes (its rivals held
/// at the start by a stopped clock, so the player who wins first stays first).
enum class Rivals { Scripted, Live };

class SailingRaceFlowTest : public shell_test::ShellTest, public ::testing::WithParamInterface<Rivals> {
protected:
    SailingRaceFlowTest()
    {
        events_test::ResetEvents();
        gameResources = true;
        server.AddRoute("/racing/group");
        server.AddRoute("/racing/uploadData");
        server.ServeTime(kLaterMs);
        engine::Json user = engine::Json::object();
        user["id"] = "me";
        user["groupID"] = 1;
        server.ServeAppConfig(user);
        engine::Json config = engine::Json::object();
        config["SailingRace"] = RaceConfig();
        config["dataVersion"] = engine::Json{{"SailingRace", 1}};
        server.ServeConfig(config);
        HttpService::Instance().SetHttpConfig(server.Config());
        Restart(true);
        EXPECT_TRUE(Boot()) << "the first launch";
    }
    ~SailingRaceFlowTest() override
    {
        Pump([] { return HttpRequest::InFlight() == 0; }, 200);
        events_test::ResetEvents();
        FightPopManager::Instance().Reset();
    }

    /// The race as the server configures it: edition 7, three levels to win.
    static engine::Json RaceConfig()
    {
        return engine::Json{{"activityId", 7},
                            {"startTime", kLater - 86400},
                            {"endTime", kLater + 30 * 86400},
                            {"forbiddenTime", kLater + 29 * 86400},
                            {"openLevel", "25-10000"},
                            {"groupingConfig", "sailing-default"},
                            {"awards", {"99991,500;99993,3600", "99991,300", "99991,100"}},
                            {"raceLevelCount", 3},
                            {"maxGetCount", 1}};
    }
    /// A new start, an hour after the first launch, with level 25 passed; the level ladder reaches 30.
    void StartAtLevel26()
    {
        events_test::ResetEvents(); // a new process opens its packaged set anew
        Restart(true, kLaterMs);
        CommonDataManager::Instance().SetUserID("me");
        UserData::SetLevelPass(25);
        EncryptSet::SetString(MainUIPanel::kDressGuideKey, "1"); // the decoration guide was seen
        HttpService::Instance().SetHttpConfig(server.Config());
        fakeNode = FakeGameplayNode::Install(driver->App(), *FakeGameplayNode::ParseScript("start@10,win@20"));
        ASSERT_TRUE(Boot());
        UserData::MaxLevel = std::max(UserData::MaxLevel, 30); // the ladder past level 25, until it ships
    }
    /// Steps frames while real time passes for the network, until done.
    bool Pump(const std::function<bool()>& done, int maxFrames = 1200)
    {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) {
                return true;
            }
            driver->Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    engine::GameObject* RaceButton()
    {
        engine::GameObject* home = driver->Find(UnderRoot("MainUIPanel"));
        engine::Transform* button =
            home != nullptr ? EngineExtension::FindChildByChild(home->GetTransform(), "SailingRaceButton") : nullptr;
        return button != nullptr ? &button->GetGameObject() : nullptr;
    }
    bool ButtonShown()
    {
        engine::GameObject* button = RaceButton();
        return button != nullptr && button->ActiveInHierarchy();
    }
    /// The first active descendant whose name says it closes ("Close", "BtnClose", "But_close").
    static engine::GameObject* FindClose(engine::GameObject& object)
    {
        for (engine::GameObject* child : object.Children()) {
            if (!child->ActiveSelf()) {
                continue;
            }
            std::string name = child->Name();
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
    /// Closes what the home page's offer run and dialog queue opened over it, as a player would.
    void DismissHomePopUps()
    {
        // The queue opens its dialogs one after the other: a few quiet rounds in a row end it.
        for (int round = 0, quiet = 0; round < 20 && quiet < 4; ++round) {
            driver->StepSeconds(0.6f);
            engine::GameObject* root = driver->Find("UIManager/UIRootCanvas/Root");
            engine::GameObject* close = nullptr;
            for (engine::GameObject* child : root->Children()) {
                if (child->Name() == "MainUIPanel" || child->Name() == "MainUI_FixedPage" || !child->ActiveSelf() ||
                    child->IsDestroying()) {
                    continue;
                }
                if (close == nullptr) {
                    // The collect task's opening tip goes on with its Continue button.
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
    static SailingRaceManager& Race() { return SailingRaceManager::Instance(); }
    /// Waits for the win panel of the level being played and for the reports its win sent.
    void AwaitWin()
    {
        ASSERT_TRUE(Pump([this] { return driver->Find(UnderRoot("GameWinPanel")) != nullptr; }));
        ASSERT_TRUE(Pump([] { return HttpRequest::InFlight() == 0; }));
        driver->Step(80);
    }
    /// Plays the current level from home: Play, and the scripted level wins.
    void PlayFromHome()
    {
        ASSERT_TRUE(Pump([] { return AppMain::Instance()->CurrentState() == SceneState::Home; }));
        DismissHomePopUps();
        ASSERT_TRUE(driver->Tap(UnderRoot("MainUI_FixedPage/Level/ButPlay")));
    }
    /// Takes the win panel's coins and goes home (the next level sends the player home).
    void LeaveToHome()
    {
        RemoteConfig::BackHomeLevels = {UserData::PlayLevel()};
        ASSERT_TRUE(driver->Tap(UnderRoot("GameWinPanel/Frame/TurntableRoot/GetAwardBtn")));
        ASSERT_TRUE(Pump([] { return AppMain::Instance()->CurrentState() == SceneState::Home; }));
    }

    LoopbackGameServer server;
    engine::ScopedSubscription fakeNode;
};

TEST_P(SailingRaceFlowTest, FromTheHomeButtonThroughThreeWinsToTheFirstPlacesChest)
{
    const bool live = GetParam() == Rivals::Live;
    StartAtLevel26();
    ASSERT_EQ(AppMain::Instance()->CurrentState(), SceneState::Home);
    ASSERT_TRUE(Pump([this] { return ButtonShown(); })) << "the button shows after the pull";

    // The launcher's Play signs up and opens the panel with the group's five rows, own first.
    if (live) {
        server.LiveClock().Set(kLaterMs);
        server.ServeLive("/racing/group");
        server.ServeLive("/racing/uploadData");
    } else {
        server.Answer("/racing/group", GameReply::Envelope(1, engine::Json{{"groupId", "41"}, {"level", "L1"}}));
        server.Script(
            "/racing/uploadData",
            {GameReply::Envelope(1, Standings({{"A", 0, 1}, {"B", 0, 2}, {"me", 0, 3}, {"C", 0, 4}, {"D", 0, 5}})),
             GameReply::Envelope(1, Standings({{"me", 1, 1}, {"A", 0, 2}, {"B", 0, 3}, {"C", 0, 4}, {"D", 0, 5}})),
             GameReply::Envelope(1, Standings({{"me", 2, 1}, {"A", 1, 2}, {"B", 1, 3}, {"C", 0, 4}, {"D", 0, 5}})),
             GameReply::Envelope(1, Standings({{"me", 3, 1}, {"A", 2, 2}, {"B", 1, 3}, {"C", 1, 4}, {"D", 0, 5}}))});
    }
    driver->StepSeconds(0.6f);
    DismissHomePopUps();
    ASSERT_TRUE(driver->Tap(*RaceButton()));
    ASSERT_TRUE(ActivityViewManager::HasView<SailingRaceLauncherPanel>());
    driver->StepSeconds(0.8f);
    ASSERT_TRUE(driver->Tap(UnderRoot("SailingRaceLauncherPanel/Frame/Btn_Play")));
    ASSERT_TRUE(Pump([] { return ActivityViewManager::HasView<SailingRacePanel>(); }));
    ASSERT_TRUE(Pump([this] {
        auto* first =
            driver->Find<SailingRaceRankingItem>(UnderRoot("SailingRacePanel/Frame/Rows/SailingRaceRankingItem1"));
        return first != nullptr && !first->userId.empty();
    }));
    std::vector<std::string> rows;
    for (int i = 1; i <= 5; ++i) {
        rows.push_back(driver
                           ->Find<SailingRaceRankingItem>(
                               UnderRoot("SailingRacePanel/Frame/Rows/SailingRaceRankingItem" + std::to_string(i)))
                           ->userId);
    }
    if (live) {
        EXPECT_EQ(rows.front(), "me");
        EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()).size(), 5u) << "four rivals of the server's";
    } else {
        EXPECT_EQ(rows, (std::vector<std::string>{"me", "A", "B", "C", "D"}));
    }
    const auto signUps = server.RequestsTo("/racing/group");
    ASSERT_EQ(signUps.size(), 1u);
    const engine::Json signUp = signUps[0].JsonBody();
    EXPECT_EQ(signUp["stage"], 1);
    EXPECT_EQ(signUp["groupNum"], 5);
    EXPECT_EQ(signUp["winNum"], 3);
    EXPECT_EQ(signUp["photoFrameId"], "1");
    EXPECT_EQ(signUp["passVip"], 0);
    EXPECT_TRUE(signUp["activityName"].is_null());
    EXPECT_EQ(signUp["stageId"], 26) << "the play level";
    EXPECT_EQ(signUp["minStageId"], 25);
    EXPECT_EQ(signUp["userId"], "me");
    const auto log = server.Requests();
    const auto signUpAt = std::find_if(log.begin(), log.end(), [](const auto& r) { return r.path == "/racing/group"; });
    const auto reportAt =
        std::find_if(log.begin(), log.end(), [](const auto& r) { return r.path == "/racing/uploadData"; });
    EXPECT_LT(signUpAt - log.begin(), reportAt - log.begin()) << "the sign-up, then the report";
    ASSERT_TRUE(driver->Tap(UnderRoot("SailingRacePanel/Frame/Close")));
    driver->StepSeconds(0.5f);

    // Three won levels report 1, 2, 3; after the third the win queue opens the panel.
    ASSERT_TRUE(Pump([] { return !ActivityViewManager::HasView<SailingRacePanel>(); }));
    for (int win = 1; win <= 3; ++win) {
        SCOPED_TRACE(win);
        PlayFromHome();
        AwaitWin();
        EXPECT_EQ(Race().PlayerData().progress, win);
        if (win < 3) {
            EXPECT_FALSE(ActivityViewManager::HasView<SailingRacePanel>());
            LeaveToHome();
        }
    }
    // Each win's report carries the new progress (the panels' own fetches repeat the last one).
    std::vector<engine::Json> progress;
    for (const auto& report : server.RequestsTo("/racing/uploadData")) {
        if (progress.empty() || progress.back() != report.JsonBody()["progress"]) {
            progress.push_back(report.JsonBody()["progress"]);
        }
        EXPECT_EQ(report.JsonBody()["stageNum"], 3);
        EXPECT_EQ(report.JsonBody()["flag"], true);
    }
    EXPECT_EQ(progress, (std::vector<engine::Json>{0, 1, 2, 3}));
    ASSERT_TRUE(Pump([] { return ActivityViewManager::HasView<SailingRacePanel>(); }));
    ASSERT_TRUE(Pump([this] {
        return driver->ReadLabel(UnderRoot("SailingRacePanel/Frame/Txt_Desc")).value_or("") ==
               "Congratulations! You finished\nfirst and won a reward!";
    }));

    // The claim opens chest 15; its first tap grants the reward at once.
    const std::int32_t coins = UserData::m_nCoin();
    const std::int32_t livesTime = UserData::m_nCacheEnergyNum;
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(UnderRoot("SailingRacePanel/Frame/Rows/SailingRaceRankingItem1/Btn_GetReward_My")));
    driver->Step(1);
    ASSERT_NE(OpenBoxView::Instance(), nullptr);
    EXPECT_EQ(OpenBoxView::Instance()->Box()->GetSkeleton()->SkinName(), "bx3");
    driver->StepSeconds(1.0f);
    ASSERT_TRUE(driver->Tap(UnderRoot("OpenBoxView/Mask")));
    EXPECT_EQ(UserData::m_nCoin(), coins + 500);
    EXPECT_EQ(UserData::m_nCacheEnergyNum, livesTime + 3600);
    EXPECT_EQ(engine::DumpJson(engine::ToJson(Race().SailingRaceData())["getRewardCountDict"]), R"({"7":1})");

    // A restart keeps the emptied player data and the count; the button stays hidden.
    driver->StepSeconds(1.5f);
    StartAtLevel26();
    ASSERT_TRUE(Pump([] { return HttpRequest::InFlight() == 0; }));
    driver->StepSeconds(1.0f);
    EXPECT_EQ(Race().PlayerData().groupId, 0);
    EXPECT_EQ(Race().PlayerData().progress, 0);
    EXPECT_EQ(Race().GetRewardCountByActivityId(7), 1);
    EXPECT_FALSE(ButtonShown());
}

INSTANTIATE_TEST_SUITE_P(Rivals, SailingRaceFlowTest, ::testing::Values(Rivals::Scripted, Rivals::Live),
                         [](const ::testing::TestParamInfo<Rivals>& info) {
                             return info.param == Rivals::Live ? std::string("Live") : std::string("Scripted");
                         });

} // namespace
