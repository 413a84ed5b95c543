// The timed offers from a player's side, through the whole game against a loopback game server serving
// the shipped sample configurations: the pull stores the limited-time pack; the next launch's home shows
// its button and its home sequence opens its dialog; the buy grants at the store's completion; after a
// restart the pack stays bought. Two won levels count a streak of 2; the third, lost, shows the streak's
// badge and the offer carousel, whose Star page sells once and drops; declining leaves the streak at 0.
#include "tests/events/support/EventsFixture.h"
#include "tests/shell/support/ShellFixture.h"

#include "server/config/RemoteConfigFolder.h"
#include "shop/FailShop.h"
#include "shop/LimitedTimePackManager.h"
#include "shop/LimitedTimePackView.h"
#include "shop/PurchaseManager.h"
#include "shop/WinningStreakManager.h"

#include "engine/core/Transform.h"
#include "engine/json/JsonRecord.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Label.h"
#include "foundation/tools/EngineExtension.h"
#include "home/MainUIPanel.h"
#include "rewards/CommomRewardPopTip.h"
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

namespace {

using services_test::LoopbackGameServer;

// Sample places the season by this time, in seconds after dividing by 1000.
constexpr std::int64_t kStartMs = 1'700'000'000'000;
// One hour on: the time the server reports and the clock of each Relaunch.
constexpr std::int64_t kLaterMs = kStartMs + 3'600'000;

/// A shipped sample configuration with its dates resolved against a season starting today.
engine::Json Sample(const char* type)
{
    std::string problem;
    const auto file = gameserver::ReadRemoteConfigFile(
        std::filesystem::path(ANT_RESOURCES_DIR) / "Configs/Remote" / (std::string(type) + ".json"), &problem);
    EXPECT_TRUE(file) << problem;
    // The sample's dates are worked out from this season, so the offers run around the test's
    // fixed clock whatever the real date is.
    const auto season = gameserver::ConfigSeason::StartingToday(kStartMs / 1000, gameserver::kDefaultSeasonDays);
    std::string error;
    const auto resolved = gameserver::ResolveConfigDates(file->value, season, &error);
    EXPECT_TRUE(resolved) << error;
    // Dates that do not resolve have been reported by the line above, and an empty object is
    // served in place of the configuration.
    return resolved.value_or(engine::Json::object());
}

class OfferFlowTest : public shell_test::ShellTest {
protected:
    // Prepares the server's answers and the HTTP configuration before the first Boot, so a request
    // made at launch finds them. The two keys in dataVersion must match the names under which the
    // samples are stored in config.
    OfferFlowTest()
    {
        events_test::ResetEvents();
        gameResources = true;
        server.ServeTime(kLaterMs);
        engine::Json user = engine::Json::object();
        user["id"] = "me";
        user["groupID"] = 1;
        server.ServeAppConfig(user);
        engine::Json config = engine::Json::object();
        config["LimitedTimePack"] = Sample("LimitedTimePack");
        config["WinningStreak"] = Sample("WinningStreak");
        config["dataVersion"] = engine::Json{{"LimitedTimePack", 1}, {"WinningStreak", 1}};
        server.ServeConfig(config);
        HttpService::Instance().SetHttpConfig(server.Config());
        Restart(true);
        EXPECT_TRUE(Boot()) << "the first launch";
    }
    // Waits for open requests while the server member still exists, since members are destroyed
    // only after this body. The limit of 200 frames keeps a stuck request from hanging the run.
    ~OfferFlowTest() override
    {
        Pump([] { return HttpRequest::InFlight() == 0; }, 200);
        events_test::ResetEvents();
    }

