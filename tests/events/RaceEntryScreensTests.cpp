// The entry screens of the duel, the team collection and the hundred-player race, on the win strip as on
// the home page: each button's countdown and red dot and what its tap opens (nothing offline); the
// duel's panel entry buttons by signCondition and its reward layouts; the hundred race's sign-up, whose
// Play joins at once and opens the matchmaking show that counts to 100 and only then lets itself be
// closed; the team's apply dialog, which waits for the first standings; the stage badge from the package.
#include "tests/events/support/EventsFixture.h"

#include "events/hundred_race/HundredRaceApply.h"
#include "events/hundred_race/HundredRaceButton.h"
#include "events/hundred_race/HundredRaceManager.h"
#include "events/solo_race/SoloRaceButton.h"
#include "events/solo_race/SoloRaceManage.h"
#include "events/solo_race/SoloRacePanel.h"
#include "events/team_collect/TeamCollectApply.h"
#include "events/team_collect/TeamCollectButton.h"
#include "events/team_collect/TeamCollectManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Label.h"
#include "foundation/ui_root/UIManager.h"
#include "services/UserData.h"
#include "shell/ShellComponents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using events_test::EventsTest;
using events_test::GameReply;

// Both prefixes end in a slash, so a place such as "Left/Column/SoloRace" or "Go_Btns/Btn_Free" is
// appended as it stands. The duel's Close button lies outside Go_MainContent, so its path is
// written out in full where it is needed.
constexpr const char* kStrip = "UIManager/UIRootCanvas/Root/WinIcon/";
constexpr const char* kPanel = "UIManager/UIRootCanvas/Root/SoloRacePanel/Frame/Go_MainContent/";

// The helpers take a place relative to the strip and add the inner path of the entry themselves.
// The three configurations are dated from kNow, and the tests hand them straight to the managers,
// so a label's text can be worked out from the numbers here. A test sets up its managers first and
// loads the strip or a panel afterwards.
class RaceEntryScreensTest : public EventsTest {
protected:
    // Level 40 is the largest of the three openLevel starts used below (15, 35 and 40). A lower
    // level would leave the player short of the hundred race's start.
    RaceEntryScreensTest()
    {
        // Registered here so that the components are known before a test loads the win strip that
        // uses them.
        RegisterShellComponents();
        UserData::SetLevelPass(40);
        MakeReady();
    }
    // A failed ASSERT leaves the test body early, but the destructor still runs, so a test that
    // went offline cannot leave later tests offline.
    ~RaceEntryScreensTest() override { engine::Device::SetInternetReachability(reachability); }

    /// The win strip, started.
    void Strip()
    {
        // A strip that is already there is kept, so a second call changes nothing. The two steps
        // after loading let the new components start before a label is read.
        if (driver->Find(std::string(kStrip) + "Left/Column/SoloRace/Btn") == nullptr) {
            UIManager::Instance().LoadUi("UIManager/GameUI/WinIcon");
            driver->Step(2);
        }
    }
    std::string Time(const std::string& place)
    {
        // A label that cannot be read gives an empty text, which fails the comparison with the
        // expected time instead of breaking off the test.
        return driver->ReadLabel(std::string(kStrip) + place + "/Btn/background/time bg/time text").value_or("");
    }
    bool RedDot(const std::string& place)
    {
        return driver->IsActive(std::string(kStrip) + place + "/Btn/background/remind");
    }
    // Gives false when the button is not in the scene, so callers wrap it in ASSERT_TRUE. True
    // says only that the button took the tap, not that a screen opened.
    bool Tap(const std::string& place)
    {
        engine::GameObject* button = driver->Find(std::string(kStrip) + place + "/Btn");
        if (button == nullptr) {
            return false;
        }
        // The entry around the button is switched on by force, so the tap does not depend on
        // whether the strip had chosen to show it.
        button->Parent()->SetActive(true);
        // Each call therefore moves the game 0.6 seconds on, and two calls in a row on the same
        // button both count.
        driver->StepSeconds(0.6f); // a button takes one tap in half a second
        return driver->Tap(*button);
    }

