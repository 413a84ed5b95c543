// Watching an advert to remove ads from a player's side, through the whole game against a loopback game
// server serving the shipped "WatchAdRemoveAd": the pull stores the offer; Play at a level with
// interstitials offers the advert; Get plays it and removes ads; the replay from the fail panel then
// shows no interstitial, and once the window is over the next replay does.
#include "tests/events/support/EventsFixture.h"
#include "tests/shell/support/ShellFixture.h"

#include "server/config/RemoteConfigFolder.h"
#include "shop/WatchAdRemoveAdManager.h"
#include "shop/WatchAdRemoveAdView.h"

#include "engine/core/Clock.h"
#include "home/MainUIPanel.h"
#include "services/CommonDataManager.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"
#include "services/server/HttpRequest.h"
#include "services/server/HttpService.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shell/testing/FakeGameplayNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using services_test::LoopbackGameServer;

constexpr std::int64_t kStartMs = 1'700'000'000'000;
constexpr std::int64_t kLaterMs = kStartMs + 3'600'000;

/// The shipped sample configuration with its dates resolved against a season starting today.
engine::Json ShippedOffer()
{
    std::string problem;
    const auto file = gameserver::ReadRemoteConfigFile(
        std::filesystem::path(ANT_RESOURCES_DIR) / "Configs/Remote/WatchAdRemoveAd.json", &problem);
    EXPECT_TRUE(file) << problem;
    if (!file) {
        return engine::Json::object();
    }
    const auto season = gameserver::ConfigSeason::StartingToday(kStartMs / 1000, gameserver::kDefaultSeasonDays);
    const auto resolved = gameserver::ResolveConfigDates(file->value, season, &problem);
    EXPECT_TRUE(resolved) << problem;
    return resolved.value_or(engine::Json::object());
}

class WatchAdRemoveAdFlowTest : public shell_test::ShellTest {
protected:
    WatchAdRemoveAdFlowTest()
    {
        events_test::ResetEvents();
        gameResources = true;
        server.ServeTime(kLaterMs);
        engine::Json user = engine::Json::object();
        user["id"] = "me";
        user["groupID"] = 1;
        server.ServeAppConfig(user);
        engine::Json config = engine::Json::object();
        config["WatchAdRemoveAd"] = ShippedOffer();
        config["dataVersion"] = engine::Json{{"WatchAdRemoveAd", 1}};
        server.ServeConfig(config);
        HttpService::Instance().SetHttpConfig(server.Config());
        Restart(true);
        EXPECT_TRUE(Boot()) << "the first launch";
    }
    ~WatchAdRemoveAdFlowTest() override
    {
        Pump([] { return HttpRequest::InFlight() == 0; }, 200);
        events_test::ResetEvents();
    }

