// The offer events from a player's side, through the whole game against a loopback game server serving
// the sample configurations of resources/Configs/Remote: the pull shows the five buttons; the home
// sequence opens the gift chain, the vertical chain and the gift pack in turn; a won level lights a lamp
// and wins the store's tokens; the store's cell of 10 is exchanged; the gift pack is bought and stays
// bought after a restart.
#include "tests/events/support/EventsFixture.h"
#include "tests/shop/support/ShopFixture.h"

#include "shop/ContinuousGiftPanel.h"
#include "shop/ContinuousGiftVerticalPanel.h"
#include "shop/ConvertStoreManager.h"
#include "shop/ConvertStorePanel.h"
#include "shop/GiftPackManager.h"
#include "shop/GiftPackPanel.h"
#include "shop/OfferEventButtons.h"
#include "shop/ThreeBoxManager.h"

#include "engine/core/Transform.h"
#include "engine/json/JsonRecord.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/tools/EngineExtension.h"
#include "home/MainUIPanel.h"
#include "rewards/CommomRewardPopTip.h"
#include "server/config/RemoteConfigFolder.h"
#include "services/EncryptSet.h"
#include "services/RemoteConfig.h"
#include "services/UserData.h"
#include "services/server/HttpRequest.h"
#include "services/server/HttpService.h"
#include "shell/level/GameRuntimeManager.h"
#include "shell/testing/FakeGameplayNode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace offer_events_flow_tests {

using services_test::LoopbackGameServer;

// Clock of the first launch, in milliseconds. Launch moves the fixture's clock on by an hour per
// call, so each start lies after the one before.
constexpr std::int64_t kStartMs = 1'700'000'000'000;
// The time the server reports, 1'700'003'600'000. The constructor divides the same value by 1000
// to place the season, so the server's clock and the dates in the served offers agree.
constexpr std::int64_t kLaterMs = kStartMs + 3'600'000;
// Each name is used three times: as the file name under Configs/Remote, as the key in the served
// config and as the key in dataVersion. A type added here needs a sample file of exactly that
// name.
constexpr const char* kTypes[] = {"GiftPack", "ThreeBox", "ContinuousGift", "ContinuousGiftVertical", "ConvertStore"};

std::string TextOf(DialogBase& dialog, const std::string& path)
{
    engine::GameObject* object = dialog.GetGameObject().Find(path);
    auto* text = object != nullptr ? object->GetComponent<engine::TextGraphic>() : nullptr;
    return text != nullptr ? text->Text() : "<none>";
}

class OfferEventsFlowTest : public shop_test::ShopGameTest {
protected:
    // The server's answers are complete before Boot, so a request made during the first launch
    // already finds them. Checks here are EXPECT because gtest's ASSERT macros return from the
    // function and cannot stand in a constructor.
    OfferEventsFlowTest()
    {
        events_test::ResetEvents();
        server.ServeTime(kLaterMs);
        engine::Json user = engine::Json::object();
        user["id"] = "me";
        user["groupID"] = 1;
        server.ServeAppConfig(user);
        engine::Json config = engine::Json::object();
        engine::Json versions = engine::Json::object();
        const auto season = gameserver::ConfigSeason::StartingToday(kLaterMs / 1000, gameserver::kDefaultSeasonDays);
        for (const char* type : kTypes) {
            std::string problem;
            const auto file = gameserver::ReadRemoteConfigFile(
                std::filesystem::path(ANT_RESOURCES_DIR) / "Configs/Remote" / (std::string(type) + ".json"), &problem);
            EXPECT_TRUE(file.has_value()) << problem;
            // A file that did not read has been reported above and is left out of both config and
            // versions, so no version is announced for a type that has no content.
            if (file) {
                config[type] = gameserver::ResolveConfigDates(file->value, season, &problem).value_or(engine::Json());
                versions[type] = 1;
            }
        }
        config["dataVersion"] = versions;
        server.ServeConfig(config);
        Restart(kStartMs);
        HttpService::Instance().SetHttpConfig(server.Config());
        EXPECT_TRUE(Boot()) << "the first launch";
    }
    // The body runs before the members are destroyed, so the loopback server is still there to
    // answer while up to 200 frames drain the open requests. Only then are the event managers
    // reset.
    ~OfferEventsFlowTest() override
    {
        Pump([] { return HttpRequest::InFlight() == 0; }, 200);
        events_test::ResetEvents();
        FightPopManager::Instance().Reset();
    }