    // The default signCondition of 3 offers coins and an advert to a player whose IsNewUser is
    // true, and the free entry to the others.
    static SoloRace::SoloRaceConfig DuelConfig(std::int32_t signCondition = 3)
    {
        SoloRace::SoloRaceConfig config;
        config.activityId = 31;
        config.startTime = kNow - 3600;
        // 3601 seconds are 01:00:01, and one second less is 01:00:00, so the label shows at once
        // whether a button takes a second off.
        config.endTime = kNow + 3601;
        // Sixty seconds before the end is still 3541 seconds after kNow, so entries are open when
        // a test starts.
        config.forbiddenTime = config.endTime - 60;
        config.openLevel = "15-10000";
        config.duration = 86400;
        config.signCondition = signCondition;
        // The price of a coin entry: a player with 800 coins is left with 300 once it is taken.
        config.coinCount = 500;
        // Entries are separated by semicolons, and each is an id and a count. The two entries here
        // select the two-reward layout, which shows 300 and 1.
        config.reward = "99991,300;10012,1";
        return config;
    }
    static TeamCollectConfig TeamConfig()
    {
        TeamCollectConfig config;
        config.activityId = 41;
        config.startTime = kNow - 3600;
        config.endTime = kNow + 3601;
        config.openLevel = "35-10000";
        // Each box has an id, the count it needs and its award. The needs of 100, 300 and 600 lie
        // far enough apart for a test to reach the first one alone.
        config.boxAwards =
            std::vector<TeamCollectBoxAwardData>{{1, 100, "99991,50"}, {2, 300, "99991,100"}, {3, 600, "99991,200"}};
        return config;
    }
    static HundredRaceConfig RaceConfig()
    {
        HundredRaceConfig config;
        config.activityId = 51;
        config.startTime = kNow - 3600;
        config.endTime = kNow + 3601;
        config.forbiddenTime = config.endTime - 60;
        config.openLevel = "40-10000";
        config.maxLevelCount = 7;
        config.maxPlayerCount = 100;
        config.successCount = "10,20";
        config.applyInterval = 3600;
        return config;
    }

    // Read while the fixture is being built, before a test body can change it, so the destructor
    // has the earlier value to put back.
    const engine::NetworkReachability reachability = engine::Device::InternetReachability();
};

// Takes the same three buttons through three states: nothing joined, all joined with nothing to
// collect, and then a finished duel with a team box ready. The strip is loaded once, so the later
// states also show that the running buttons pick up changed data by themselves.
TEST_F(RaceEntryScreensTest, EachButtonCountsDownAndShowsItsRedDot)
{
    SoloRaceManage::Instance().SoloRaceConfig() = DuelConfig();
    TeamCollectManager::Instance().TeamCollectData().TeamCollectConfig = TeamConfig();
    HundredRaceManager::Instance().Load();
    HundredRaceManager::Instance().DataCheck(RaceConfig());
    Strip();
    // All three events end at kNow + 3601. The duel shows the full 3601 seconds, while the two
    // below show 3600.
    EXPECT_EQ(Time("Left/Column/SoloRace"), "01:00:01") << "the duel counts to the end, no second less";
    EXPECT_EQ(Time("Right/Column/TeamCollect"), "01:00:00");
    EXPECT_EQ(Time("Right/Column/HundredRace"), "01:00:00");
    EXPECT_TRUE(RedDot("Left/Column/SoloRace")) << "an entry waits";
    EXPECT_TRUE(RedDot("Right/Column/TeamCollect")) << "not in a team";
    EXPECT_TRUE(RedDot("Right/Column/HundredRace")) << "a sign-up is open";

    // In a running duel, in a team with nothing to open, racing: no dot; a ready box brings it back.
    SoloRace::RespSoloRaceSignUp match;
    // The opponent and an end time in the future make this a matched duel. From here on its label
    // follows racingEndTime instead of the event's endTime.
    match.racingEndTime = kNow + 120;
    match.pkUser.emplace();
    match.pkUser->userId = "u2";
    SoloRaceManage::Instance().PlayerDataSoloRace().RespSoloRaceSignUp = match;
    TeamCollectManager::Instance().TeamCollectData().GroupId = 88;
    HundredRaceManager::Instance().Joined();
    // Just over a second, so that the buttons have refreshed once. One second off the duel's 120
    // leaves 119, which reads 01:59.
    driver->StepSeconds(1.1f);
    EXPECT_FALSE(RedDot("Left/Column/SoloRace"));
    EXPECT_EQ(Time("Left/Column/SoloRace"), "01:59") << "a matched duel counts to its own end";
    EXPECT_FALSE(RedDot("Right/Column/TeamCollect"));
    EXPECT_FALSE(RedDot("Right/Column/HundredRace"));
    TeamCollectData& team = TeamCollectManager::Instance().TeamCollectData();
    team.MyCollectionsCount = 1;
    // The counts 1 and 120 make 121 together, enough for the box at 100 but not for the one at
    // 300.
    team.rankData = events_test::StandingsRecord({{"me", 1, 2}, {"mate", 120, 1}});
    // The clock jumps to one second past racingEndTime rather than stepping through two minutes.
    // The event itself runs to kNow + 3601, so only the duel is over, not its event.
    engine::Clock::SetUnixSeconds(kNow + 121);
    driver->StepSeconds(1.1f);
    EXPECT_TRUE(RedDot("Right/Column/TeamCollect"));
    EXPECT_TRUE(RedDot("Left/Column/SoloRace")) << "the duel is over: its result waits";
    EXPECT_EQ(Time("Left/Column/SoloRace"), "End");
}

