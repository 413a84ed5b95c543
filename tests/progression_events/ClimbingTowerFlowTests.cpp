// The climbing tower from a player's side, through the whole game against a loopback game server: the
// pull brings the server's shipped tower; the home icon opens the poster, whose Play joins and opens the
// tower; five won levels climb to floor 5, where the win queue opens the tower, the climb reaches the
// chest and its claim pays 100 coins and makes floor 5 the checkpoint; a sixth win, then a loss whose
// panel warns with the tower's icon; the tower then drops the avatar from 6 to 5; after a restart the
// record holds.
#include "tests/events/support/EventsFixture.h"
#include "tests/shell/support/ShellFixture.h"

#include "home/MainUIPanel.h"
#include "progression_events/climbing_tower/ClimbingTowerEnter.h"
#include "progression_events/climbing_tower/ClimbingTowerMgr.h"
#include "progression_events/climbing_tower/ClimbingTowerPanel.h"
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
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace tower_flow_test {

using services_test::LoopbackGameServer;

// Drives the running app by taps and frame steps against a loopback server, and compares the
// manager's record with what the screens show. The fixture boots once in its constructor;
// StartAtLevel31 then resets and boots again with the player's level and a scripted gameplay node.
// From there the helpers form a cycle: PlayFromHome, AwaitWin, LeaveToHome, back at home. The
// stages of the test share one record, so a floor or checkpoint left wrong early makes the later
// numbers fail too. A failed ASSERT inside a helper returns from that helper alone, and the test
// goes on.
constexpr std::int64_t kStartMs = 1'700'000'000'000;
// The server clock is set in milliseconds but the tower's dates are in seconds: 1'700'000'000'000
// / 1000 = 1'700'000'000.
constexpr std::int64_t kNow = kStartMs / 1000;
const std::string kTowerButton = "UIManager/UIRootCanvas/Root/MainUIPanel/PageView/ScrollView/Viewport/Content/Page2/"
                                 "MainUI_Home/TopArea/RightBtnList/ClimbingTowerButton";
const std::string kTower = "UIManager/UIRootCanvas/Root/ClimbingTowerPanel";
const std::string kPoster = "UIManager/UIRootCanvas/Root/ClimbingTowerPoster";

/// The server's shipped tower, its dates around now.
engine::Json ShippedTower()
{
    // The floors, rewards and id asserted below (first chest on floor 5, 100 coins, activity 3)
    // come from this resource, so a change there must be followed here.
    std::ifstream file(std::string(ANT_RESOURCES_DIR) + "/Configs/Remote/ClimbingTower.json");
    std::stringstream text;
    text << file.rdbuf();
    engine::Json tower = engine::Json::parse(text.str());
    // Both dates are overwritten, from one day before kNow to twenty days after it, so the tower
    // is open whatever dates the file carries.
    tower["startTime"] = kNow - 86400;
    tower["endTime"] = kNow + 20 * 86400;
    return tower;
}

class ClimbingTowerFlowTest : public shell_test::ShellTest {
protected:
    // The server's answers and the HTTP settings are in place before Boot, since the first launch
    // already talks to the server. The result is checked with EXPECT because gtest's ASSERT macros
    // return and cannot be used in a constructor.
    ClimbingTowerFlowTest()
    {
        events_test::ResetEvents();
        gameResources = true;
        server.ServeTime(kStartMs);
        engine::Json user = engine::Json::object();
        user["id"] = "me";
        user["groupID"] = 1;
        server.ServeAppConfig(user);
        engine::Json config = engine::Json::object();
        config["ClimbingTower"] = ShippedTower();
        config["dataVersion"] = engine::Json{{"ClimbingTower", 1}};
        server.ServeConfig(config);
        HttpService::Instance().SetHttpConfig(server.Config());
        Restart(true);
        EXPECT_TRUE(Boot()) << "the first launch";
    }
    // Waits up to 200 frames for running requests while the server member still lives, as members
    // are destroyed after this body. The result is ignored, so a request that hangs delays the
    // clean-up without stopping it. The view, events and pop-up queue are shared singletons and
    // are reset for the next test.
    ~ClimbingTowerFlowTest() override
    {
        Pump([] { return HttpRequest::InFlight() == 0; }, 200);
        OpenBoxView::DestroyView();
        events_test::ResetEvents();
        FightPopManager::Instance().Reset();
    }

    static ClimbingTowerMgr& Tower() { return ClimbingTowerMgr::Instance(); }

    // Passing 30 levels makes 31 the next one. The test calls this a second time as its restart:
    // it sets the user, level and script but writes nothing of the tower, so the floor and
    // checkpoint read afterwards are not put there by the set-up.
    void StartAtLevel31(const char* script = "start@10,win@20")
    {
        events_test::ResetEvents();
        Restart(true, kStartMs);
        CommonDataManager::Instance().SetUserID("me");
        UserData::SetLevelPass(30);
        EncryptSet::SetString(MainUIPanel::kDressGuideKey, "1");
        HttpService::Instance().SetHttpConfig(server.Config());
        fakeNode = FakeGameplayNode::Install(driver->App(), *FakeGameplayNode::ParseScript(script));
        ASSERT_TRUE(Boot());
        // Raised after Boot and with max, so a greater value from the boot stays. The test plays
        // levels 31 to 37: six wins and a loss.
        UserData::MaxLevel = std::max(UserData::MaxLevel, 40);
    }
    // Replaces the script for the levels that follow, so call it before PlayFromHome. The new node
    // is installed before the assignment lets go of the old subscription.
    void Script(const char* script)
    {
        fakeNode = FakeGameplayNode::Install(driver->App(), *FakeGameplayNode::ParseScript(script));
    }
    // Tests the condition before stepping, so one that already holds costs no frame, and once more
    // after the last frame. The sleep gives requests real time to travel, which stepping alone
    // would not; 1200 frames wait at least 1.2 s.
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
    // Waits for the home state rather than just asking for it; false means it did not come within
    // Pump's limit.
    bool AtHome()
    {
        return Pump([] { return AppMain::Instance()->CurrentState() == SceneState::Home; });
    }
    // Searches depth first: a child's own name is tested before its descendants, and its branch
    // before the next sibling. An inactive child is skipped with everything below it. Names are
    // lowered first, so both "Close" and "BtnClose" match.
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
    /// Closes what home opens over itself (never the tower), as a player would.
    void DismissHomePopUps()
    {
        // Stops after four rounds in a row with nothing to close (4 x 0.6 = 2.4 s), or after
        // twenty rounds. A found pop-up sets the count back to 0, because closing one may let
        // another open.
        for (int round = 0, quiet = 0; round < 20 && quiet < 4; ++round) {
            driver->StepSeconds(0.6f);
            engine::GameObject* root = driver->Find("UIManager/UIRootCanvas/Root");
            engine::GameObject* close = nullptr;
            for (engine::GameObject* child : root->Children()) {
                // Home's own pages stay, and a pop-up already being destroyed must not be tapped
                // again or counted as open.
                if (child->Name() == "MainUIPanel" || child->Name() == "MainUI_FixedPage" ||
                    child->Name() == "ClimbingTowerPanel" || !child->ActiveSelf() || child->IsDestroying()) {
                    continue;
                }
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
    void PlayFromHome()
    {
        ASSERT_TRUE(AtHome());
        DismissHomePopUps();
        ASSERT_TRUE(driver->Tap(UnderRoot("MainUI_FixedPage/Level/ButPlay")));
    }
    void AwaitWin()
    {
        ASSERT_TRUE(Pump([this] { return driver->Find(UnderRoot("GameWinPanel")) != nullptr; }));
        ASSERT_TRUE(Pump([] { return HttpRequest::InFlight() == 0; }));
        driver->Step(80);
    }
    // The level is put in the list just before the tap, so the win panel's button leads home. It
    // is set anew on each call because the level to play moves on with the wins.
    void LeaveToHome()
    {
        RemoteConfig::BackHomeLevels = {UserData::PlayLevel()};
        ASSERT_TRUE(driver->Tap(UnderRoot("GameWinPanel/Frame/TurntableRoot/GetAwardBtn")));
        ASSERT_TRUE(AtHome());
    }
    void CloseTower()
    {
        ASSERT_TRUE(driver->Tap(kTower + "/Frame/Close"));
        ASSERT_TRUE(Pump([this] { return driver->Find(kTower) == nullptr; }));
    }

    LoopbackGameServer server;
    // Keeps the fake gameplay connected for as long as it lives. Declared after the server, it is
    // released first.
    engine::ScopedSubscription fakeNode;
};

TEST_F(ClimbingTowerFlowTest, APlayerJoinsClimbsClaimsTheFirstChestAndDropsBackToIt)
{
    StartAtLevel31();
    ASSERT_TRUE(AtHome());
    ASSERT_TRUE(Pump([] { return Tower().Data().config.activityId == 3 && Tower().IsShowIcon(true); }))
        << "the pull brings the tower and its package is ready";
    EXPECT_FALSE(server.RequestsTo("/config/info/query").empty());
    DismissHomePopUps();

    // The home icon, from the package, opens the poster; Play joins and opens the tower.
    ASSERT_TRUE(Pump([this] {
        engine::GameObject* place = driver->Find(kTowerButton);
        return place != nullptr && place->ActiveInHierarchy() &&
               !place->GetComponentsInChildren<ClimbingTowerEnter>(false).empty();
    }));
    ASSERT_TRUE(driver->Tap(kTowerButton));
    ASSERT_TRUE(Pump([this] { return driver->Find(kPoster) != nullptr; }));
    driver->StepSeconds(0.5f);
    ASSERT_TRUE(driver->Tap(kPoster + "/Frame/Btn_Play"));
    ASSERT_TRUE(Pump([this] { return driver->Find(kTower) != nullptr; }));
    EXPECT_TRUE(Tower().IsJoin());
    // The first opening plays the introduction instead of a climb; closing earlier would cut it
    // short.
    driver->StepSeconds(3.5f); // the introduction: top to ground
    EXPECT_FALSE(Tower().IsFirst());
    CloseTower();

    // Five wins; the fifth reaches the chest of floor 5 and the win queue opens the tower.
    for (int win = 1; win <= 5; ++win) {
        SCOPED_TRACE(win);
        PlayFromHome();
        AwaitWin();
        EXPECT_EQ(Tower().Data().curLevel, win);
        // After wins 1 to 4 the test goes home with no tower opened. After the fifth it stays on
        // the win panel, where the queue opens the tower.
        if (win < 5) {
            EXPECT_EQ(driver->Find(kTower), nullptr);
            LeaveToHome();
        }
    }
    engine::GameObject* strip = driver->Find(UnderRoot("GameWinPanel"));
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->GetComponentsInChildren<ClimbingTowerEnter>(true).empty()) << "the win strip shows the tower";
    ASSERT_TRUE(Pump([this] { return driver->Find(kTower) != nullptr; })) << "the win queue opens the tower";
    ASSERT_TRUE(Pump([] { return OpenBoxView::Instance() != nullptr; }, 600)) << "the climb reaches the chest";
    // The record already counts floor 5, but the floor last shown stops at 4 until the chest is
    // claimed.
    EXPECT_EQ(Tower().Data().lastLevel, 4);
    // Read after the wins, so their own coins do not enter the difference.
    const std::int32_t coins = UserData::m_nCoin();
    driver->StepSeconds(1.0f);
    driver->Tap(UnderRoot("OpenBoxView/Mask"));
    ASSERT_TRUE(Pump([] { return ClimbingTowerMgr::Instance().GetLastRewardLv() == 5; }, 300));
    EXPECT_EQ(UserData::m_nCoin(), coins + 100);
    EXPECT_EQ(Tower().Data().lastLevel, 5);
    driver->StepSeconds(1.5f);
    // The first tap on the mask claimed the chest; this second one closes the box.
    driver->Tap(UnderRoot("OpenBoxView/Mask"));
    ASSERT_TRUE(Pump([this] { return driver->Find(kTower) == nullptr; }, 300)) << "closing the box closes the tower";
    LeaveToHome();

    // A win to floor 6, then a loss: the lose panel warns with the tower's icon.
    PlayFromHome();
    AwaitWin();
    EXPECT_EQ(Tower().Data().curLevel, 6);
    LeaveToHome();
    Script("start@10,deadlock@20");
    PlayFromHome();
    ASSERT_TRUE(Pump([this] { return driver->Find(UnderRoot("GameLosePanel")) != nullptr; }));
    driver->Step(30);
    engine::GameObject* lose = driver->Find(UnderRoot("GameLosePanel"));
    EXPECT_EQ(lose->GetComponentsInChildren<ClimbingTowerEnter>(true).size(), 1u) << "floor 6 is at stake";
    // Closing the lose panel may take several taps, so up to four are tried, stopping once it is
    // gone.
    for (int tap = 0; tap < 4 && driver->Find(UnderRoot("GameLosePanel")) != nullptr; ++tap) {
        driver->Tap(UnderRoot("GameLosePanel/Frame/layout/BtnClose"));
        driver->StepSeconds(0.6f);
    }
    ASSERT_TRUE(Pump([this] { return driver->Find(UnderRoot("GameFailPanel")) != nullptr; }));
    EXPECT_EQ(Tower().Data().curLevel, 5) << "back on the checkpoint";
    // The tower was not opened after the sixth win, so the floor last shown was still 5; the loss
    // itself sets it to 6, which gives the panel a drop to play.
    EXPECT_EQ(Tower().Data().lastLevel, 6) << "the drop starts from the floor reached";
    driver->StepSeconds(0.5f);
    ASSERT_TRUE(driver->Tap(UnderRoot("GameFailPanel/Frame/BtnClose")));
    ASSERT_TRUE(AtHome());
    DismissHomePopUps();

    // The icon opens the tower, which drops the avatar from 6 to 5.
    ASSERT_TRUE(Pump([this] {
        engine::GameObject* place = driver->Find(kTowerButton);
        return place != nullptr && place->ActiveInHierarchy();
    }));
    ASSERT_TRUE(driver->Tap(kTowerButton));
    ASSERT_TRUE(Pump([this] { return driver->Find(kTower) != nullptr; }));
    ASSERT_TRUE(Pump([] { return ClimbingTowerMgr::Instance().Data().lastLevel == 5; }, 300));
    CloseTower();

    // The server still serves activity 3, the same tower, so the pull must not start the record
    // again.
    StartAtLevel31();
    ASSERT_TRUE(AtHome());
    EXPECT_TRUE(Tower().IsJoin());
    EXPECT_EQ(Tower().Data().curLevel, 5);
    EXPECT_EQ(Tower().GetLastRewardLv(), 5);
    EXPECT_EQ(Tower().Data().lastLevel, 5);
}

} // namespace tower_flow_test