    // Starts the game again an hour later on what the earlier run saved. The ASSERT on Boot leaves
    // only this helper, not the calling test, which is why the test checks the state itself
    // afterwards.
    void Launch()
    {
        events_test::ResetEvents();
        m_Now += 3'600'000;
        Restart(m_Now);
        EncryptSet::SetString(MainUIPanel::kDressGuideKey, "1");
        HttpService::Instance().SetHttpConfig(server.Config());
        // The script makes the level win by itself, with no moves from the test. The node is
        // installed between Restart and Boot, and the test later swaps it for a script without a
        // win.
        fakeNode = FakeGameplayNode::Install(driver->App(), *FakeGameplayNode::ParseScript("start@10,win@20"));
        ASSERT_TRUE(Boot());
    }
    static std::string UnderRoot(const std::string& name) { return "UIManager/UIRootCanvas/Root/" + name; }
    // Steps the game until the condition holds. The condition is tried before the first frame, so
    // one that is already true costs nothing, and once more after the last. The sleep gives the
    // server real time to answer, which frames alone would not: 1200 frames wait at least 1.2
    // seconds.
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
    // Looks the button up by name below the home panel. The result is null when home is not up or
    // has no such button, so a caller that dereferences it must know that home is showing.
    engine::GameObject* HomeButton(const char* name)
    {
        engine::GameObject* home = driver->Find(UnderRoot("MainUIPanel"));
        engine::Transform* button =
            home != nullptr ? EngineExtension::FindChildByChild(home->GetTransform(), name) : nullptr;
        return button != nullptr ? &button->GetGameObject() : nullptr;
    }
    // Asks for activity in the hierarchy, so a button that is itself active under a hidden parent
    // counts as not shown. A missing button is not shown either.
    bool Shown(const char* name)
    {
        engine::GameObject* button = HomeButton(name);
        return button != nullptr && button->ActiveInHierarchy();
    }
    /// Closes the offers the home sequence opens one after the other, noting their order.
    std::vector<std::string> CloseHomeOffers()
    {
        std::vector<std::string> opened;
        // Runs at most 30 rounds of 0.6 seconds, 18 seconds of game time, and ends early after 5
        // rounds in a row without one of the three offers, which is 3 seconds of quiet.
        for (int round = 0, quiet = 0; round < 30 && quiet < 5; ++round) {
            driver->StepSeconds(0.6f);
            DialogBase* dialog = nullptr;
            std::string name;
            if (auto* chain = ActivityViewManager::GetView<ContinuousGiftPanel>("");
                ActivityViewManager::HasView<ContinuousGiftPanel>() && chain != nullptr) {
                dialog = chain;
                name = "chain";
            } else if (ActivityViewManager::HasView<ContinuousGiftVerticalPanel>()) {
                dialog = ActivityViewManager::GetView<ContinuousGiftVerticalPanel>("");
                name = "vertical";
            } else if (ActivityViewManager::HasView<GiftPackPanel>()) {
                dialog = ActivityViewManager::GetView<GiftPackPanel>("");
                name = "pack";
            }
            // An offer that is up but not yet interactable also sets the count back to 0, so the
            // loop does not give up while a dialog is still on its way in.
            quiet = dialog == nullptr ? quiet + 1 : 0;
            if (dialog != nullptr && dialog->Interactable()) {
                // A dialog that is still up in the next round is tapped again but noted once,
                // because only a change of name adds an entry.
                if (opened.empty() || opened.back() != name) {
                    opened.push_back(name);
                }
                if (engine::GameObject* close = dialog->GetGameObject().Find("Frame/Close")) {
                    driver->Tap(*close);
                }
            }
            // Whatever else the home queue opens goes with its own close button.
            if (engine::GameObject* root = driver->Find("UIManager/UIRootCanvas/Root")) {
                for (engine::GameObject* child : root->Children()) {
                    // This dialog is closed by its play button. It is neither noted in the order
                    // nor counted against the quiet rounds.
                    if (child->Name() == "TaskOpenTipDialog" && child->ActiveSelf()) {
                        if (engine::GameObject* play = child->Find("Frame/Bottom/BtnPlay")) {
                            driver->Tap(*play);
                        }
                    }
                }
            }
        }
        return opened;
    }