// Each guard is tried alone: first no network with the start-up check done, then a network with
// the check still pending, and last neither in the way.
TEST_F(RaceEntryScreensTest, TapsOpenTheirScreensAndNothingOffline)
{
    SoloRaceManage::Instance().SoloRaceConfig() = DuelConfig();
    TeamCollectManager::Instance().TeamCollectData().TeamCollectConfig = TeamConfig();
    // Cleared before going offline, so that the missing network is the only thing that can stop
    // the first team tap.
    TeamCollectManager::Instance().WaitLastFetch = false;
    HundredRaceManager::Instance().Load();
    HundredRaceManager::Instance().DataCheck(RaceConfig());
    Strip();
    engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // The tap must be taken even offline. Without that, the missing dialog below would prove
    // nothing about the button's own check.
    ASSERT_TRUE(Tap("Right/Column/TeamCollect"));
    ASSERT_TRUE(Tap("Right/Column/HundredRace"));
    EXPECT_FALSE(ActivityViewManager::HasView<TeamCollectApply>());
    EXPECT_FALSE(ActivityViewManager::HasView<HundredRaceApply>());
    engine::Device::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    TeamCollectManager::Instance().WaitLastFetch = true;
    ASSERT_TRUE(Tap("Right/Column/TeamCollect"));
    EXPECT_FALSE(ActivityViewManager::HasView<TeamCollectApply>()) << "before the start-up check";
    TeamCollectManager::Instance().WaitLastFetch = false;
    ASSERT_TRUE(Tap("Right/Column/TeamCollect"));
    EXPECT_TRUE(ActivityViewManager::HasView<TeamCollectApply>());
    // The dialog is closed and two steps run before the next entry is tapped, so each screen opens
    // over the bare strip.
    ActivityViewManager::CloseAll();
    driver->Step(2);
    ASSERT_TRUE(Tap("Right/Column/HundredRace"));
    EXPECT_TRUE(ActivityViewManager::HasView<HundredRaceApply>());
    ActivityViewManager::CloseAll();
    driver->Step(2);
    ASSERT_TRUE(Tap("Left/Column/SoloRace"));
    // The duel has no apply dialog in between: its button leads straight to the panel that holds
    // the entry buttons.
    EXPECT_TRUE(SoloRacePanel::IsDisplay());
}