    /// A new start an hour later, eleven levels passed: the twelfth is played, past the interstitials'
    /// first level.
    void Relaunch(const std::string& script)
    {
        events_test::ResetEvents();
        Restart(true, kLaterMs);
        CommonDataManager::Instance().SetUserID("me");
        UserData::SetLevelPass(11);
        EncryptSet::SetString(MainUIPanel::kDressGuideKey, "1");
        HttpService::Instance().SetHttpConfig(server.Config());
        fakeNode = FakeGameplayNode::Install(driver->App(), *FakeGameplayNode::ParseScript(script));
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
    /// The level, lost: the revive declined until the fail panel shows.
    void LoseToTheFailPanel()
    {
        ASSERT_TRUE(Pump([this] { return driver->Find(UnderRoot("GameLosePanel")) != nullptr; }));
        driver->Step(30);
        for (int tap = 0; tap < 4 && driver->Find(UnderRoot("GameLosePanel")) != nullptr; ++tap) {
            driver->Tap(UnderRoot("GameLosePanel/Frame/layout/BtnClose"));
            driver->StepSeconds(0.6f);
        }
        ASSERT_TRUE(Pump([this] { return driver->Find(UnderRoot("GameFailPanel")) != nullptr; }));
        driver->StepSeconds(0.5f);
    }
    /// True once the fail panel is gone and the level restarted.
    bool Restarted()
    {
        FakeGameplayNode* node = FakeGameplayNode::Current();
        return driver->Find(UnderRoot("GameFailPanel")) == nullptr && node != nullptr && !node->Calls().empty() &&
               node->Calls().back() == "ReStartGame";
    }
    /// The restarted level: a move, then nothing can move.
    void DeadlockAgain()
    {
        ASSERT_NE(FakeGameplayNode::Current(), nullptr);
        FakeGameplayNode::Current()->Move();
        driver->Step(2);
        Run().ShowLevelRevive(FailType::StepOut);
    }
    std::size_t Interstitials() { return MediationCalls("ShowInterstitial").size(); }

    LoopbackGameServer server;
    engine::ScopedSubscription fakeNode;
};

TEST_F(WatchAdRemoveAdFlowTest, ThePulledOfferRemovesAdsSoTheFailPanelsReplayShowsNoInterstitial)
{
    Relaunch("start@10,deadlock@20");
    ASSERT_TRUE(Pump([] { return WatchAdRemoveAdManager::Instance().Config().periods == 1; }))
        << "the pull stores the offer";
    EXPECT_FALSE(server.RequestsTo("/config/info/query").empty());
    EXPECT_EQ(WatchAdRemoveAdManager::Instance().Config().effectiveTime, 1800);
    ASSERT_EQ(AppMain::Instance()->CurrentState(), SceneState::Home);
    DismissHomePopUps();

    // Play: the offer first, the level waiting behind it.
    ASSERT_TRUE(driver->Tap(UnderRoot("MainUI_FixedPage/Level/ButPlay")));
    ASSERT_TRUE(Pump([] { return WatchAdRemoveAdView::Instance() != nullptr; }, 120)) << "Play shows the offer";
    EXPECT_FALSE(Run().IsGameRun());
    EXPECT_EQ(WatchAdRemoveAdManager::Instance().Config().todayShowCount, 1);
    driver->StepSeconds(0.6f);
    const std::size_t videos = MediationCalls("ShowRewardedAd").size();
    ASSERT_TRUE(driver->Tap(UnderRoot("WatchAdRemoveAdView/Frame/BtnGet")));
    ASSERT_TRUE(Pump([] { return WatchAdRemoveAdManager::Instance().IsEffective(); }, 300)) << "Get removes ads";
    EXPECT_EQ(MediationCalls("ShowRewardedAd").size(), videos + 1) << "one advert watched";
    EXPECT_TRUE(UserData::IsAdRemoved());
    ASSERT_TRUE(Pump([] { return WatchAdRemoveAdView::Instance() == nullptr; }, 120));

    // The level, lost; its replay from the fail panel: no offer, no interstitial.
    LoseToTheFailPanel();
    const std::size_t before = Interstitials();
    ASSERT_TRUE(driver->Tap(UnderRoot("GameFailPanel/Frame/BtnPlay")));
    ASSERT_TRUE(Pump([this] { return Restarted(); })) << "the level starts again";
    EXPECT_EQ(Interstitials(), before) << "adverts are removed";
    EXPECT_EQ(WatchAdRemoveAdView::Instance(), nullptr);
    EXPECT_EQ(WatchAdRemoveAdManager::Instance().Config().todayShowCount, 1);

    // Half an hour later the window is over: the next replay offers again, and closed, an interstitial.
    engine::Clock::AdvanceSeconds(1801.0);
    AppArchitecture::Interface().SendEvent(EvtGlobalRealtimeUpdate{1.0f});
    ASSERT_FALSE(WatchAdRemoveAdManager::Instance().IsEffective());
    DeadlockAgain();
    LoseToTheFailPanel();
    ASSERT_TRUE(driver->Tap(UnderRoot("GameFailPanel/Frame/BtnPlay")));
    ASSERT_TRUE(Pump([] { return WatchAdRemoveAdView::Instance() != nullptr; }, 120)) << "the day's second offer";
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(UnderRoot("WatchAdRemoveAdView/Frame/BtnClose")));
    ASSERT_TRUE(Pump([this, before] { return Interstitials() == before + 1; }, 300))
        << "with adverts back, the replay shows an interstitial";
    EXPECT_TRUE(Pump([this] { return Restarted(); })) << "and the level starts again after it";
}

} // namespace