    /// Leaves the running level as a player does: the pause dialog's quit, then the quit warning's
    /// pages, until home.
    void QuitTheLevel()
    {
        driver->StepSeconds(0.5f);
        ASSERT_TRUE(driver->Tap(UnderRoot("GameUIPanel/Trans_top/btn_setting")));
        driver->StepSeconds(0.5f);
        ASSERT_TRUE(driver->Tap(UnderRoot("GamePausePanel/Frame/btn_quit")));
        // The number of warning pages is not fixed here: up to 6 rounds tap quit while the panel
        // is found, and the loop stops as soon as the state is Home. The wait below covers a
        // return that is still under way.
        for (int page = 0; page < 6 && AppMain::Instance()->CurrentState() != SceneState::Home; ++page) {
            driver->StepSeconds(0.5f);
            if (driver->Find(UnderRoot("GameQuitTipPanel")) != nullptr) {
                driver->Tap(UnderRoot("GameQuitTipPanel/Frame/BtnQuit"));
            }
        }
        ASSERT_TRUE(Pump([] { return AppMain::Instance()->CurrentState() == SceneState::Home; })) << "back home";
    }

    LoopbackGameServer server;
    // Kept as a member so that the installed node outlives Launch. Being declared after the
    // server, it is destroyed before it.
    engine::ScopedSubscription fakeNode;
};