TEST_F(RaceEntryScreensTest, TheDuelOffersItsEntriesBySignConditionAndShowsItsRewardLayout)
{
    struct Case {
        // Copied as it is into IsNewUser. With false the entry is free even under signCondition 3,
        // which offers coins and an advert when the flag is true.
        bool returning;
        std::int32_t signCondition;
        bool free;
        bool coin;
        bool advert;
    };
    // With the flag true, signCondition 1 offers coins, 2 an advert, 3 both, 4 the free entry and
    // 0 no button at all.
    for (const Case& row :
         {Case{false, 3, true, false, false}, Case{true, 1, false, true, false}, Case{true, 2, false, false, true},
          Case{true, 3, false, true, true}, Case{true, 4, true, false, false}, Case{true, 0, false, false, false}}) {
        SoloRaceManage::Instance().SoloRaceConfig() = DuelConfig(row.signCondition);
        SoloRaceManage::Instance().SoloRaceData().IsNewUser = row.returning;
        SoloRacePanel::ShowView();
        driver->StepSeconds(0.5f);
        // The flag prints as 0 or 1, so a failure under "1/3" points to the row with the flag true
        // and signCondition 3.
        const std::string name = std::to_string(row.returning) + "/" + std::to_string(row.signCondition);
        EXPECT_EQ(driver->IsActive(std::string(kPanel) + "Go_Btns/Btn_Free"), row.free) << name;
        EXPECT_EQ(driver->IsActive(std::string(kPanel) + "Go_Btns/Btn_Coin"), row.coin) << name;
        EXPECT_EQ(driver->IsActive(std::string(kPanel) + "Go_Btns/Btn_LookAd"), row.advert) << name;
        // This row alone has two buttons side by side. They stand 155 to the left and right of the
        // middle, with the coin button scaled to 0.8.
        if (row.signCondition == 3 && row.returning) {
            engine::Transform& coin = driver->Find(std::string(kPanel) + "Go_Btns/Btn_Coin")->GetTransform();
            EXPECT_FLOAT_EQ(coin.LocalPosition().x, -155.0f);
            EXPECT_FLOAT_EQ(coin.LocalScale().x, 0.8f);
            EXPECT_FLOAT_EQ(driver->Find(std::string(kPanel) + "Go_Btns/Btn_LookAd")->GetTransform().LocalPosition().x,
                            155.0f);
        }
        EXPECT_TRUE(driver->IsActive(std::string(kPanel) + "Go_Reward/Reward2")) << name;
        EXPECT_EQ(driver->ReadLabel(std::string(kPanel) + "Go_Reward/Reward2/Text_RewardCoinCount"), "300");
        EXPECT_EQ(driver->ReadLabel(std::string(kPanel) + "Go_Reward/Reward2/Text_RewardPropCount"), "1");
        // The panel is closed in each round, so the next row opens a new one from its own
        // signCondition.
        ActivityViewManager::CloseAll();
        driver->Step(2);
    }

    // One reward with count 0: the one-reward layout, no count written.
    SoloRace::SoloRaceConfig single = DuelConfig();
    // Without a semicolon there is one entry, which selects Reward1.
    single.reward = "99991,0";
    SoloRaceManage::Instance().SoloRaceConfig() = single;
    SoloRacePanel::ShowView();
    driver->StepSeconds(0.5f);
    EXPECT_TRUE(driver->IsActive(std::string(kPanel) + "Go_Reward/Reward1"));
    EXPECT_FALSE(driver->IsActive(std::string(kPanel) + "Go_Reward/Reward2"));
    // The label has to exist and be empty. Unlike Time above, nothing here turns a label that was
    // not found into an empty text.
    EXPECT_EQ(driver->ReadLabel(std::string(kPanel) + "Go_Reward/Reward1/Text_RewardCoinCount"), "");
}

