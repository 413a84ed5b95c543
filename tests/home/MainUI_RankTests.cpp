// The ranks page: one fetch per calendar day and board, the pinned own row, and how a row shows its
// rank, name and look.
#include "home/MainUI_Rank.h"
#include "home/RankItem.h"
#include "tests/services/support/GameServerFixture.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoopListView.h"
#include "engine/ui/TextGraphic.h"
#include "foundation/ui_root/UIManager.h"
#include "rewards/BuyWaitingUIPanel.h"
#include "services/EncryptSet.h"
#include "services/GameData.h"
#include "services/UserData.h"
#include "shell/GameState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using services_test::LoopbackGameServer;

// A full path from the UIManager object, so it goes to the driver without any prefix.
constexpr const char* kPage = "UIManager/UIRootCanvas/Root/MainUI_Rank";

// Head, stars and level are the same in each entry, so rows in a test differ only by id, rank and
// name.
RankPackModel Entry(const std::string& mid, std::int32_t rank, const std::string& name = "Ann")
{
    RankPackModel entry;
    entry.RankNum = rank;
    entry.mid = mid;
    entry.nikeName = name;
    entry.headId = 3;
    entry.starAmount = 40;
    entry.maxLevel = 12;
    return entry;
}

// Runs the ranks page against a loopback game server. The page is a plain object around the
// template's transform and not a component, so the fixture owns it and no engine call ends it.
// Tests that need a fetch start the clients themselves; the others fill the cached boards
// directly.
class RankPageTest : public services_test::GameServerTest {
protected:
    RankPageTest()
    {
        // A template cached by an earlier test must not be reused here, so the cache is emptied
        // before anything is instantiated.
        engine::Templates::ClearCache();
        RegisterGameComponents();
        BootProfile();
        // Called for its effect only: the manager has to exist before the canvas root below it can
        // be found.
        UIManager::Instance();
        engine::GameObject* root = driver->Find("UIManager/UIRootCanvas/Root");
        engine::GameObject* object = engine::Instantiate("UIManager/MainUI/MainUI_Rank", root);
        page = std::make_unique<MainUI_Rank>(object->GetTransform());
        driver->Step(1);
    }
    // Ends the page in the body, before the server member and the base fixture are taken down.
    ~RankPageTest() override { page.reset(); }

    std::string Row(int index, const std::string& part)
    {
        return driver
            ->ReadLabel(std::string(kPage) + "/ScrollViewRoot/ScrollView/Viewport/Content/" + std::to_string(index) +
                        "/" + part)
            .value_or("<none>");
    }
    // Null when no object for that index exists, so callers check it first.
    RankItem* RowItem(int index)
    {
        engine::GameObject* row =
            driver->Find(std::string(kPage) + "/ScrollViewRoot/ScrollView/Viewport/Content/" + std::to_string(index));
        return row != nullptr ? row->GetComponent<RankItem>() : nullptr;
    }
    bool Pinned() { return driver->IsActive(std::string(kPage) + "/SelfRankPack"); }
    bool Tip() { return driver->IsActive(std::string(kPage) + "/Img_Tip"); }
    // A row counts as the player's own by its mid, so a test makes any entry the own one by giving
    // it this value.
    static std::string Mine() { return UserData::GetSelfRankPackModel().mid; }

    LoopbackGameServer server;
    std::unique_ptr<MainUI_Rank> page;
};

