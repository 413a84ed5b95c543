// The developer's way to the panel through the whole game against a loopback game server: booted in the
// test environment, the overlay's button lists "ToggleDebug", which opens the panel; its commands set
// the lives, jump to a level and win it; "ToggleDebug" again hides the panel. In production the
// overlay holds a container only for a user on the remote white list.
#include "tests/services/support/LoopbackGameServer.h"
#include "tests/shell/support/ShellFixture.h"

#include "debug/DebugOptionsOverlay.h"
#include "debug/DebugView.h"

#include "engine/debug/DebugOptionsOverlay.h"
#include "engine/resources/Resources.h"
#include "home/EnergyController.h"
#include "services/CommonDataManager.h"
#include "services/GameConfig.h"
#include "services/GameData.h"
#include "services/UserData.h"
#include "services/server/HttpRequest.h"
#include "services/server/HttpService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using services_test::LoopbackGameServer;

// The panel's path from the UI root. Cmd() and the checks below build on it, so a renamed panel is
// changed here.
constexpr const char* kFlowPanel = "UIManager/UIRootCanvas/DebugView";

// Boots the whole game against a loopback server that the fixture owns, with the environment
// number and the white list chosen per test.
class DebugFlowTest : public shell_test::ShellTest {
protected:
    // Set in the constructor because googletest runs it before SetUp, so the flag is in place when
    // the base fixture starts up.
    DebugFlowTest() { gameResources = true; }
    ~DebugFlowTest() override
    {
        // The server member is destroyed only after this body has run, so requests still in flight
        // get up to 200 frames to finish while it can answer. The result is ignored: teardown goes
        // on either way.
        Pump([] { return HttpRequest::InFlight() == 0; }, 200);
        // Overrides are static state and would otherwise reach the next test in the same process.
        engine::Resources::ClearOverrides();
    }

    /// A later launch (home) in that environment, against the loopback server, the user "me".
    void BootHome(int environment, const char* whiteListed = nullptr)
    {
        // The time, the user and the configuration are handed to the server before Boot(), which
        // is when the game starts asking for them.
        server.ServeTime(1'700'000'000'000);
        engine::Json user = engine::Json::object();
        user["id"] = "me";
        server.ServeAppConfig(user);
        engine::Json config = engine::Json::object();
        config["GameConfig"] = engine::Json::object();
        // The white list is present even when it is empty; a null whiteListed leaves it as an
        // empty array.
        config["GameConfig"]["whiteList"] = engine::Json::array();
        if (whiteListed != nullptr) {
            config["GameConfig"]["whiteList"].push_back(whiteListed);
        }
        config["dataVersion"] = engine::Json{{"GameConfig", 1}};
        server.ServeConfig(config);
        Restart(true);
        // Environment 1 gives {"isDebug": false, "environment": 1}. isDebug stays false in both
        // environments, so the environment number and the white list are what the tests vary.
        engine::Resources::SetOverride("App/GameServiceConfig",
                                       R"({"isDebug": false, "environment": )" + std::to_string(environment) + "}");
        CommonDataManager::Instance().SetUserID("me");
        // Marks the first launch as done; otherwise the game would boot into a level, and the Home
        // check below would fail.
        UserData::SetFirstLogin();
        HttpService::Instance().SetHttpConfig(server.Config());
        ASSERT_TRUE(Boot());
        ASSERT_EQ(GameData::CurScene, GameScene::Home);
        // The configuration pull answers while real time passes.
        Pump([] { return HttpRequest::InFlight() == 0 && HttpService::Instance().InFlight() == 0; });
        driver->StepSeconds(1.0f);
    }
    // Steps frames until done() holds and returns whether it did. The condition is tested before
    // each step, so one that already holds costs no frame, and once more after the last step. The
    // sleep of 1 ms lets real time pass for the network: 600 frames give the server at least 0.6
    // s.
    bool Pump(const std::function<bool()>& done, int maxFrames = 600)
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
    // Cmd("GameLife") gives "UIManager/UIRootCanvas/DebugView/CmdRoot/GameLife".
    static std::string Cmd(const std::string& path) { return std::string(kFlowPanel) + "/CmdRoot/" + path; }

    LoopbackGameServer server;
};