    /// A new start an hour later, with two levels passed (before the discount gift's levels).
    void Relaunch(const std::string& script = "start@10,win@20")
    {
        events_test::ResetEvents();
        // The clock is set to the same moment on each call and does not add up, so the pack's
        // dates look the same after the third relaunch as after the first.
        Restart(true, kLaterMs);
        // Matches the id in the user record that the server hands out.
        CommonDataManager::Instance().SetUserID("me");
        // Only raises the level: 0 becomes 2, while a player who has got further keeps the higher
        // value.
        if (UserData::PassLevel() < 2) {
            UserData::SetLevelPass(2);
        }
        EncryptSet::SetString(MainUIPanel::kDressGuideKey, "1");
        HttpService::Instance().SetHttpConfig(server.Config());
        fakeNode = FakeGameplayNode::Install(driver->App(), *FakeGameplayNode::ParseScript(script));
        ASSERT_TRUE(Boot());
    }
    // The condition is tested first, then one frame and one real millisecond pass. The sleep
    // matters for waits on the loopback server, which answers in real time and not in game frames.
    // The last test after the loop catches a condition met by the final frame.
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
    engine::GameObject* HomeButton(const char* name)
    {
        engine::GameObject* home = driver->Find(UnderRoot("MainUIPanel"));
        engine::Transform* button =
            home != nullptr ? EngineExtension::FindChildByChild(home->GetTransform(), name) : nullptr;
        return button != nullptr ? &button->GetGameObject() : nullptr;
    }
    // A button that does not exist counts as hidden, which lets the test wait for it to go without
    // caring whether it was switched off or removed.
    bool HomeButtonShown(const char* name)
    {
        engine::GameObject* button = HomeButton(name);
        return button != nullptr && button->ActiveInHierarchy();
    }
    // Searches depth first for an active object with "close" in its name in any letter case, so
    // "BtnClose" matches. Inactive branches are skipped whole. An object is tested before its
    // children, and the branch below one child is finished before the next sibling is looked at.
    static engine::GameObject* FindClose(engine::GameObject& object)
    {
        for (engine::GameObject* child : object.Children()) {
            if (!child->ActiveSelf()) {
                continue;
            }
            std::string name = child->Name();
            // The parameter is an unsigned char because tolower is undefined for negative values,
            // which a plain char may hold.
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
        // At most 20 rounds of 0.6 seconds, 12 seconds of game time. Four rounds in a row with
        // nothing to close, 2.4 seconds, end it sooner, which leaves room for a queue that opens
        // its dialogs with pauses between them.
        for (int round = 0, quiet = 0; round < 20 && quiet < 4; ++round) {
            driver->StepSeconds(0.6f);
            engine::GameObject* root = driver->Find("UIManager/UIRootCanvas/Root");
            engine::GameObject* close = nullptr;
            for (engine::GameObject* child : root->Children()) {
                // Home's own two panels must stay, so they are not searched. A dialog that is
                // already being destroyed is passed over too, or its button would be tapped again
                // and keep the loop from counting the round as quiet.
                if (child->Name() == "MainUIPanel" || child->Name() == "MainUI_FixedPage" || !child->ActiveSelf() ||
                    child->IsDestroying()) {
                    continue;
                }
                // Only the first button found is tapped in a round. Further dialogs wait for the
                // next round, when the list of children is read afresh.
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
    // Pop-ups are cleared first because a dialog lying over home would take the tap meant for the
    // play button.
    void PlayFromHome()
    {
        ASSERT_TRUE(Pump([] { return AppMain::Instance()->CurrentState() == SceneState::Home; }));
        DismissHomePopUps();
        ASSERT_TRUE(driver->Tap(UnderRoot("MainUI_FixedPage/Level/ButPlay")));
    }
    // Relies on the installed script to win the level and only waits for the win panel. The list
    // of levels is set before the tap so that the award button leads home and not on to another
    // level.
    void WinToHome()
    {
        ASSERT_TRUE(Pump([this] { return driver->Find(UnderRoot("GameWinPanel")) != nullptr; }));
        driver->Step(80);
        RemoteConfig::BackHomeLevels = {UserData::PlayLevel()};
        ASSERT_TRUE(driver->Tap(UnderRoot("GameWinPanel/Frame/TurntableRoot/GetAwardBtn")));
        ASSERT_TRUE(Pump([] { return AppMain::Instance()->CurrentState() == SceneState::Home; }));
    }
    // Reads the stored text directly, so it shows what a restart would find, not what the manager
    // holds in memory. Text that does not read is reported as a failure.
    static std::int32_t SavedStreak()
    {
        WinningStreakConfig saved;
        EXPECT_TRUE(engine::FromJsonText(engine::PlayerPrefs::GetString("Bramblo_WinningStreakConfig", ""), saved));
        return saved.exp;
    }

    LoopbackGameServer server;
    engine::ScopedSubscription fakeNode;
};

TEST_F(OfferFlowTest, ThePackSellsFromTheHomeSequenceAndTheLostLevelOffersItsCarousel)
{
    // The first launch home pulls the configuration and stores the pack.
    Relaunch();
    // The sample pack carries edition number 5, so this holds only once the server's copy has been
    // taken into the record.
    ASSERT_TRUE(Pump([] { return LimitedTimePackManager::Instance().Config().periods == 5; }))
        << "the pull stores the pack";
    EXPECT_FALSE(server.RequestsTo("/config/info/query").empty());

    // The next launch: the button with its time, and the home sequence opens the dialog.
    Relaunch();
    ASSERT_EQ(AppMain::Instance()->CurrentState(), SceneState::Home);
    ASSERT_TRUE(Pump([] { return ActivityViewManager::HasView<LimitedTimePackView>(); }, 900))
        << "the home sequence opens the pack";
    ASSERT_TRUE(HomeButtonShown("LimitedTimePackButton"));
    driver->StepSeconds(1.1f);
    engine::GameObject* timeText = HomeButton("LimitedTimePackButton")->Find("background/time bg/time text");
    ASSERT_NE(timeText, nullptr);
    const std::string time = timeText->GetComponent<engine::Label>()->Text();
    EXPECT_FALSE(time.empty());
    // The time left depends on the resolved dates, so the test asks only that some text is there
    // and that it is not the one for an ended offer.
    EXPECT_NE(time, "End");

    const int coins = UserData::m_nCoin();
    // Both start values would fail the checks below, -1 coins and a list already up, so a grant
    // that never fires cannot pass unnoticed.
    int coinsAtGrant = -1;
    bool listBeforeGrant = true;
    // The handler writes to the locals above by reference. Being declared after them, the
    // subscription ends first. It stays in force until the test ends, so the Star purchase calls
    // it again, by which time its values have been checked.
    const engine::ScopedSubscription granted =
        PurchaseManager::Instance().Granted().Subscribe([&](const ShopModel&, const std::string&) {
            coinsAtGrant = UserData::m_nCoin();
            listBeforeGrant = CommomRewardPopTip::Existing() != nullptr;
        });
    driver->StepSeconds(1.3f); // the entrance
    ASSERT_TRUE(driver->Tap(UnderRoot("LimitedTimePackView/Frame/TransAni4/BtnBuy")));
    ASSERT_TRUE(Pump([] { return LimitedTimePackManager::Instance().Config().isBuy; }, 60));
    EXPECT_EQ(coinsAtGrant, coins + 1500) << "1000 and 500 coins, granted at the completion";
    EXPECT_FALSE(listBeforeGrant);
    EXPECT_EQ(UserData::GetItemNum(10011), 2);
    EXPECT_EQ(UserData::GetItemNum(20001), 1);
    ASSERT_TRUE(Pump([] { return !ActivityViewManager::HasView<LimitedTimePackView>(); }, 60));
    // The view and the button go separately, so each has its own wait.
    EXPECT_TRUE(Pump([this] { return !HomeButtonShown("LimitedTimePackButton"); }, 60)) << "the button goes";

    // A restart keeps the purchase.
    Relaunch();
    // Parses the stored text into a fresh record, so the mark and the edition are shown to be on
    // disk and not only in the manager.
    LimitedTimePackConfig saved;
    ASSERT_TRUE(engine::FromJsonText(engine::PlayerPrefs::GetString("Bramblo_LimitedTimePack", ""), saved));
    EXPECT_TRUE(saved.isBuy);
    EXPECT_EQ(saved.periods, 5);

    // Two won levels make a streak of 2.
    ASSERT_TRUE(Pump([] { return WinningStreakManager::Instance().Config().periods != 0; }));
    // The script from Relaunch wins both levels, so the saved streak must read 1 and then 2. The
    // lost level further down finds 0 saved after its entry, so a win has to write the count back,
    // raised by one.
    for (int win = 1; win <= 2; ++win) {
        SCOPED_TRACE(win);
        PlayFromHome();
        WinToHome();
        EXPECT_EQ(SavedStreak(), win);
    }

    // The third is lost: the streak's badge and the carousel, whose Star page sells once and drops.
    fakeNode = FakeGameplayNode::Install(driver->App(), *FakeGameplayNode::ParseScript("start@10,deadlock@20"));
    PlayFromHome();
    ASSERT_TRUE(Pump([this] { return driver->Find(UnderRoot("GameLosePanel")) != nullptr; }));
    driver->StepSeconds(0.6f);
    EXPECT_EQ(SavedStreak(), 0) << "the entry stored 0";
    engine::GameObject* slot =
        driver->Find(UnderRoot("GameLosePanel/Frame/layout/Content/Pages/Page1/Items/WinningStreak"));
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->ActiveSelf());
    EXPECT_NE(slot->Find("WinningStreakStatus"), nullptr);
    auto* carousel = driver->Find<FailShop>(UnderRoot("GameLosePanel/Frame/FailShop"));
    ASSERT_NE(carousel, nullptr);
    // The Star page is alone in the list at first, so its sale has to bring in something else: the
    // list below becomes the Normal page.
    ASSERT_EQ(carousel->mShopList, std::vector<ShopItemType>{ShopItemType::ShopItem_Star});
    // The name stands twice in the path because the item sits inside a parent of the same name.
    const std::string star =
        "GameLosePanel/Frame/FailShop/ScrollView/Viewport/Content/ShopItem_Star/ShopItem_Star/BtnBuy";
    // Taken just before the tap, since the won levels may have changed the balance since the pack
    // was bought.
    const int before = UserData::m_nCoin();
    ASSERT_TRUE(driver->Tap(UnderRoot(star)));
    ASSERT_TRUE(Pump(
        [carousel] { return carousel->mShopList == std::vector<ShopItemType>{ShopItemType::ShopItem_Normal}; }, 120))
        << "the sold Star page drops";
    EXPECT_EQ(UserData::m_nCoin(), before + 2000);
    DismissHomePopUps(); // the reward list
    ASSERT_TRUE(driver->Tap(UnderRoot("GameLosePanel/Frame/layout/BtnClose")));
    driver->StepSeconds(1.0f);
    EXPECT_EQ(SavedStreak(), 0) << "declining keeps the broken streak";
}

} // namespace
