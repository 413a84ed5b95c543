// The team collection and the hundred-player race from a player's side, through the whole game against a
// loopback game server (user "u1", level 40 passed, the samples pulled). The team: the home button opens
// the apply dialog, whose join posts the sign-up and the first report with their fields; a won level
// brings items and a box opens; after the edition the place award is granted once, also across a
// restart. The race: the sign-up, the matchmaking and seven wins whose maps open from the win panel's
// queue, the result's share paid and "FinalAwardGet" saved; a level the app died in counts as lost.
#include "tests/events/support/EventsFixture.h"
#include "tests/shell/support/ShellFixture.h"

#include "events/hundred_race/HundredRaceApply.h"
#include "events/hundred_race/HundredRaceManager.h"
#include "events/hundred_race/HundredRacePanel.h"
#include "events/hundred_race/HundredRaceResultPanel.h"
#include "events/team_collect/TeamCollectApply.h"
#include "events/team_collect/TeamCollectManager.h"
#include "events/team_collect/TeamCollectPanel.h"

#include "engine/core/Clock.h"
#include "engine/core/Transform.h"
#include "foundation/tools/EngineExtension.h"
#include "home/MainUIPanel.h"
#include "rewards/CommomRewardPopTip.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "rewards/OpenBoxView.h"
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

namespace team_hundred_flow {

using events_test::GameReply;
using events_test::Row;
using services_test::LoopbackGameServer;

// Clocks and the served time are in milliseconds and the times in the configs in seconds, so
// kLater divides by 1000. Mixing the two would put the end of an edition far away from the clock.
constexpr std::int64_t kFirstMs = 1'700'000'000'000;
constexpr std::int64_t kLaterMs = kFirstMs + 3'600'000;
constexpr std::int64_t kLater = kLaterMs / 1000;
constexpr std::int64_t kTeamEnd = kLater + 7 * 86400;
constexpr const char* kTeamGroup = "/tb/activity/group";
constexpr const char* kTeamUpload = "/tb/activity/uploadData";

// Each test follows one player: the constructor makes the first launch, Start() restarts on the
// data kept from it, and the helpers then move through the screens by taps. Many results are read
// from the save, because that is what the next restart will see.
class TeamHundredFlowTest : public shell_test::ShellTest {
protected:
    TeamHundredFlowTest()
    {
        // The event managers are single instances that outlive a test, so they are cleared here
        // before the first launch and again in the destructor.
        events_test::ResetEvents();
        gameResources = true;
        server.ServeTime(kLaterMs);
        engine::Json user = engine::Json::object();
        user["id"] = "u1";
        user["groupID"] = 1;
        server.ServeAppConfig(user);
        engine::Json config = engine::Json::object();
        // Several values come back in the sign-up checked later: the lower end of openLevel as
        // minStageId 35, the number of rankAwards as winNum 3 and groupingConfig as mapping. The
        // rankAwards are listed from first place down, and each box names the amount that opens
        // it, 100 for the first.
        config["TeamCollect"] = engine::Json{
            {"activityId", 41},
            {"activityName", "TeamCollect"},
            {"startTime", kLater - 86400},
            {"endTime", kTeamEnd},
            {"forbiddenTime", kTeamEnd - 86400},
            {"openLevel", "35-10000"},
            {"groupingConfig", "team-default"},
            {"groupNum", 50},
            {"rankAwards", engine::Json::array({"99991,500;10012,2", "99991,300;10012,1", "99991,200"})},
            {"boxAwards", engine::Json::array({engine::Json{{"id", 1}, {"amount", 100}, {"rewards", "99991,50"}},
                                               engine::Json{{"id", 2}, {"amount", 300}, {"rewards", "99991,100"}},
                                               engine::Json{{"id", 3}, {"amount", 600}, {"rewards", "99991,200"}}})}};
        // successCount bounds how many players are left after the seven levels, here 10 to 19, and
        // they share finalCoinCount evenly. With 15 left, each share is 10000 / 15 = 666 coins.
        config["HundredRace"] = engine::Json{{"activityId", 51},
                                             {"startTime", kLater - 86400},
                                             {"endTime", kLater + 7 * 86400},
                                             {"forbiddenTime", kLater + 6 * 86400},
                                             {"openLevel", "40-10000"},
                                             {"maxLevelCount", 7},
                                             {"maxPlayerCount", 100},
                                             {"successCount", "10,20"},
                                             {"finalCoinCount", 10000},
                                             {"applyInterval", 3600},
                                             {"canQuit", false}};
        config["dataVersion"] = engine::Json{{"TeamCollect", 1}, {"HundredRace", 1}};
        server.ServeConfig(config);
        server.AddRoute(kTeamGroup);
        server.AddRoute(kTeamUpload);
        // Has to point at the loopback server before the first launch, which takes its time, user
        // and configs from there.
        HttpService::Instance().SetHttpConfig(server.Config());
        Restart(true);
        EXPECT_TRUE(Boot()) << "the first launch";
    }
    ~TeamHundredFlowTest() override
    {
        // Requests still under way are given up to 200 frames to finish, because the server is a
        // member and is destroyed soon after this body ends. A late answer would also reach
        // managers that had already been reset.
        Pump([] { return HttpRequest::InFlight() == 0 && HttpService::Instance().InFlight() == 0; }, 200);
        OpenBoxView::DestroyView();
        events_test::ResetEvents();
        FightPopManager::Instance().Reset();
    }