TEST_F(DebugFlowTest, TheOverlayLeadsToThePanelWhoseCommandsPlayTheGame)
{
    BootHome(1);
    ASSERT_TRUE(DebugOptionsOverlay::IsStarted()) << "the test environment is debug mode";
    ASSERT_TRUE(driver->Tap("DebugOptionsOverlay/Open"));
    ASSERT_TRUE(driver->Tap("DebugOptionsOverlay/List/ToggleDebug"));
    driver->Step(1);
    ASSERT_TRUE(driver->IsActive(kFlowPanel));
    EXPECT_FALSE(driver->IsActive(std::string(kFlowPanel) + "/CmdRoot"));
    EXPECT_FALSE(driver->IsActive("DebugOptionsOverlay/List")) << "the list closed with the tap";

    ASSERT_TRUE(driver->Tap(std::string(kFlowPanel) + "/BtnToggle"));
    ASSERT_TRUE(driver->IsActive(Cmd("GameLife")));
    // Spends a life first. With the lives already at the cap, the check after Button_Full would
    // pass even if the button did nothing.
    EnergyController::Instance().bAddEnergy(-1);
    ASSERT_TRUE(driver->Tap(Cmd("GameLife/Button_Full")));
    driver->Step(2);
    EXPECT_EQ(EnergyController::Instance().m_nEnergy, GameConfig::EnergyMax());
    EXPECT_EQ(driver->ReadLabel(UnderRoot("MainUI_FixedPage/TopArea/ImgLife/Txt")),
              std::to_string(GameConfig::EnergyMax()));

    ASSERT_TRUE(driver->TypeText(Cmd("SkipLevel/InputField"), "57"));
    ASSERT_TRUE(driver->Tap(Cmd("SkipLevel/Button")));
    // The jump is not immediate: the level data changes first and the scene load follows, so each
    // is waited for with its own frame limit.
    ASSERT_TRUE(driver->StepUntil([this] { return Run().LevelData.Level == 57; }, 600));
    ASSERT_TRUE(driver->StepUntil([this] { return driver->App().ActiveSceneName() == "AntGameScene"; }, 300));
    EXPECT_EQ(GameData::CurScene, GameScene::Game);
    driver->StepSeconds(1.0f);

    // The panel stayed across the scene load; the commands of the game scene show at the next show.
    ASSERT_TRUE(driver->Tap("DebugOptionsOverlay/Open"));
    // The panel is still up, so this tap hides it; the next pair of taps shows it again with the
    // game scene's commands.
    ASSERT_TRUE(driver->Tap("DebugOptionsOverlay/List/ToggleDebug"));
    EXPECT_FALSE(driver->IsActive(kFlowPanel));
    ASSERT_TRUE(driver->Tap("DebugOptionsOverlay/Open"));
    ASSERT_TRUE(driver->Tap("DebugOptionsOverlay/List/ToggleDebug"));
    ASSERT_TRUE(driver->IsActive(kFlowPanel));
    // A show starts with the commands closed, so they have to be opened again before Button_Succ
    // can be tapped.
    ASSERT_TRUE(driver->Tap(std::string(kFlowPanel) + "/BtnToggle"));
    ASSERT_TRUE(driver->Tap(Cmd("GameResult/Button_Succ")));
    EXPECT_TRUE(driver->StepUntil([this] { return driver->Find(UnderRoot("GameWinPanel")) != nullptr; }, 300));

    ASSERT_TRUE(driver->Tap("DebugOptionsOverlay/Open"));
    ASSERT_TRUE(driver->Tap("DebugOptionsOverlay/List/ToggleDebug"));
    EXPECT_FALSE(driver->IsActive(kFlowPanel));
}

TEST_F(DebugFlowTest, InProductionOnlyAWhiteListedUserGetsTheOverlay)
{
    // Environment 0 with an empty white list: no container is registered and no button is built.
    BootHome(0);
    EXPECT_TRUE(DebugOptionsOverlay::OptionContainers().empty());
    EXPECT_EQ(driver->Find("DebugOptionsOverlay/Open"), nullptr);

    // Boots a second time with one difference, the user's own id on the list, so a change in the
    // result comes from the white list.
    BootHome(0, "me");
    EXPECT_FALSE(DebugOptionsOverlay::OptionContainers().empty());
    EXPECT_NE(driver->Find("DebugOptionsOverlay/Open"), nullptr);
}

} // namespace