// As on the home page, each bound field stands for a child of the template; the pinned row is a
// RankItem with children of its own to check.
TEST_F(RankPageTest, ThePageBindsEveryChildOfItsTemplate)
{
    EXPECT_TRUE(page->Btn_World);
    EXPECT_TRUE(page->Btn_Country);
    EXPECT_TRUE(page->Img_Tip);
    EXPECT_TRUE(page->Txt_tip);
    EXPECT_TRUE(page->ScrollView);
    EXPECT_TRUE(page->m_LoopListView);
    EXPECT_TRUE(page->m_Content);
    EXPECT_TRUE(page->m_CopyRankTrans);
    EXPECT_TRUE(page->m_MyRankTrans);
    ASSERT_TRUE(page->m_MyRankItem);
    // The row's fields are read only after it has been initialised with an entry and its page.
    page->m_MyRankItem->InitRankItem(Entry("x", 9), page.get(), 2);
    const RankItem& own = *page->m_MyRankItem;
    for (bool bound :
         {static_cast<bool>(own.RankPrefab), static_cast<bool>(own.StarRoot), static_cast<bool>(own.LevelRoot),
          static_cast<bool>(own.Img_Rank), static_cast<bool>(own.Txt_Rank), static_cast<bool>(own.Txt_Name),
          static_cast<bool>(own.Img_Icon), static_cast<bool>(own.Img_Badge), static_cast<bool>(own.Txt_Star),
          static_cast<bool>(own.Txt_Level)}) {
        EXPECT_TRUE(bound);
    }
    EXPECT_EQ(page->m_emRankType, EmRankType::General) << "until InitPage";
}

// Follows one board over three requests: nothing cached, cached the same day, and the day after.
// The server's request count tells a real fetch from a cached list being shown again.
TEST_F(RankPageTest, ABoardIsFetchedOncePerDayAndTheSecondVisitReannouncesTheCache)
{
    StartClients(server.Config());
    GameData::CurScene = GameScene::Home;
    // Entries are separated by @ and their fields by #, with the id first and the name second. The
    // answer has to be in place before RankRequest.
    server.ServeRankList(LoopbackGameServer::kWorldRankPath,
                         "m1#Ann#3#x#900#80#US#6#2@m2#Bo#1#x#500#60#DE#0#0@m3#Cy#2#x#100#30#FR#0#0");
    page->InitPage();
    EXPECT_EQ(page->m_emRankType, EmRankType::World);
    EXPECT_FALSE(driver->IsActive(std::string(kPage) + "/ScrollViewRoot/ScrollView")) << "nothing cached yet";

    page->RankRequest();
    EXPECT_NE(BuyWaitingUIPanel::Existing(), nullptr) << "the spinner while nothing is cached";
    // The request is answered asynchronously, so rows and spinner are checked only once it has
    // settled and the list has had frames to build.
    ASSERT_TRUE(Settle());
    driver->Step(2);
    EXPECT_EQ(server.CountTo(LoopbackGameServer::kWorldRankPath), 1u);
    EXPECT_EQ(BuyWaitingUIPanel::Existing(), nullptr);
    EXPECT_EQ(Row(0, "Layout/Txt_Name"), "Ann");
    EXPECT_EQ(Row(1, "Layout/Txt_Name"), "Bo");
    EXPECT_FALSE(Tip());

    page->RankRequest();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(LoopbackGameServer::kWorldRankPath), 1u) << "the same day: the cache only";
    EXPECT_EQ(Row(0, "Layout/Txt_Name"), "Ann");

    // The next day asks again (past the client's 30 s spacing).
    driver->Step(1, 31.0f);
    // The wall clock is moved apart from frame time. A full 24 hours reaches the next date from
    // any time of day, which is what the daily check compares.
    engine::Clock::AdvanceSeconds(24 * 3600);
    page->RankRequest();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(LoopbackGameServer::kWorldRankPath), 2u);
}

