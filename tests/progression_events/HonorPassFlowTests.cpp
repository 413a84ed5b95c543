// The honour pass from a player's side, through the whole game against a loopback game server: the pull
// brings the season and the hard levels; the first home opens the pass once; a win on a hardness-3 level
// shows "+6" on the win strip; the home icon's panel applies the points to level 2 ("2/3"); level 1's
// free award and level 2's, after its advert, are claimed; the premium track is bought through the
// store (8 lives) and level 1's premium award pays 1000 coins; after a restart everything holds and the
// pass does not open again.
#include "tests/events/support/EventsFixture.h"
#include "tests/shell/support/ShellFixture.h"

#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "home/EnergyController.h"
#include "home/MainUIPanel.h"
#include "progression_events/honour_pass/HonorPassManager.h"
#include "progression_events/honour_pass/HonorPassPannel.h"
#include "services/CommonDataManager.h"
#include "services/DateTools.h"
#include "services/EncryptSet.h"
#include "services/GameData.h"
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

namespace {

using services_test::LoopbackGameServer;

constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr std::int64_t kNow = kStartMs / 1000;
const std::string kPanel = "UIManager/UIRootCanvas/Root/HonorPassPannel";
const std::string kRows = kPanel + "/Frame/ScrollRect/Viewport/RewardsFather/";
const std::string kIcon =
    "UIManager/UIRootCanvas/Root/MainUIPanel/PageView/ScrollView/Viewport/Content/Page2/MainUI_Home/"
    "TopArea/RightBtnList/HonorPassButtonRoot/HonorPassButton";

/// The server's shipped season, its dates around now.
engine::Json ShippedSeason()
{
    std::ifstream file(std::string(ANT_RESOURCES_DIR) + "/Configs/Remote/HonorPass.json");
    std::stringstream text;
    text << file.rdbuf();
    engine::Json season = engine::Json::parse(text.str());
    season["startTime"] = kNow - 86400;
    season["endTime"] = kNow + 20 * 86400;
    return season;
}

class HonorPassFlowTest : public shell_test::ShellTest {
protected:
    HonorPassFlowTest()
    {
        events_test::ResetEvents();
        gameResources = true;
        server.ServeTime(kStartMs);
        engine::Json user = engine::Json::object();
        user["id"] = "me";
        user["groupID"] = 1;
        server.ServeAppConfig(user);
        engine::Json config = engine::Json::object();
        config["HonorPass"] = ShippedSeason();
        config["LevelHard"] = engine::Json{{"config", "31#3|32#3|33#2"}};
        config["dataVersion"] = engine::Json{{"HonorPass", 1}, {"LevelHard", 1}};
        server.ServeConfig(config);
        HttpService::Instance().SetHttpConfig(server.Config());
        Restart(true);
        EXPECT_TRUE(Boot()) << "the first launch";
    }
    ~HonorPassFlowTest() override
    {
        Pump([] { return HttpRequest::InFlight() == 0; }, 200);
        events_test::ResetEvents();
        FightPopManager::Instance().Reset();
    }

    void StartAtLevel31()
    {
        events_test::ResetEvents();
        Restart(true, kStartMs);
        CommonDataManager::Instance().SetUserID("me");
        UserData::SetLevelPass(30);
        EncryptSet::SetString(MainUIPanel::kDressGuideKey, "1");
        GameData::VideoOpen = true;
        HttpService::Instance().SetHttpConfig(server.Config());
        fakeNode = FakeGameplayNode::Install(driver->App(), *FakeGameplayNode::ParseScript("start@10,win@20"));
        ASSERT_TRUE(Boot());
    }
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
    bool AtHome()
    {
        return Pump([] { return AppMain::Instance()->CurrentState() == SceneState::Home; });
    }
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
    /// Closes what home opens over itself (never the pass), as a player would, until done holds and
    /// nothing more opens for a few rounds.
    bool DismissUntil(const std::function<bool()>& done)
    {
        for (int round = 0, quiet = 0; round < 30; ++round) {
            driver->StepSeconds(0.6f);
            bool closed = false;
            engine::GameObject* root = driver->Find("UIManager/UIRootCanvas/Root");
            for (engine::GameObject* child : root->Children()) {
                if (child->Name() == "MainUIPanel" || child->Name() == "MainUI_FixedPage" ||
                    child->Name() == "HonorPassPannel" || !child->ActiveSelf() || child->IsDestroying()) {
                    continue;
                }
                engine::GameObject* close =
                    child->Name() == "TaskOpenTipDialog" ? child->Find("Frame/Bottom/BtnPlay") : FindClose(*child);
                if (close != nullptr) {
                    driver->Tap(*close);
                    closed = true;
                    break;
                }
            }
            quiet = closed ? 0 : quiet + 1;
            if (done() && quiet >= 3) {
                return true;
            }
        }
        return done();
    }
    /// Taps the panel's close and waits until it is gone.
    void ClosePanel()
    {
        ASSERT_TRUE(driver->Tap(kPanel + "/Frame/Close"));
        ASSERT_TRUE(Pump([this] { return driver->Find(kPanel) == nullptr; }));
    }
    /// The win strip's pass entry's "+N" text.
    static engine::GameObject* FindPassStrip(engine::GameObject& object)
    {
        for (engine::GameObject* child : object.Children()) {
            if (child->Name() == "ExpText" && object.Name() == "Btn" && object.Parent() != nullptr &&
                object.Parent()->Name() == "HonorPass") {
                return child;
            }
            if (engine::GameObject* found = FindPassStrip(*child)) {
                return found;
            }
        }
        return nullptr;
    }
    static HonorPassConfig& Live() { return *HonorPassManager::Instance().honorPassConfig(); }