// The search runs on driver seconds while the test server keeps answering without an opponent. The
// second half changes only the server's answer, to show that the coin entry chosen earlier is
// still owed and is paid once.
TEST_F(RaceEntryScreensTest, AnUnmatchedSearchSendsTwentyNineSignUpsAndKeepsThePendingCoins)
{
    SoloRaceManage::Instance().SoloRaceConfig() = DuelConfig();
    // Needed for the coin button: with false the panel would offer only the free entry.
    SoloRaceManage::Instance().SoloRaceData().IsNewUser = true;
    SetCoins(800);
    const std::string group(RequestURLPath(RequestURLType::SoloRaceSingnUp));
    // The reply succeeds and names a group, but with no opponent and an end time of 0 it does not
    // count as a match, so the search goes on.
    server.Answer(group, GameReply::Envelope(
                             1, engine::Json{{"groupId", 9}, {"racingEndTime", 0}, {"pkUser", nullptr}, {"seq", 0}}));
    SoloRacePanel::ShowView();
    driver->StepSeconds(0.5f);
    ASSERT_TRUE(driver->Tap(std::string(kPanel) + "Go_Btns/Btn_Coin"));
    EXPECT_FALSE(driver->IsActive(std::string(kPanel) + "Go_Btns"));
    EXPECT_FALSE(driver->IsActive("UIManager/UIRootCanvas/Root/SoloRacePanel/Frame/Close"))
        << "no closing while searching";
    for (int tick = 1; tick <= 30; ++tick) {
        driver->StepSeconds(1.0f);
        // Each second's request is finished before the next one starts, so the number of sign-ups
        // does not depend on how fast the server answers.
        ASSERT_TRUE(PumpUntil([] { return HttpService::Instance().InFlight() == 0; }));
    }
    EXPECT_FALSE(driver->IsActive(std::string(kPanel) + "Go_Btns")) << "still searching at the 30th tick";
    driver->StepSeconds(1.0f);
    EXPECT_TRUE(driver->IsActive(std::string(kPanel) + "Go_Btns")) << "the buttons are back at the 31st";
    EXPECT_TRUE(driver->IsActive("UIManager/UIRootCanvas/Root/SoloRacePanel/Frame/Close"));
    // The replies are waited for once more, so that nothing is still on its way when the sign-ups
    // and coins are checked.
    ASSERT_TRUE(PumpUntil([] { return HttpService::Instance().InFlight() == 0; }));
    EXPECT_EQ(server.CountTo(group), 29u);
    EXPECT_EQ(UserData::m_nCoin(), 800) << "coins kept";
    // The flag outlives the search: the price was chosen but not paid, and this is what lets a
    // later match collect it.
    EXPECT_TRUE(SoloRaceManage::Instance().PlayerDataSoloRace().isTakeCoin);

    // A later match takes the 500 once.
    server.Answer(group, GameReply::Envelope(1, engine::Json{{"groupId", 9},
                                                             {"racingEndTime", kNow + 86400},
                                                             {"pkUser", {{"userId", "u2"}, {"progress", 0}}},
                                                             {"seq", 1}}));
    // Both calls get a matched reply. The first takes 800 down to 300, and the second must leave
    // it there.
    SoloRaceManage::Instance().SignUp({}, true);
    SoloRaceManage::Instance().SignUp({}, true);
    ASSERT_TRUE(PumpUntil([] { return HttpService::Instance().InFlight() == 0; }));
    driver->Step(2);
    EXPECT_EQ(UserData::m_nCoin(), 300);
}

// Follows one sign-up through two screens. The apply dialog and the matchmaking show each get a
// tap on Close while busy, which must do nothing, and each is gone once its work is over.
TEST_F(RaceEntryScreensTest, TheRacesSignUpJoinsAtOnceAndTheMatchmakingCountsToAHundredBeforeItCloses)
{
    HundredRaceManager& race = HundredRaceManager::Instance();
    race.Load();
    race.DataCheck(RaceConfig());
    HundredRaceApply::ShowView();
    driver->StepSeconds(0.5f);
    const std::string apply = "UIManager/UIRootCanvas/Root/HundredRaceApply/Frame/";
    ASSERT_TRUE(driver->Tap(apply + "Btn_Play"));
    // Read without a step after the tap, so the join cannot have waited for the spinner or for a
    // reply.
    EXPECT_EQ(race.HundredRaceData().RaceState, HundredRaceState::Join) << "joined at the tap";
    EXPECT_TRUE(driver->IsActive(apply + "loadingRotate"));
    ASSERT_TRUE(driver->Tap(apply + "Close"));
    EXPECT_TRUE(ActivityViewManager::HasView<HundredRaceApply>()) << "no closing while signing up";
    // Long enough for the spinner to finish, after which the dialog gives way to the matchmaking
    // panel.
    driver->StepSeconds(2.6f);
    EXPECT_FALSE(ActivityViewManager::HasView<HundredRaceApply>());
    ASSERT_TRUE(ActivityViewManager::HasView<HundredRaceFindPanel>());

    const std::string find = "UIManager/UIRootCanvas/Root/HundredRaceFindPanel/Frame/";
    auto* panel = driver->Find<HundredRaceFindPanel>("UIManager/UIRootCanvas/Root/HundredRaceFindPanel");
    ASSERT_NE(panel, nullptr);
    // The show has 30 figures for a count that runs to 100, so the label and the number of figures
    // are separate things.
    ASSERT_EQ(panel->playerTransforms.size(), 30u);
    EXPECT_EQ(panel->playerTransforms.front()->GetGameObject().Name(), "PlayerItem (30)") << "the player first";
    EXPECT_EQ(driver->ReadLabel(find + "tf3/playerCountText"), "1/100");
    driver->StepSeconds(1.0f);
    ASSERT_TRUE(driver->Tap(find + "Close"));
    // Half a second gives a closing that had wrongly begun the time to finish, so the check below
    // would notice it.
    driver->StepSeconds(0.5f);
    EXPECT_TRUE(ActivityViewManager::HasView<HundredRaceFindPanel>()) << "no closing during the show";
    // Waits for the panel's own flag, for at most 600 steps. The pointer stays good because the
    // panel cannot be closed while the show is playing.
    ASSERT_TRUE(driver->StepUntil([&] { return !panel->isPlayAni; }, 60 * 10));
    EXPECT_EQ(driver->ReadLabel(find + "tf3/playerCountText"), "100/100");
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(find + "Close"));
    driver->StepSeconds(0.5f);
    EXPECT_FALSE(ActivityViewManager::HasView<HundredRaceFindPanel>());
}