// A fetch time that cannot be read must count as never fetched. Treating it as today would leave
// the board empty, so the page warns and asks the server.
TEST_F(RankPageTest, ADamagedFetchTimeFetchesAgainAndAReannounceLeavesNoSpinner)
{
    StartClients(server.Config());
    GameData::CurScene = GameScene::Home;
    server.ServeRankList(LoopbackGameServer::kWorldRankPath, "m1#Ann#3#x#900#80#US#6#2");
    page->InitPage();
    EncryptSet::SetString("WorldRankFetchTime", "yesterday");
    // Started before the request, so that the warning falls within the capture.
    engine::ScopedLogCapture log;
    page->RankRequest();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(LoopbackGameServer::kWorldRankPath), 1u);
    EXPECT_TRUE(log.Contains("MainUI_Rank: ", engine::LogLevel::Warning));

    // Fetched today, and the board came back empty: nothing goes to the server, so the spinner that the
    // empty cache brought up closes at once instead of waiting out its time-out.
    UserData::RankPullData().WorldRankPackModels = std::vector<RankPackModel>{};
    // The successful fetch above replaced the damaged time, so this request finds today's date and
    // the count stays at 1.
    page->RankRequest();
    EXPECT_EQ(BuyWaitingUIPanel::Existing(), nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(server.CountTo(LoopbackGameServer::kWorldRankPath), 1u);
}

// Works without a server: the local board and its fetch time are planted by hand, so a switch can
// be served from the cache alone.
TEST_F(RankPageTest, SwitchingBoardsShowsTheCacheAndTheShownBoardDoesNothing)
{
    page->InitPage();
    UserData::RankPullData().LocalityRankPackModels = std::vector<RankPackModel>{Entry("l1", 1, "Lu")};
    // The time is stored as text in Unix seconds. A value from now counts as fetched today and
    // keeps the switch from asking for a new list.
    EncryptSet::SetString("ChinaRankFetchTime", std::to_string(engine::Clock::UnixSeconds()));
    page->ClickToChangeRankList(EmRankType::Locality);
    driver->Step(2);
    EXPECT_EQ(page->m_emRankType, EmRankType::Locality);
    EXPECT_EQ(Row(0, "Layout/Txt_Name"), "Lu");
    auto* tab = page->Btn_World->GetGameObject().GetComponent<engine::Image>();
    ASSERT_NE(tab, nullptr);
    ASSERT_NE(tab->GetSprite(), nullptr);
    // After the switch the world tab is the one not chosen, and its picture has to change along
    // with the list.
    EXPECT_EQ(tab->GetSprite()->name, "RankUI_But_2_1");

    const std::size_t shown = page->m_listShowingRankPack->size();
    // The cache grows from one entry to two without the page knowing. A rebuild on the repeated
    // tap would show two, so an unchanged size proves that the tap was ignored.
    UserData::RankPullData().LocalityRankPackModels->push_back(Entry("l2", 2, "Mo"));
    page->ClickToChangeRankList(EmRankType::Locality);
    EXPECT_EQ(page->m_listShowingRankPack->size(), shown) << "the board already shown: nothing";
}

