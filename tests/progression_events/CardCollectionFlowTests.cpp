// The card collection from a player's side, through the whole game against a loopback game server that
// serves the sample "CardsCollect": on the second launch, with bags 500001 and 500003 in the inventory,
// a reward of a 3-card bag and coins is granted; closing its reward list hands the bag to the bag screen,
// which enters from the reward's place and works through 500002, 500001 and 500003 by taps (each opening
// saved at once), then calls back and the coins fly; the home entry button opens the main screen with
// the nine new cards and loses its dot; a restart keeps the cards and the flag.
#include "tests/events/support/EventsFixture.h"
#include "tests/shell/support/ShellFixture.h"

#include "progression_events/card_collection/CardCollectButton.h"
#include "progression_events/card_collection/CardCollectMainPanel.h"
#include "progression_events/card_collection/CardCollectManager.h"
#include "progression_events/card_collection/CardCollectOpenPanel.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Transform.h"
#include "foundation/tools/EngineExtension.h"
#include "home/MainUIPanel.h"
#include "rewards/CommomRewardPopTip.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "server/config/RemoteConfigFolder.h"
#include "services/CommonDataManager.h"
#include "services/CommonDataService.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"
#include "services/server/HttpRequest.h"
#include "services/server/HttpService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using services_test::LoopbackGameServer;

// Milliseconds, as the server's clock is served. The second launch lies 3'600'000 ms, one hour,
// later; kFlowLater is that moment in seconds, 1'700'003'600, as the config's season dates need
// it.
constexpr std::int64_t kFlowStartMs = 1'700'000'000'000;
constexpr std::int64_t kFlowLaterMs = kFlowStartMs + 3'600'000;
constexpr std::int64_t kFlowLater = kFlowLaterMs / 1000;

const std::string kFlowBagScreen = "UIManager/UIRootCanvas/Root/CardCollectOpenPanel";
const std::string kFlowAlbum = "UIManager/UIRootCanvas/Root/CardCollectMainPanel/Frame/";
const std::string kFlowRewardList = "UIManager/UIRootCanvas/Root/CommomRewardPopTip";

// Runs the whole game against a server in the same process. The constructor makes the first
// launch, SecondLaunch starts again over the same stored data, and Pump carries frames and network
// along together. Screens are reached by taps and looked up again after each wait, since they come
// and go.
class CardCollectionFlowTest : public shell_test::ShellTest {
protected:
    // The order matters: the server gets its time, user and config before its address is handed to
    // HttpService, and only then does the game boot and start asking. Waiting for the open
    // requests ends the first launch cleanly.
    CardCollectionFlowTest()
    {
        events_test::ResetEvents();
        gameResources = true;
        server.ServeTime(kFlowLaterMs);
        engine::Json user = engine::Json::object();
        user["id"] = "me";
        user["groupID"] = 1;
        server.ServeAppConfig(user);
        engine::Json config = engine::Json::object();
        config["CardsCollect"] = Sample();
        // The version entry goes with the config under the same name, so the game can tell which
        // version of CardsCollect it is given.
        config["dataVersion"] = engine::Json{{"CardsCollect", 1}};
        server.ServeConfig(config);
        HttpService::Instance().SetHttpConfig(server.Config());
        Restart(true);
        EXPECT_TRUE(Boot()) << "the first launch";
        Pump([] { return HttpRequest::InFlight() == 0; }, 200);
    }
    // The server is a member and is destroyed after this body, so requests still under way are
    // given time to finish while it can answer.
    ~CardCollectionFlowTest() override
    {
        Pump([] { return HttpRequest::InFlight() == 0; }, 200);
        events_test::ResetEvents();
        FightPopManager::Instance().Reset();
    }