    LoopbackGameServer server;
    engine::ScopedSubscription fakeNode;
};

TEST_F(HonorPassFlowTest, ASeasonFromThePullIsOpenedEarnedClaimedBoughtAndKept)
{
    StartAtLevel31();
    ASSERT_TRUE(AtHome());
    ASSERT_TRUE(Pump([] { return Live().periods == 2; })) << "the pull brings the season";
    EXPECT_FALSE(server.RequestsTo("/config/info/query").empty());
    ASSERT_TRUE(DismissUntil([this] { return driver->Find(kPanel) != nullptr; })) << "the home queue opens the pass";
    EXPECT_EQ(HonorPassPannel::Openings(), (std::vector<bool>{true}));
    driver->StepSeconds(0.5f);
    ClosePanel();

    // A win on a hardness-3 level: six points, "+6" on the strip.
    ASSERT_TRUE(Pump([this] { return driver->Find(UnderRoot("MainUI_FixedPage/Level/ButPlay")) != nullptr; }));
    driver->StepSeconds(1.0f);
    ASSERT_TRUE(driver->Tap(UnderRoot("MainUI_FixedPage/Level/ButPlay")));
    ASSERT_TRUE(Pump([this] { return driver->Find(UnderRoot("GameWinPanel")) != nullptr; }));
    ASSERT_TRUE(Pump([] { return HttpRequest::InFlight() == 0; }));
    driver->Step(80);
    EXPECT_EQ(HonorPassManager::WinScore(), 6);
    EXPECT_EQ(Live().waitAddExp, 6);
    engine::GameObject* strip = FindPassStrip(*driver->Find(UnderRoot("GameWinPanel")));
    ASSERT_NE(strip, nullptr);
    auto* expText = strip->GetComponent<engine::Label>();
    ASSERT_NE(expText, nullptr);
    EXPECT_EQ(expText->Text(), "+6");

    RemoteConfig::BackHomeLevels = {UserData::PlayLevel()};
    ASSERT_TRUE(driver->Tap(UnderRoot("GameWinPanel/Frame/TurntableRoot/GetAwardBtn")));
    ASSERT_TRUE(AtHome());
    ASSERT_TRUE(
        DismissUntil([this] { return driver->Find(kIcon) != nullptr && driver->Find(kIcon)->ActiveInHierarchy(); }));
    ASSERT_TRUE(driver->Tap(kIcon));
    ASSERT_TRUE(Pump([this] { return driver->Find(kPanel) != nullptr; }));
    // Three steps of 2 points, each 0.5 s and saved: levels 1 and 2 reached, two of three toward 3.
    ASSERT_TRUE(Pump([] { return Live().waitAddExp == 0; }, 600));
    EXPECT_EQ(Live().myLevel, 2);
    EXPECT_EQ(Live().myExp, 2);
    EXPECT_EQ(driver->ReadLabel(kPanel + "/Frame/Head/ProgressBar/ExpText"), "2/3");
    driver->StepSeconds(3.0f); // the marker's run and the rows' rebuild
    // The list shows level 2 near its top; the player scrolls back to the first levels.
    HonorPassPannel::Opened()->ScrollRect->SetVerticalNormalizedPosition(1.0f);
    driver->Step(2);

    // Level 1's free award, then level 2's after its advert.
    const std::int32_t props12 = UserData::GetItemNum(10012);
    ASSERT_TRUE(driver->Tap(kRows + "1/Free"));
    driver->StepSeconds(0.5f);
    EXPECT_EQ(UserData::GetItemNum(10012), props12 + 1);
    ASSERT_TRUE(driver->Tap(kRows + "2/Free"));
    ASSERT_TRUE(Pump([] { return Live().LevelAt(2)->passAwards[0].isGet; }, 600));
    EXPECT_EQ(UserData::GetItemNum(10012), props12 + 2);

    // The premium track through the store: 8 lives, then level 1's premium award.
    ASSERT_TRUE(driver->Tap(kPanel + "/Frame/Footer/BuyButton"));
    driver->StepSeconds(0.5f);
    ASSERT_TRUE(driver->Tap(UnderRoot("HonorPassBuyPannel/Frame/BuyButtonGo")));
    ASSERT_TRUE(Pump([] { return Live().isBuy; }, 600));
    EXPECT_EQ(EnergyController::Instance().m_nEnergy, 8);
    driver->StepSeconds(1.5f);
    const std::int32_t coins = UserData::m_nCoin();
    ASSERT_TRUE(driver->Tap(kRows + "1/Pay"));
    driver->StepSeconds(0.5f);
    EXPECT_EQ(UserData::m_nCoin(), coins + 1000);
    ClosePanel();

    StartAtLevel31();
    ASSERT_TRUE(AtHome());
    DismissUntil([] { return true; });
    EXPECT_EQ(Live().myLevel, 2);
    EXPECT_TRUE(Live().isBuy);
    EXPECT_TRUE(Live().LevelAt(1)->passAwards[1].isGet);
    EXPECT_TRUE(Live().LevelAt(2)->passAwards[0].isGet);
    EXPECT_EQ(driver->Find(kPanel), nullptr) << "the pass opens itself once a season";
    EXPECT_TRUE(HonorPassPannel::Openings().empty()) << "not after a restart either";
}

} // namespace