TEST_F(RankPageTest, WithoutNetworkTheTipShowsOnlyWhenNothingIsCached)
{
    // Reachability is shared by the whole process, so the last line puts it back for the tests
    // that follow.
    engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
    page->InitPage();
    page->RankRequest();
    EXPECT_TRUE(Tip()) << "empty cache";
    EXPECT_EQ(BuyWaitingUIPanel::Existing(), nullptr) << "no spinner without a network";

    // Shows a list directly, which stands for a board cached earlier. A list already on screen is
    // worth more than the message, so the next request must take the tip down.
    page->ShowRankType(EmRankType::World, std::vector<RankPackModel>{Entry("m1", 1)});
    page->RankRequest();
    EXPECT_FALSE(Tip()) << "the cached list stays visible";
    engine::Device::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

// Covers the ways a rank is drawn: a medal picture for 1 and 2, the plain number for 4, and the
// capped text for 1000.
TEST_F(RankPageTest, RowsShowMedalsNumbersOrTheTextAndNamesAsTyped)
{
    const std::vector<RankPackModel> list{Entry("a", 1, "<b>Bold</b>"), Entry("b", 2, ""), Entry("c", 4),
                                          Entry("d", 1000)};
    page->ShowRankType(EmRankType::World, list);
    driver->Step(2);
    struct Case {
        int row;
        bool medal;
        std::string text;
    };
    for (const Case& c : {Case{0, true, ""}, Case{1, true, ""}, Case{2, false, "4"}, Case{3, false, "999+"}}) {
        RankItem* item = RowItem(c.row);
        ASSERT_NE(item, nullptr) << c.row;
        // Medal and number share one place, so exactly one of them may be active in a row.
        EXPECT_EQ(item->Img_Rank->GetGameObject().ActiveSelf(), c.medal) << c.row;
        EXPECT_EQ(item->Txt_Rank->GetGameObject().ActiveSelf(), !c.medal) << c.row;
        if (c.medal) {
            ASSERT_NE(item->Img_Rank->GetSprite(), nullptr);
            // Rows 0 and 1 hold ranks 1 and 2, so the row index plus one is also the number in the
            // sprite's name.
            EXPECT_EQ(item->Img_Rank->GetSprite()->name, "Rank_" + std::to_string(c.row + 1));
        } else {
            EXPECT_EQ(item->Txt_Rank->Text(), c.text) << c.row;
        }
    }
    RankItem& first = *RowItem(0);
    EXPECT_FALSE(first.Txt_Name->RichText()) << "other players' markup shows as typed";
    EXPECT_EQ(first.Txt_Name->Text(), "<b>Bold</b>");
    // The second entry has an empty name, which is replaced by a default so the row does not look
    // broken.
    EXPECT_EQ(Row(1, "Layout/Txt_Name"), "Player");
    ASSERT_NE(first.RankPrefab->GetSprite(), nullptr);
    EXPECT_EQ(first.RankPrefab->GetSprite()->name, "Rank_4");
    EXPECT_FALSE(first.Img_Badge->GetGameObject().ActiveSelf());
}

// Goes through four states of the pinned row: own entry absent, in view, scrolled away, and an
// empty board. Thirty entries make the list longer than the view, so scrolling can really take the
// first row out of sight.
TEST_F(RankPageTest, ThePinnedOwnRowShowsWhenTheOwnRowIsAbsentOrOutOfView)
{
    std::vector<RankPackModel> list;
    for (int i = 1; i <= 30; ++i) {
        list.push_back(Entry("p" + std::to_string(i), i, "P" + std::to_string(i)));
    }
    page->ShowRankType(EmRankType::World, list);
    driver->Step(2);
    EXPECT_TRUE(Pinned()) << "absent from the list";
    // Without an own entry the page makes one up with the default ranking from the configuration,
    // and the row shows the configured text instead of that number.
    EXPECT_EQ(page->m_MyRankPackModel.RankNum, UserData::GetRankConfig().defaultRanking);
    EXPECT_EQ(page->m_MyRankItem->Txt_Rank->Text(), UserData::GetRankConfig().maxShowRankText);

    list[0].mid = Mine();
    // The stored board gets the same list as the page, so both agree on where the own entry
    // stands.
    UserData::RankPullData().WorldRankPackModels = list;
    page->ShowRankType(EmRankType::World, list);
    driver->Step(2);
    EXPECT_FALSE(Pinned()) << "the own row is the first row, in view";
    ASSERT_NE(page->m_MyRankItem->RankPrefab->GetSprite(), nullptr);
    EXPECT_EQ(page->m_MyRankItem->RankPrefab->GetSprite()->name, "Rank_5");

    // Switches on the page's own updates, which the test needs before it scrolls: moving the list
    // does not call ShowRankType, so the pinned row has to follow by itself.
    page->RegMessage(true);
    page->m_LoopListView->MovePanelToItemIndex(20);
    driver->Step(2);
    EXPECT_TRUE(Pinned()) << "scrolled out of view, checked every frame";
    page->m_LoopListView->MovePanelToItemIndex(0);
    driver->Step(2);
    EXPECT_FALSE(Pinned());

    // With no rows there is no own entry either, yet this must not be treated like the absent case
    // at the start.
    page->ShowRankType(EmRankType::World, std::vector<RankPackModel>{});
    driver->Step(2);
    EXPECT_FALSE(Pinned()) << "an empty board hides the pinned row too";
}

} // namespace