    /// The sample antserver serves, its season starting on the day of the first launch.
    static engine::Json Sample()
    {
        std::string problem;
        const auto file = gameserver::ReadRemoteConfigFile(
            std::filesystem::path(ANT_RESOURCES_DIR) / "Configs/Remote/CardsCollect.json", &problem);
        EXPECT_TRUE(file.has_value()) << problem;
        // The sample's dates are relative; they are resolved from the day of kFlowLater so that
        // the period is running at the second launch.
        const auto resolved = gameserver::ResolveConfigDates(
            file->value, gameserver::ConfigSeason::StartingToday(kFlowLater, gameserver::kDefaultSeasonDays), &problem);
        EXPECT_TRUE(resolved.has_value()) << problem;
        return *resolved;
    }
    /// A new start an hour after the first launch, at home.
    void SecondLaunch()
    {
        events_test::ResetEvents(); // a new process opens its packaged set anew
        // Started with the later time. What follows must be set before Boot, because the boot
        // already reads the user, the level and the server address.
        Restart(true, kFlowLaterMs);
        CommonDataManager::Instance().SetUserID("me");
        // Level progress is set before the home page is built, so that the page appears as it does
        // for a player who has got this far.
        UserData::SetLevelPass(25);
        EncryptSet::SetString(MainUIPanel::kDressGuideKey, "1"); // the decoration guide was seen
        HttpService::Instance().SetHttpConfig(server.Config());
        ASSERT_TRUE(Boot());
    }
    bool Pump(const std::function<bool()>& done, int maxFrames = 1200)
    {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) {
                return true;
            }
            driver->Step(1);
            // Frames alone pass faster than a real socket answers. The 1 ms of real time per frame
            // lets the server's replies arrive within the frame limit.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A last look after the final frame, so a condition met by that frame still counts.
        return done();
    }
    engine::GameObject* EntryButton()
    {
        engine::GameObject* home = driver->Find(UnderRoot("MainUIPanel"));
        engine::Transform* button =
            home != nullptr ? EngineExtension::FindChildByChild(home->GetTransform(), "CardCollectButton") : nullptr;
        // Null while the home page or the button is missing, which lets the caller wait for it
        // with Pump.
        return button != nullptr ? &button->GetGameObject() : nullptr;
    }
    static engine::GameObject* FindClose(engine::GameObject& object)
    {
        // Searches depth first and skips inactive branches, since a hidden button cannot be
        // tapped.
        for (engine::GameObject* child : object.Children()) {
            if (!child->ActiveSelf()) {
                continue;
            }
            std::string name = child->Name();
            // The name is lowered so that BtnClose and close both match. The unsigned char
            // parameter is needed because tolower is undefined for negative values.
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
        // Pop-ups may follow one another with gaps, so one empty look is not enough: the loop ends
        // after four quiet rounds in a row, 4 * 0.6 = 2.4 s, and at the latest after 20 rounds.
        for (int round = 0, quiet = 0; round < 20 && quiet < 4; ++round) {
            driver->StepSeconds(0.6f);
            engine::GameObject* root = driver->Find("UIManager/UIRootCanvas/Root");
            engine::GameObject* close = nullptr;
            for (engine::GameObject* child : root->Children()) {
                // The home page itself and objects on their way out are passed over; closing the
                // former would leave the page the test needs.
                if (child->Name() == "MainUIPanel" || child->Name() == "MainUI_FixedPage" || !child->ActiveSelf() ||
                    child->IsDestroying()) {
                    continue;
                }
                if (close == nullptr) {
                    // One pop-up is closed per round, the first with a usable button.
                    // TaskOpenTipDialog is left through its play button, the others through
                    // whatever FindClose finds.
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
    CardCollectOpenPanel* Panel() const
    {
        engine::GameObject* found = driver->Find(kFlowBagScreen);
        return found != nullptr && !found->IsDestroying() ? found->GetComponent<CardCollectOpenPanel>() : nullptr;
    }
    static std::int32_t Owned()
    {
        std::int32_t owned = 0;
        for (std::int32_t id : {500001, 500002, 500003}) {
            owned += UserData::GetItemNum(id);
        }
        return owned;
    }

    /// The cards the stored record owns.
    static std::int32_t SavedCards()
    {
        // Read from the stored record and not from the manager, so the test can compare what was
        // saved with what is in memory.
        const auto record =
            CommonDataService::Instance().GetData<CardsCollect::CardsCollectData>(CardCollectManager::SaveKey);
        std::int32_t owned = 0;
        // The range reaches past the three themes of the sample; a theme without an entry simply
        // adds nothing.
        for (std::int32_t theme = 1; theme <= 15; ++theme) {
            for (std::size_t i = 0; i < 9; ++i) {
                const auto seen = record.playerDataCardsCollect.cardCollectDic.find(theme);
                const auto unseen = record.playerDataCardsCollect.cardCollectCacheDic.find(theme);
                const bool a = seen != record.playerDataCardsCollect.cardCollectDic.end() && i < seen->second.size() &&
                               seen->second[i];
                const bool b = unseen != record.playerDataCardsCollect.cardCollectCacheDic.end() &&
                               i < unseen->second.size() && unseen->second[i];
                // A card counts once if it is in either dictionary, seen or still new, so moving
                // it between them leaves the total unchanged.
                owned += a || b ? 1 : 0;
            }
        }
        return owned;
    }

    LoopbackGameServer server;
};

TEST_F(CardCollectionFlowTest, ARewardedBagOpensWithTheOwnedOnesAndTheAlbumShowsTheNewCards)
{
    SecondLaunch();
    ASSERT_EQ(AppMain::Instance()->CurrentState(), SceneState::Home);
    CardCollectManager& cards = CardCollectManager::Instance();
    ASSERT_TRUE(Pump([&] { return cards.IsShowIcon(true); })) << "the pull brought the period and the package";
    DismissHomePopUps();
    ASSERT_TRUE(Pump([this] { return EntryButton() != nullptr && EntryButton()->ActiveInHierarchy(); }));
    EXPECT_TRUE(driver->IsActive(UnderRoot("MainUIPanel")) && EntryButton()->Find("background/remind")->ActiveSelf())
        << "the dot shows until the main screen is opened";

    UserData::bAddItem(500001, 1, false);
    UserData::bAddItem(500003, 1, false);
    // A bag and coins in one reward: the bag must go to the bag screen first, and the coins have
    // to wait for its callback.
    const CommomRewardPopTip::RewardMap reward = {{500002, 1}, {99991, 100}};
    // The reward is credited here, before the list is shown. The list and the flying coins are
    // therefore display only, and the coin count read next must be the same at the end.
    UserData::AddItemNotBroad(reward, false);
    const std::int32_t coins = UserData::GetItemNum(99991);
    CommomRewardPopTip::ShowRewardPopUIPanel(reward, "Gift");
    driver->StepSeconds(0.7f);
    ASSERT_TRUE(driver->Tap(kFlowRewardList + "/Panel_multi/tapBtn"));
    ASSERT_TRUE(Pump([this] { return Panel() != nullptr; }, 60)) << "the bag goes to the bag screen";
    driver->Step(2);
    EXPECT_FLOAT_EQ(Panel()->skeleton_cardBag->GetGameObject().GetTransform().LocalScale().x, 0.2f)
        << "it enters from the reward's place";

    std::vector<std::int64_t> opened;
    for (int bag = 0; bag < 3; ++bag) {
        // The panel may be absent or busy between bags, so both are checked in each frame before
        // the tap.
        ASSERT_TRUE(Pump([this] { return Panel() != nullptr && Panel()->CanOpen(); }, 400)) << bag;
        opened.push_back(Panel()->CardBagId());
        const std::int32_t before = Owned();
        ASSERT_TRUE(driver->Tap(kFlowBagScreen + "/Frame/bg_mask"));
        // The opening is saved at once: a new process would read the bag gone and its cards owned.
        EXPECT_EQ(Owned(), before - 1) << bag;
        EXPECT_EQ(SavedCards(), cards.GetTotalProgress()) << bag;
        ASSERT_TRUE(Pump([this] { return Panel() != nullptr && Panel()->CanClaim(); }, 800)) << bag;
        ASSERT_TRUE(driver->Tap(kFlowBagScreen + "/Frame/bg_mask"));
        const std::int64_t id = opened.back();
        // Waiting for another id is enough here, because the three bags are of different kinds.
        Pump([this, id] { return Panel() == nullptr || Panel()->CardBagId() != id; }, 600);
    }
    // The rewarded bag comes first although 500001 is lower; the remaining ones follow in rising
    // order.
    EXPECT_EQ(opened, (std::vector<std::int64_t>{500002, 500001, 500003}));
    EXPECT_EQ(cards.GetTotalProgress(), 9) << "3 + 2 + 4 new cards (every first row is all 100)";
    ASSERT_TRUE(Pump([this] { return Panel() == nullptr; }, 200));
    ASSERT_TRUE(Pump([] { return CommonHomeGetRewardTip::IsShow(); }, 60)) << "the callback: the coins fly";
    // Time for the coin flight to end, so a wrong second credit at its end would show in the next
    // check.
    driver->StepSeconds(4.0f);
    EXPECT_EQ(UserData::GetItemNum(99991), coins);

    // The home page may have opened further pop-ups after the bag screen closed, and these would
    // lie over the entry button.
    DismissHomePopUps();
    ASSERT_TRUE(driver->Tap(*EntryButton()));
    driver->StepSeconds(0.6f);
    EXPECT_EQ(driver->ReadLabel(kFlowAlbum + "txt_progress"), "9/27");
    EXPECT_FALSE(EntryButton()->Find("background/remind")->ActiveSelf()) << "opened once: no dot";

    // The game is started once more over the same storage, so the cards and the flag must come
    // from the saved record.
    SecondLaunch();
    EXPECT_EQ(CardCollectManager::Instance().GetTotalProgress(), 9);
    EXPECT_TRUE(CardCollectManager::Instance().PlayerData().haveEnterActivity);
}

} // namespace