    /// A new start on the kept data, level 40 passed; every level played is won after 20 frames.
    void Start(std::int64_t unixMilliseconds = kLaterMs, const char* script = "start@10,win@20")
    {
        events_test::ResetEvents();
        Restart(true, unixMilliseconds);
        // Set between the restart and Boot(), so that the boot already runs as u1 with level 40
        // passed and against the loopback server.
        CommonDataManager::Instance().SetUserID("u1");
        UserData::SetLevelPass(40);
        EncryptSet::SetString(MainUIPanel::kDressGuideKey, "1");
        HttpService::Instance().SetHttpConfig(server.Config());
        // The script decides how a level goes: with win@20 it is won, with start@10 alone it
        // begins and does not end. It is installed before Boot(), and assigning to fakeNode
        // replaces the subscription of the previous start.
        fakeNode = FakeGameplayNode::Install(driver->App(), *FakeGameplayNode::ParseScript(script));
        ASSERT_TRUE(Boot());
        // Seven wins from level 40 lead to 47, so a maximum of at least 60 leaves enough levels to
        // play. A higher value already set is kept.
        UserData::MaxLevel = std::max(UserData::MaxLevel, 60);
    }
    // Frames alone are not enough, since the answers come from a real server on the loopback
    // address, so each frame is followed by a millisecond of real time. The check after the loop
    // catches a condition met by the last frame. done() may itself act, as the tap in BackHome()
    // does, and is not called again once it returns true.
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
    // Searched anew on each call, because a restart replaces the home page and its event buttons
    // can appear late. It gives null while the page or the button is missing.
    engine::GameObject* HomeButton(const char* name)
    {
        engine::GameObject* home = driver->Find(UnderRoot("MainUIPanel"));
        engine::Transform* button =
            home != nullptr ? EngineExtension::FindChildByChild(home->GetTransform(), name) : nullptr;
        return button != nullptr ? &button->GetGameObject() : nullptr;
    }
    // Searches depth first for a name containing "close" in any case, so "Close" and "Btn_Close"
    // both match. An object is tested before its children, and an inactive one is skipped with all
    // below it, since nothing there could be tapped.
    static engine::GameObject* FindClose(engine::GameObject& object)
    {
        for (engine::GameObject* child : object.Children()) {
            if (!child->ActiveSelf()) {
                continue;
            }
            std::string name = child->Name();
            // The parameter is unsigned char because std::tolower is undefined for negative values
            // other than EOF, which a plain char can hold.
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
    /// Closes what the home page's offer run and dialog queue opened over it.
    void DismissHomePopUps()
    {
        // Ends after four rounds in a row with nothing to close, that is 2.4 s, because the queue
        // may open its next pop-up only some time after the last one went. A round that closes
        // something starts the count again, and 20 rounds, 12 s, are the limit.
        for (int round = 0, quiet = 0; round < 20 && quiet < 4; ++round) {
            driver->StepSeconds(0.6f);
            engine::GameObject* root = driver->Find("UIManager/UIRootCanvas/Root");
            engine::GameObject* close = nullptr;
            for (engine::GameObject* child : root->Children()) {
                // The two pages that belong to home are passed over, and so are objects already
                // being destroyed, which would otherwise be tapped a second time.
                if (child->Name() == "MainUIPanel" || child->Name() == "MainUI_FixedPage" || !child->ActiveSelf() ||
                    child->IsDestroying()) {
                    continue;
                }
                // One object is closed per round, the first for which a button is found. A pop-up
                // without one does not reset the quiet count, so it cannot keep the loop going.
                if (close == nullptr) {
                    // This dialog is left through its play button; the others are searched for a
                    // close button.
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
    void TapHomeButton(const char* name)
    {
        // The button depends on pulled event data, so it may appear some frames after the home
        // page does. It is looked up again for the tap, since the pop-ups are closed in between
        // and the page can change meanwhile.
        ASSERT_TRUE(Pump([&] { return HomeButton(name) != nullptr && HomeButton(name)->ActiveInHierarchy(); }))
            << name << " shows after the pull";
        driver->StepSeconds(0.6f);
        DismissHomePopUps();
        ASSERT_TRUE(driver->Tap(*HomeButton(name)));
    }
    /// The level of the home page's Play, won by the scripted node; the win panel is up.
    void WinALevel()
    {
        // A pop-up lying over the home page could take the tap meant for Play.
        DismissHomePopUps();
        ASSERT_TRUE(driver->Tap(UnderRoot("MainUI_FixedPage/Level/ButPlay")));
        ASSERT_TRUE(Pump([this] { return driver->Find(UnderRoot("GameWinPanel")) != nullptr; }));
    }
    /// The win panel's button, back home after the level just won.
    void BackHome()
    {
        // Listing the current level here makes the win panel's button lead home, which the wait
        // for SceneState::Home below relies on.
        RemoteConfig::BackHomeLevels = {UserData::PlayLevel()};
        // The tap itself is the condition: it is tried each frame until it lands, because the
        // button need not be ready as soon as the panel exists.
        ASSERT_TRUE(
            Pump([this] { return driver->Tap(UnderRoot("GameWinPanel/Frame/TurntableRoot/GetAwardBtn")); }, 60 * 6));
        ASSERT_TRUE(Pump([] { return AppMain::Instance()->CurrentState() == SceneState::Home; }));
    }
    // Reads the stored text and not the manager, so a value the manager changed but did not save
    // shows up as a failure. Text that cannot be read fails the check and leaves the default
    // values.
    static TeamCollectData SavedTeam()
    {
        TeamCollectData saved;
        EXPECT_TRUE(engine::FromJsonText(EncryptSet::GetString(TeamCollectManager::SaveKey, ""), saved));
        return saved;
    }
    static HundredRaceData SavedRace()
    {
        HundredRaceData saved;
        EXPECT_TRUE(engine::FromJsonText(EncryptSet::GetString(HundredRaceManager::SaveKey, ""), saved));
        return saved;
    }
    // The list has one layout for a single reward and another for several, so the tap goes to
    // whichever is active within 180 frames.
    void EndRewardList()
    {
        const std::string list = UnderRoot("CommomRewardPopTip/");
        std::string tap;
        ASSERT_TRUE(Pump(
            [&] {
                for (const char* layout : {"Panel_one/tapBtn", "Panel_multi/tapBtn"}) {
                    if (driver->IsActive(list + layout)) {
                        tap = list + layout;
                    }
                }
                return !tap.empty();
            },
            180));
        ASSERT_TRUE(driver->Tap(tap));
    }

    LoopbackGameServer server;
    engine::ScopedSubscription fakeNode;
};

TEST_F(TeamHundredFlowTest, TheTeamFromTheApplyDialogThroughABoxToThePlaceAwardGrantedOnce)
{
    Start();
    // The group id is served as text and has to come out as the number 88 in the report and in the
    // save.
    server.Answer(kTeamGroup, GameReply::Envelope(1, engine::Json{{"group", {{"groupId", "88"}, {"seq", 3}}}}));
    server.Answer(kTeamUpload, GameReply::Envelope(1, events_test::Standings({{"mate", 150, 1}, {"u1", 0, 2}})));
    TapHomeButton("TeamCollectButton");
    ASSERT_TRUE(ActivityViewManager::HasView<TeamCollectApply>()) << "not in a team yet";
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(UnderRoot("TeamCollectApply/Frame/Btn_Play")));
    ASSERT_TRUE(Pump([] { return ActivityViewManager::HasView<TeamCollectPanel>(); })) << "joined, the panel opens";
    driver->StepSeconds(0.5f);
    EXPECT_FALSE(ActivityViewManager::HasView<TeamCollectApply>());

    // Both posts carry the fields they name, the rest null.
    ASSERT_EQ(server.CountTo(kTeamGroup), 1u);
    const engine::Json signUp = server.RequestsTo(kTeamGroup).front().JsonBody();
    EXPECT_EQ(signUp["userId"], "u1");
    EXPECT_EQ(signUp["activityId"], 41);
    EXPECT_EQ(signUp["activityName"], "TeamCollect");
    EXPECT_EQ(signUp["endTime"], kTeamEnd);
    EXPECT_EQ(signUp["forbiddenTime"], kTeamEnd - 86400);
    EXPECT_EQ(signUp["stage"], 1);
    EXPECT_EQ(signUp["mapping"], "team-default");
    EXPECT_EQ(signUp["groupNum"], 50);
    EXPECT_EQ(signUp["winNum"], 3);
    EXPECT_EQ(signUp["minStageId"], 35);
    EXPECT_EQ(signUp["photoFrameId"], "1");
    EXPECT_EQ(signUp["passVip"], 0);
    EXPECT_TRUE(signUp["headId"].is_string());
    // The sign-up is posted exactly once, while reports may repeat. The first one is checked, sent
    // before any item was collected and therefore with progress 0.
    ASSERT_GE(server.CountTo(kTeamUpload), 1u);
    const engine::Json report = server.RequestsTo(kTeamUpload).front().JsonBody();
    EXPECT_EQ(report["groupId"], 88);
    EXPECT_EQ(report["seq"], 3);
    EXPECT_EQ(report["progress"], 0);
    EXPECT_EQ(report["racingEndTime"], kTeamEnd);
    EXPECT_EQ(report["stageId"], 1);
    EXPECT_EQ(report["flag"], true);
    EXPECT_TRUE(report["level"].is_null()) << "nothing fills it";
    EXPECT_EQ(SavedTeam().GroupId, 88);

    // A won level brings items; the first box opens.
    driver->StepSeconds(0.5f);
    ActivityViewManager::CloseAll();
    driver->Step(2);
    WinALevel();
    // The test does not fix how many items a level brings, so it reads the count from the save and
    // puts it into the later standings. That keeps the server's answers in line with the player's
    // own count.
    const std::int32_t own = SavedTeam().MyCollectionsCount;
    EXPECT_GE(own, 1) << "the win credited the level's items";
    BackHome();
    // The mate's 150 already passes the 100 of the first box, so that box opens however few items
    // the win brought.
    server.Answer(kTeamUpload, GameReply::Envelope(1, events_test::Standings({{"mate", 150, 1}, {"u1", own, 2}})));
    const std::int32_t coins = UserData::m_nCoin();
    TapHomeButton("TeamCollectButton");
    ASSERT_TRUE(Pump([this] { return driver->IsActive(UnderRoot("TeamCollectPanel/Frame/Boxes/Box1/Open")); }, 60 * 6));
    driver->StepSeconds(2.0f); // the count-up grows the open look
    ASSERT_TRUE(driver->Tap(UnderRoot("TeamCollectPanel/Frame/Boxes/Box1/Open")));
    ASSERT_NE(OpenBoxView::Instance(), nullptr);
    driver->StepSeconds(1.0f);
    ASSERT_TRUE(driver->Tap(UnderRoot("OpenBoxView/Mask")));
    EXPECT_EQ(UserData::m_nCoin(), coins + 50);
    ASSERT_TRUE(SavedTeam().DoneAwards.has_value());
    // DoneAwards stores the position in boxAwards, 0, and not the box's id, 1.
    EXPECT_EQ(*SavedTeam().DoneAwards, std::vector<std::int32_t>{0});
    OpenBoxView::DestroyView();
    ActivityViewManager::CloseAll();
    driver->Step(2);

    // After the edition: the final standings at the next start, the award in the panel, once.
    const std::int64_t afterMs = (kTeamEnd + 60) * 1000;
    server.ServeTime(afterMs);
    // u1 is first in the final standings, so the award is the first rankAwards entry,
    // "99991,500;10012,2": 500 coins and 2 of item 10012. The answer has to be in place before
    // Start(), after which it is fetched without a tap.
    server.Answer(kTeamUpload, GameReply::Envelope(1, events_test::Standings({{"u1", own, 1}, {"mate", 150, 2}})));
    Start(afterMs);
    // WaitLastFetch turns false when the final standings are in. Only then is the place known, so
    // the panel is opened after it.
    ASSERT_TRUE(Pump([] { return !TeamCollectManager::Instance().WaitLastFetch; })) << "the final standings came";
    EXPECT_FALSE(SavedTeam().RankAwardDone) << "the award waits for the panel";
    const std::int32_t before = UserData::m_nCoin();
    const std::int32_t boosts = UserData::GetItemNum(10012);
    TapHomeButton("TeamCollectButton");
    ASSERT_TRUE(Pump([] { return CommomRewardPopTip::Existing() != nullptr; })) << "\"Last Rank Awards\"";
    EXPECT_EQ(UserData::m_nCoin(), before + 500);
    EXPECT_EQ(UserData::GetItemNum(10012), boosts + 2);
    EXPECT_TRUE(SavedTeam().RankAwardDone);
    EndRewardList();
    driver->StepSeconds(1.0f);

    // The same time and data again, now with RankAwardDone saved as true, so nothing may be paid
    // and no list may open. The 2 s that follow give a second grant time to show itself.
    Start(afterMs);
    driver->StepSeconds(2.0f);
    EXPECT_EQ(UserData::m_nCoin(), before + 500) << "granted once across the restart";
    EXPECT_EQ(CommomRewardPopTip::Existing(), nullptr);
    EXPECT_FALSE(TeamCollectManager::Instance().CheckCanFetchRankAward());
}

TEST_F(TeamHundredFlowTest, TheRaceFromItsSignUpThroughSevenWinsToTheSharedPot)
{
    Start();
    TapHomeButton("HundredRaceButton");
    ASSERT_TRUE(ActivityViewManager::HasView<HundredRaceApply>());
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(UnderRoot("HundredRaceApply/Frame/Btn_Play")));
    ASSERT_TRUE(Pump([] { return ActivityViewManager::HasView<HundredRaceFindPanel>(); }, 60 * 4));
    auto* find = driver->Find<HundredRaceFindPanel>(UnderRoot("HundredRaceFindPanel"));
    ASSERT_NE(find, nullptr);
    driver->Step(2);
    // The panel is closed only after its matchmaking animation has ended, and the map follows from
    // that close.
    ASSERT_TRUE(Pump([&] { return !find->isPlayAni; }, 60 * 10));
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(UnderRoot("HundredRaceFindPanel/Frame/Close")));
    ASSERT_TRUE(Pump([] { return ActivityViewManager::HasView<HundredRacePanel>(); })) << "the map follows";
    EXPECT_EQ(driver->ReadLabel(UnderRoot("HundredRacePanel/Frame/Top/playerText")), "PLAYERS     100/100");
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(UnderRoot("HundredRacePanel/Frame/Close")));
    ASSERT_TRUE(Pump([] { return !ActivityViewManager::HasView<HundredRacePanel>(); }));

    // The falls of all the levels are already set at this point, so the number left at the end is
    // known before the first win: the players minus the sum of LevelFailCount, for example 100 -
    // 85 = 15. The share checked at the end is worked out from it.
    const std::size_t finishers = [] {
        const HundredRaceData& race = HundredRaceManager::Instance().HundredRaceData();
        std::int32_t out = 0;
        for (std::int32_t n : race.LevelFailCount) {
            out += n;
        }
        return race.Players.size() - static_cast<std::size_t>(out);
    }();
    // The lower bound of "10,20" can be met, the upper one cannot. At least 10 finishers also
    // means that the pot below is never divided by zero.
    ASSERT_GE(finishers, 10u);
    ASSERT_LT(finishers, 20u);
    for (int stage = 1; stage <= 7; ++stage) {
        SCOPED_TRACE(stage);
        driver->StepSeconds(0.6f);
        WinALevel();
        // The stage is in the save as soon as the win panel is up, before the map opens, so the
        // win does not depend on the map being shown.
        EXPECT_EQ(SavedRace().MyCurrentLevel, stage);
        ASSERT_TRUE(Pump([] { return ActivityViewManager::HasView<HundredRacePanel>(); }, 60 * 10))
            << "the win panel's queue opens the map";
        // After the seventh win the map leads on to the result, so only the first six go back home
        // for another level.
        if (stage < 7) {
            ASSERT_TRUE(Pump([] { return !ActivityViewManager::HasView<HundredRacePanel>(); }, 60 * 12))
                << "the map plays the stage and closes";
            BackHome();
        }
    }
    ASSERT_TRUE(Pump([] { return ActivityViewManager::HasView<HundredRaceResultPanel>(); }, 60 * 10));
    auto* result = driver->Find<HundredRaceResultPanel>(UnderRoot("HundredRaceResultPanel"));
    ASSERT_NE(result, nullptr);
    driver->Step(2);
    ASSERT_TRUE(Pump([&] { return !result->isPlayAni; }, 60 * 15));
    // Read just before the tap, because the close pays the share within that tap, while the panel
    // may stay on for some time. The whole-number division drops the remainder: 15 finishers get
    // 666 coins each and 10 are not paid out.
    const std::int32_t coins = UserData::m_nCoin();
    ASSERT_TRUE(driver->Tap(UnderRoot("HundredRaceResultPanel/Frame/Close")));
    EXPECT_EQ(UserData::m_nCoin(), coins + 10000 / static_cast<std::int32_t>(finishers));
    EXPECT_TRUE(SavedRace().FinalAwardGet);
    ASSERT_TRUE(Pump([] { return !ActivityViewManager::HasView<HundredRaceResultPanel>(); }, 60 * 8));
    EXPECT_FALSE(HundredRaceManager::Instance().CheekFetchFinalAward()) << "the pot is taken";
}

TEST_F(TeamHundredFlowTest, ALevelTheAppDiedInCountsAsLostAtTheNextStart)
{
    // Without a win in the script the level goes on running, which is the state the restart has to
    // find.
    Start(kLaterMs, "start@10");
    TapHomeButton("HundredRaceButton");
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(UnderRoot("HundredRaceApply/Frame/Btn_Play")));
    ASSERT_EQ(HundredRaceManager::Instance().HundredRaceData().RaceState, HundredRaceState::Join);
    ActivityViewManager::CloseAll();
    driver->Step(2);
    ASSERT_TRUE(driver->Tap(UnderRoot("MainUI_FixedPage/Level/ButPlay")));
    // IsEnterTurn turns 1 when a level begins. If it is still 1 at the next start, the level was
    // never brought to a result.
    ASSERT_TRUE(Pump([] { return HundredRaceManager::Instance().IsEnterTurn() == 1; })) << "the level is running";
    // The process ends here, mid-level; the next start counts the level as lost.
    Start();
    // The start has turned the leftover 1 into a failed race and set it back to 0, so a further
    // restart does not count the same loss again.
    EXPECT_EQ(SavedRace().RaceState, HundredRaceState::Fail);
    EXPECT_EQ(HundredRaceManager::Instance().IsEnterTurn(), 0);
    EXPECT_TRUE(HundredRaceManager::Instance().NeedPlayAnim) << "the map shows the fall next";
}

} // namespace team_hundred_flow