TEST_F(OfferEventsFlowTest, ThePulledOffersShowPlayAndSell)
{
    Launch();
    ASSERT_EQ(AppMain::Instance()->CurrentState(), SceneState::Home);
    // The buttons depend on the pulled configuration, so the test waits for one of them and only
    // then checks the full set without further waiting.
    ASSERT_TRUE(Pump([this] { return Shown("GiftPackButton"); })) << "the pull brought the gift pack";
    for (const char* name : {"ThreeBoxButton", "ContinuousGiftButton", "ContinuousGiftVerticalButton",
                             "ConvertStoreButton", "GiftPackButton"}) {
        EXPECT_TRUE(Shown(name)) << name;
    }
    EXPECT_EQ(CloseHomeOffers(), (std::vector<std::string>{"chain", "vertical", "pack"}));

    // A won level: a lamp and the first entry's ten tokens, shown on the win strip.
    ASSERT_TRUE(driver->Tap(UnderRoot("MainUI_FixedPage/Level/ButPlay")));
    ASSERT_TRUE(Pump([this] { return driver->Find(UnderRoot("GameWinPanel")) != nullptr; }));
    driver->StepSeconds(2.5f);
    ThreeBoxConfig saved;
    // Reads the saved text and not the manager's memory, so the lamp counts only if the win has
    // really been stored.
    ASSERT_TRUE(engine::FromJsonText(EncryptSet::GetString(ThreeBoxManager::SaveKey, ""), saved));
    EXPECT_EQ(saved.score, 1);
    EXPECT_EQ(ConvertStoreManager::Instance().StoreData().MyCollectionsCount, 10);
    engine::GameObject* strip = driver->Find(UnderRoot("GameWinPanel"));
    engine::Transform* store =
        strip != nullptr ? EngineExtension::FindChildByChild(strip->GetTransform(), "ConvertStore") : nullptr;
    ASSERT_NE(store, nullptr);
    engine::GameObject* gain = store->GetGameObject().Find("Btn/ExpText");
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->GetComponent<engine::TextGraphic>()->Text(), "+10");
    // With the level now to be played in this list, the award tap is expected to lead home, where
    // the next step starts.
    RemoteConfig::BackHomeLevels = {UserData::PlayLevel()};
    ASSERT_TRUE(driver->Tap(UnderRoot("GameWinPanel/Frame/TurntableRoot/GetAwardBtn")));
    ASSERT_TRUE(Pump([] { return AppMain::Instance()->CurrentState() == SceneState::Home; }));
    CloseHomeOffers();

    // The next level entered, quit and entered again: the second entry is worth 5 tokens.
    fakeNode = FakeGameplayNode::Install(driver->App(), *FakeGameplayNode::ParseScript("start@10"));
    // This script has no win, so the level keeps running until it is quit. The pending amount must
    // be read while it runs: 10 on the first entry, 5 on the second.
    for (const std::int32_t pending : {10, 5}) {
        SCOPED_TRACE(pending);
        ASSERT_TRUE(driver->Tap(UnderRoot("MainUI_FixedPage/Level/ButPlay")));
        ASSERT_TRUE(Pump([] { return GameRuntimeManager::Instance().IsGameRun(); })) << "the level starts";
        EXPECT_EQ(ConvertStoreManager::Instance().GetFightTempCollect(), pending);
        QuitTheLevel();
        CloseHomeOffers();
    }
    // Had the two abandoned levels been credited, the count would be 10 + 10 + 5 = 25.
    EXPECT_EQ(ConvertStoreManager::Instance().StoreData().MyCollectionsCount, 10) << "a quit level credits nothing";

    // The store's cell of 10.
    ASSERT_TRUE(driver->Tap(*HomeButton("ConvertStoreButton")));
    ASSERT_TRUE(ActivityViewManager::HasView<ConvertStorePanel>());
    ConvertStorePanel* panel = ActivityViewManager::GetView<ConvertStorePanel>("");
    driver->Step(2);
    ASSERT_TRUE(driver->Tap(*panel->GetGameObject().Find("Frame/ConvertContent/ConvertStoreCell1")));
    EXPECT_EQ(CommomRewardPopTip::LastTitle(), "Convert Award");
    // The record drops from 10 to 0 with the tap itself, while the reward tip is yet to be closed.
    // The panel's own text is read only after the tip has gone.
    EXPECT_EQ(ConvertStoreManager::Instance().StoreData().MyCollectionsCount, 0);
    driver->StepSeconds(0.5f);
    ASSERT_NE(CommomRewardPopTip::Existing(), nullptr);
    CommomRewardPopTip::Existing()->OnCloseBtnClick();
    driver->StepSeconds(2.0f);
    EXPECT_EQ(TextOf(*panel, "Frame/Collect/collectCount"), "0");
    panel->Close();
    driver->StepSeconds(1.0f);

    // The gift pack, bought: its coins before the list.
    const std::int32_t coins = UserData::m_nCoin();
    // The column scrolls the pack's button below the screen's edge: its own tap.
    HomeButton("GiftPackButton")->GetComponent<GiftPackButton>()->OnClick();
    ASSERT_TRUE(ActivityViewManager::HasView<GiftPackPanel>());
    GiftPackPanel* pack = ActivityViewManager::GetView<GiftPackPanel>("");
    driver->StepSeconds(1.2f); // its parts pop in
    ASSERT_TRUE(driver->Tap(*pack->GetGameObject().Find("Frame/BuyButton")));
    // The purchase finishes some frames after the tap, so the mark is waited for, with a limit of
    // 60 frames, before the coins are compared.
    ASSERT_TRUE(Pump([] { return GiftPackManager::Instance().GiftPackData().IsDone; }, 60));
    EXPECT_EQ(UserData::m_nCoin(), coins + 600);
    EXPECT_EQ(CommomRewardPopTip::LastTitle(), "Deluxe Radish Bundle");

    Launch();
    // Waiting for a button that must appear shows that home has set up its offers. Without this,
    // the missing gift pack button below could simply mean that the check came too early.
    ASSERT_TRUE(Pump([this] { return Shown("ThreeBoxButton"); }));
    EXPECT_TRUE(GiftPackManager::Instance().GiftPackData().IsDone);
    EXPECT_FALSE(Shown("GiftPackButton"));
}

} // namespace offer_events_flow_tests