// Play sends two requests in turn, the sign-up and then a report for the standings. The sign-up
// succeeds and the first report fails, so the player is in a team while the dialog still waits.
TEST_F(RaceEntryScreensTest, TheTeamsApplyClosesOnlyWhenTheFirstStandingsCame)
{
    TeamCollectManager::Instance().TeamCollectData().TeamCollectConfig = TeamConfig();
    server.AddRoute("/tb/activity/group");
    server.AddRoute("/tb/activity/uploadData");
    server.Answer("/tb/activity/group", GameReply::Envelope(1, engine::Json{{"group", {{"groupId", 88}, {"seq", 1}}}}));
    // Replies are used in order: the report sent by Play gets the failing 500, and the one the
    // test sends later gets the standings.
    server.Script("/tb/activity/uploadData", {GameReply::Envelope(500, engine::Json::object()),
                                              GameReply::Envelope(1, events_test::Standings({{"me", 0, 1}}))});
    TeamCollectApply::ShowView();
    driver->StepSeconds(0.5f);
    const std::string apply = "UIManager/UIRootCanvas/Root/TeamCollectApply/Frame/";
    ASSERT_TRUE(driver->Tap(apply + "Btn_Play"));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(ActivityViewManager::HasView<TeamCollectApply>()) << "a failed report keeps it waiting";
    EXPECT_TRUE(driver->IsActive(apply + "loadingRotate"));
    // The failed report does not undo the sign-up: the group was accepted before it.
    EXPECT_TRUE(TeamCollectManager::Instance().IsJoin());
    // This report succeeds but carries no callback, so the dialog is not told and stays open.
    TeamCollectManager::Instance().TeamCollectReport(nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(ActivityViewManager::HasView<TeamCollectApply>()) << "only its own sign-up closes it";
}

TEST_F(RaceEntryScreensTest, TheStageBadgeComesFromTheRacesPackage)
{
    HundredRaceManager& race = HundredRaceManager::Instance();
    race.OnInit();
    // Set by hand in place of a loaded package. LoadPrefabSync gives a prefab only while this is
    // true, as the last check shows by clearing it and asking again.
    race.HotUpdateIsReady = true;
    race.MutableData().MyCurrentLevel = 3;
    const auto badge = race.LoadPrefabSync("HundredRaceStatus");
    ASSERT_NE(badge, nullptr);
    engine::GameObject* object = engine::Templates::InstantiateJson(badge->description, nullptr, "badge");
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object->Find("text"), nullptr);
    // The 3 before the slash is the MyCurrentLevel set above.
    EXPECT_EQ(object->Find("text")->GetComponent<engine::Label>()->Text(), "3/7");
    // The test made this object itself, outside the screens, so it also removes it.
    engine::Destroy(*object);
    race.HotUpdateIsReady = false;
    EXPECT_EQ(race.LoadPrefabSync("HundredRaceStatus"), nullptr) << "nothing while the package is not ready";
}

} // namespace
