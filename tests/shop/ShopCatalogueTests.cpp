// The catalogue list both shop screens show, on a list of its own under the UI root: which entries
// show, how they fill, the countdown, the watch-an-advert entry, buying, and the home page's offsets
// and scrolling.
#include "shop/MainUI_Shop.h"
#include "shop/ShopCatalogue.h"

#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "progression_events/honour_pass/HonorPassManager.h"
#include "progression_events/honour_pass/HonorPassPannel.h"
#include "rewards/CommomRewardPopTip.h"
#include "services/GameConfig.h"
#include "services/GameData.h"
#include "services/ModelManager.h"
#include "services/UserData.h"
#include "shop/PurchaseManager.h"
#include "shop/RemoveAdManager.h"
#include "tests/home/support/HomeFixture.h"
#include "tests/progression_events/support/HonorPassSeason.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Templates.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextGraphic.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lists hand-made packs through ShopCatalogue under a bare list node and checks the entries by
// path, each named after its pack id. Pack makes the data; the fixture's Build puts it in
// ModelManager, binds a new catalogue and lists it; the tests then tap, step time and read back
// labels, coins and reward lists. Purchase counts and first expiries outlive a catalogue, so a
// test can build a second one from the same packs after dropping the first and its entries. The
// last test leaves this list aside and drives the home page, MainUI_Shop, itself.
ShopModel Pack(std::int32_t id, std::int32_t type, const std::string& rewards, const std::string& product = "")
{
    ShopModel pack;
    pack.ID = id;
    pack.Type = type;
    // Without a product the id supplies one, so pack 7 sells as "p7" and packs in one list do not
    // share a product by accident.
    pack.GoogleItemId = product.empty() ? "p" + std::to_string(id) : product;
    pack.Price = "0.99";
    // Rewards are id:amount pairs joined by "#": "99991:500#99993:3600" is 500 of 99991 and 3600
    // of 99993. An empty string means the pack lists none.
    pack.RewardType = rewards;
    pack.CoinImg = "shop_coin_1";
    pack.PackDes = "Pack " + std::to_string(id);
    return pack;
}

class ShopCatalogueTest : public home_test::HomeFixture {
protected:
    ShopCatalogueTest()
    {
        // The layout group only places the entries and leaves their sizes alone, while the fitter
        // grows the list to hold them. The Coins label is a child of the list too, so code that
        // walks the children has to skip it.
        const engine::Json list = engine::Json::parse(R"({"name": "List",
            "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
            "components": [{"type": "VerticalLayoutGroup", "childControlWidth": false, "childControlHeight": false,
                            "childForceExpandWidth": false, "childForceExpandHeight": false},
                           {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
            "children": [{"name": "Coins", "rect": {"sizeDelta": [100, 40]},
                          "components": [{"type": "Label", "text": ""}]}]})");
        content = engine::Templates::InstantiateJson(list, &UIManager::Instance().Root()->GetGameObject(), "List");
        PurchaseManager::Instance().OnInit();
    }

    /// A list of the packs, built.
    ShopCatalogue& Build(const std::vector<ShopModel>& packs, bool isDialog = false)
    {
        // Replaces the whole dictionary, so packs from an earlier Build in the same test are gone.
        // Ids must differ within one call, as emplace keeps the first pack of an id.
        ModelManager::m_mapShopItemDict.emplace();
        for (const ShopModel& pack : packs) {
            ModelManager::m_mapShopItemDict->emplace(pack.ID, ShopModel(pack));
        }
        // The entries of an earlier catalogue stay in the list when it goes. A test that builds
        // twice therefore resets the catalogue, destroys its entries and steps once before it
        // comes here.
        catalogue = std::make_unique<ShopCatalogue>(isDialog);
        auto* coins = content->Find("Coins")->GetComponent<engine::TextGraphic>();
        // Binding comes before BuildList, which needs the list node to put its entries in.
        catalogue->Bind(&content->GetTransform(), coins);
        catalogue->RegisterListeners(true);
        catalogue->BuildList();
        driver->Step(1);
        return *catalogue;
    }
    /// The entries shown, by name, in list order.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> names;
        engine::Transform& list = content->GetTransform();
        // Looks at direct children only: an entry nested in another, such as "2/3", is not
        // reported, and neither is one that is still there but switched off. Child order is the
        // order on screen, so comparing the result also checks the sorting.
        for (std::size_t i = 0; i < list.ChildCount(); ++i) {
            engine::GameObject& child = list.GetChild(i)->GetGameObject();
            if (child.Name() != "Coins" && child.ActiveSelf()) {
                names.push_back(child.Name());
            }
        }
        return names;
    }
    std::string At(const std::string& path) { return Text("List/" + path); }
    // Shown() above would hide the fixture's version that takes a path; the using line below keeps
    // both callable.
    bool Active(const std::string& path) { return Shown("List/" + path); }
    using home_test::HomeFixture::Shown;

    // Belongs to the UI tree, not to the fixture, and stays the same across several builds in one
    // test.
    engine::GameObject* content = nullptr;
    std::unique_ptr<ShopCatalogue> catalogue;
};

// Coins with unlimited lives and nothing else take Board1, with the lives in the cell "99993_2". A
// third reward, or another pair such as lives with 10012, takes Board2 and the plain "99993" cell.
// Lives print as a duration, so 5400 seconds reads "1H30m"; coins print bare and the other items
// as "x2".
TEST_F(ShopCatalogueTest, BundlesPickTheirBoardAndCellsByTheirContents)
{
    struct Case {
        const char* rewards;
        bool board1;
        std::vector<std::pair<std::string, std::string>> cells; // shown cell, its text
        std::vector<std::string> hidden;
    };
    const std::vector<Case> cases{
        {"99991:500#99993:3600", true, {{"99991", "500"}, {"99993_2", "1H"}}, {"99993", "10011"}},
        {"99991:500#99993:3600#10011:2", false, {{"99991", "500"}, {"99993", "1H"}, {"10011", "x2"}}, {"99993_2"}},
        {"99993:5400#10012:1", false, {{"99993", "1H30m"}, {"10012", "x1"}}, {"99991", "99993_2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewards);
        // The first pass has nothing to clear. Later ones must remove the old entry, because all
        // cases use id 7 and a path like "7/Board1" could find the previous one.
        if (catalogue) {
            catalogue.reset();
            engine::Transform& list = content->GetTransform();
            for (std::size_t i = 0; i < list.ChildCount(); ++i) {
                if (list.GetChild(i)->GetGameObject().Name() != "Coins") {
                    engine::Destroy(list.GetChild(i)->GetGameObject());
                }
            }
            driver->Step(1);
        }
        Build({Pack(7, 1, c.rewards)});
        EXPECT_EQ(Active("7/Board1"), c.board1);
        EXPECT_EQ(Active("7/Board2"), !c.board1);
        EXPECT_TRUE(Active("7/OtherBundle")) << "neither timed nor limited";
        for (const auto& [cell, text] : c.cells) {
            EXPECT_TRUE(Active("7/Rewards/" + cell)) << cell;
            EXPECT_EQ(At("7/Rewards/" + cell + "/Txt"), text) << cell;
        }
        for (const std::string& cell : c.hidden) {
            EXPECT_FALSE(Active("7/Rewards/" + cell)) << cell;
        }
        EXPECT_EQ(At("7/BtnBuy/Txt"), "US$ 0.99");
    }
}

TEST_F(ShopCatalogueTest, WhichKindsAreListedAndTheAdRemovalWithCoinsSitsInsideTheAdRemoval)
{
    HonorPassConfig pass = honour_pass_test::Season();
    HonorPassManager::Instance().SetConfig(pass);
    // Ids and types differ on purpose: pack 3 has type 5 and pack 4 type 3. Pack 3 is missing from
    // the expected names because it hangs inside entry 2, and pack 8 because its type 9 is not
    // listed at all.
    const std::vector<ShopModel> packs{Pack(1, 1, "99991:10"),   Pack(2, 2, ""),          Pack(3, 5, "99991:2000"),
                                       Pack(4, 3, "99991:1000"), Pack(5, 4, "99991:100"), Pack(6, 6, ""),
                                       Pack(8, 9, "99991:1")};
    Build(packs);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1", "2", "4", "5", "6"}));
    EXPECT_TRUE(Active("2/3")) << "the ad removal with coins shows inside the ad removal";
    EXPECT_EQ(At("2/3/CoinReward/TxtCoin"), "x2000") << "page only";
    EXPECT_EQ(At("4/Text"), "1000");
    EXPECT_EQ(At("6/TxtPrice"), "US$ 0.99");

    // Without ad removal on offer, no ad-removal entry; with the pass's premium track owned, no pass entry.
    catalogue.reset();
    // Entry 3 needs no call of its own, since it goes with its parent, entry 2.
    for (const char* name : {"1", "2", "4", "5", "6"}) {
        engine::Destroy(*content->Find(name));
    }
    driver->Step(1);
    // One flag takes out both ad-removal packs, 2 and 3, and the owned pass takes out 6, which
    // leaves 1, 4 and 5.
    GameConfig::ShowRemoveAd = false;
    pass.isBuy = true;
    HonorPassManager::Instance().SetConfig(pass);
    Build(packs);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1", "4", "5"}));
    // No expectation follows: the call just has to return when the list holds no ad-removal entry.
    catalogue->RemoveAdSuccess(true); // nothing to refresh
}

TEST_F(ShopCatalogueTest, ALimitedPackShrinksAwayOnceSoldOutAndIsNeverListedAgain)
{
    ShopModel once = Pack(1, 1, "99991:500#99993:3600", "once");
    once.BuyTime = 1;
    // BuyTime is left unset, which means no limit; this pack is the control that must stay after
    // its purchase.
    ShopModel always = Pack(2, 3, "99991:1000", "always");
    Build({once, always});
    EXPECT_TRUE(Active("1/StarBundle")) << "a limited pack";
    const int coins = UserData::m_nCoin();
    ASSERT_TRUE(driver->Tap(home_test::kUiRoot + std::string("List/1/BtnBuy")));
    driver->Step(2);
    EXPECT_EQ(UserData::m_nCoin(), coins + 500);
    driver->StepSeconds(0.6f);
    EXPECT_FALSE(Active("1")) << "sold out, shrunk away";
    // The bundle's list opened with its contents; it covers the shop until closed.
    ASSERT_NE(CommomRewardPopTip::Existing(), nullptr);
    EXPECT_EQ(CommomRewardPopTip::LastRewards().at(99993), 3600);
    CommomRewardPopTip::Existing()->CloseUI();
    driver->Step(2);
    ASSERT_TRUE(driver->Tap(home_test::kUiRoot + std::string("List/2/BtnBuy")));
    driver->Step(2);
    // 500 from the first pack and 1000 from this one.
    EXPECT_EQ(UserData::m_nCoin(), coins + 1500);
    driver->StepSeconds(0.6f);
    EXPECT_TRUE(Active("2")) << "a pack without a limit stays";
    EXPECT_EQ(CommomRewardPopTip::LastTitle(), "Coins");

    catalogue.reset();
    for (const char* name : {"1", "2"}) {
        engine::Destroy(*content->Find(name));
    }
    driver->Step(1);
    // The packs are unchanged and once still has a BuyTime of 1, so it is the recorded purchase
    // that keeps it out.
    Build({once, always});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"2"}));
}

// Packs a and b end in the same tick and sit ahead of c. Taking two neighbouring records out
// during the countdown could skip one or charge c twice, so c must read exactly 5 - 2 = 3 after
// two ticks.
TEST_F(ShopCatalogueTest, TimedPacksCountDownOnceATickAndKeepTheirFirstExpiry)
{
    ShopModel a = Pack(1, 1, "99991:1", "a");
    a.LimitedTime = 2;
    ShopModel b = Pack(2, 1, "99991:1", "b");
    b.LimitedTime = 2;
    ShopModel c = Pack(3, 1, "99991:1", "c");
    c.LimitedTime = 5;
    const std::int64_t listed = engine::Clock::UnixSeconds();
    Build({a, b, c});
    EXPECT_EQ(At("3/ImgTime/TxtTime"), "00:05");
    ASSERT_TRUE(catalogue->IsCountingDown());
    // The extra 0.05 s puts the check just past the first tick, and the next whole second lands
    // just past the second.
    driver->StepSeconds(1.05f);
    EXPECT_EQ(At("3/ImgTime/TxtTime"), "00:04");
    driver->StepSeconds(1.0f);
    // Both records that end in this tick leave it; the one after them still loses exactly one second.
    EXPECT_EQ(catalogue->Countdowns().size(), 1u);
    EXPECT_EQ(catalogue->Countdowns()[0].m_nTime, 3);
    // Gives the ended entries time to shrink away before the names are read.
    driver->StepSeconds(0.6f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"3"}));

    // A later build keeps the first expiry: the pack that ended is gone, the other shows what is left.
    catalogue.reset();
    for (const char* name : {"1", "2", "3"}) {
        engine::Destroy(*content->Find(name));
    }
    // Moves the clock on so that at most 4 of c's 5 seconds are left; a window started afresh
    // would show 5 and fail.
    engine::Clock::SetUnixSeconds(engine::Clock::UnixSeconds() + 1);
    driver->Step(1);
    Build({a, b, c});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"3"}));
    const auto left = static_cast<std::int32_t>(listed + 5 - engine::Clock::UnixSeconds());
    ASSERT_LT(left, 5);
    EXPECT_EQ(At("3/ImgTime/TxtTime"), StringTools::GetTimeStampFromSecond(left)) << "what is left, not a new window";
}

TEST_F(ShopCatalogueTest, ATimedPackListedJustBefore2038EndsAfterItAndIsSavedAsItsNumber)
{
    // The largest 32-bit value is 2147483647, so now is 2147483637 and the sale ends at
    // 2147483737, 90 past it. Held in 32 bits the expiry would turn negative and the pack would
    // look long over. The clock is set before Build because the first listing fixes the expiry.
    const std::int64_t now = std::numeric_limits<std::int32_t>::max() - 10;
    engine::Clock::SetUnixSeconds(now);
    ShopModel pack = Pack(1, 1, "99991:1", "late");
    pack.LimitedTime = 100;
    Build({pack});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1"})) << "a sale that ends after 2038 is on";
    EXPECT_EQ(At("1/ImgTime/TxtTime"), StringTools::GetTimeStampFromSecond(100));
    // The record is the pack id, a colon and the expiry in Unix seconds, here "1:2147483737".
    EXPECT_EQ(engine::PlayerPrefs::GetString("Bramblo_ShopItemExpire", ""), "1:" + std::to_string(now + 100));
}

TEST_F(ShopCatalogueTest, TheWatchAdvertEntryGivesTenADayWithAGapBetweenTaps)
{
    VideoReady(true);
    UserData::m_nShopWatchAdLeftTime = 10;
    Build({Pack(5, 4, "99991:100")});
    const std::string button = home_test::kUiRoot + std::string("List/5/BtnBuy");
    EXPECT_EQ(At("5/BtnBuy/Image1/Image2/Text"), "10");
    const int coins = UserData::m_nCoin();
    ASSERT_TRUE(driver->Tap(button));
    // The second tap's result is not checked, as the gap makes it start nothing; the count of one
    // advert shown below is the proof.
    driver->Tap(button);
    driver->Step(3);
    EXPECT_EQ(VideoShows(), 1u) << "a second tap within 5 s starts nothing";
    WatchVideo();
    EXPECT_EQ(UserData::m_nCoin(), coins + 100);
    EXPECT_EQ(At("5/BtnBuy/Image1/Image2/Text"), "9");

    // A skipped advert grants nothing.
    driver->StepSeconds(5.5f);
    // The reward list from the first advert may still be open and would cover the button, so it is
    // closed if it is there.
    CommomRewardPopTip* list = CommomRewardPopTip::Existing();
    if (list != nullptr) {
        list->CloseUI();
        driver->Step(2);
    }
    ASSERT_TRUE(driver->Tap(button));
    driver->Step(3);
    // Coins and the day's count both stay put: a skipped advert pays nothing and uses up none of
    // the remaining nine.
    AbandonVideo();
    EXPECT_EQ(UserData::m_nCoin(), coins + 100);
    EXPECT_EQ(UserData::m_nShopWatchAdLeftTime, 9);

    // None left: the button is off and shows 0.
    UserData::m_nShopWatchAdLeftTime = 0;
    // The count was set directly and not by watching an advert, so the entry is refreshed by hand.
    catalogue->RefreshWatchAdElement();
    EXPECT_EQ(At("5/BtnBuy/Image1/Image2/Text"), "0");
    EXPECT_FALSE(content->Find("5/BtnBuy")->GetComponent<engine::Button>()->Interactable());
}

TEST_F(ShopCatalogueTest, BuyingAdRemovalShowsTheGotMarkAndTheCoinsPackListsCoinsAndTheMarker)
{
    Build({Pack(2, 2, "", "noads"), Pack(3, 5, "99991:2000", "noads_coins")});
    // Buys the nested pack, and the expectations then cover its parent as well: owning either form
    // of ad removal marks both.
    ASSERT_TRUE(driver->Tap(home_test::kUiRoot + std::string("List/2/3/BtnBuy")));
    driver->Step(2);
    EXPECT_TRUE(RemoveAdManager::Instance().IsAdRemoved());
    EXPECT_TRUE(Active("2/3/ImgGot"));
    EXPECT_FALSE(Active("2/3/BtnBuy"));
    EXPECT_TRUE(Active("2/ImgGot")) << "both ad-removal entries refresh";
    // The reward list opens some time after the purchase, so the test waits for it instead of
    // counting frames.
    ASSERT_TRUE(driver->StepUntil([] { return CommomRewardPopTip::ShowCount() > 0; }, 10));
    const auto& rewards = CommomRewardPopTip::LastRewards();
    EXPECT_EQ(rewards.at(99991), 2000);
    // The pack's own rewards hold only 99991:2000; the 10000 entry is added to the list on top of
    // them.
    EXPECT_EQ(rewards.at(10000), 1);
    EXPECT_EQ(CommomRewardPopTip::LastTitle(), "Coins");
}

TEST_F(ShopCatalogueTest, ThePassEntryLeavesOnTheUnlockAndOnceThePassCloses)
{
    HonorPassConfig pass = honour_pass_test::Season();
    HonorPassManager::Instance().SetConfig(pass);
    // This pack is here to keep the countdown running, since the second half relies on a tick. Its
    // 100 seconds outlast the test, so it is the entry left at the end.
    ShopModel timed = Pack(1, 1, "99991:1", "t");
    timed.LimitedTime = 100;
    Build({timed, Pack(6, 6, "", "pass")});
    EXPECT_TRUE(Active("6"));
    ASSERT_TRUE(driver->Tap(home_test::kUiRoot + std::string("List/6/BtnBuy")));
    driver->Step(2);
    EXPECT_TRUE(HonorPassManager::Instance().honorPassConfig()->isBuy);
    EXPECT_EQ(HonorPassPannel::Openings(), (std::vector<bool>{false}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1"})) << "gone on the unlock notification";

    // A pass that closes while the list counts down leaves at the next tick.
    catalogue.reset();
    engine::Destroy(*content->Find("1"));
    driver->Step(1);
    // Puts the pass back on sale so that the second build lists it again.
    pass.isBuy = false;
    HonorPassManager::Instance().SetConfig(pass);
    Build({timed, Pack(6, 6, "", "pass")});
    EXPECT_TRUE(Active("6"));
    // An end equal to the start leaves the season no length, so the pass counts as closed. It has
    // not been bought this time, so no unlock can remove the entry.
    pass.endTime = pass.startTime;
    HonorPassManager::Instance().SetConfig(pass);
    driver->StepSeconds(1.1f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1"}));
}

TEST_F(ShopCatalogueTest, ThePageFollowsTheNotchAndScrollsAChildIntoView)
{
    struct Case {
        float offset;
        float scrollTop; // change of the scroll view's upper offset
        float barTop;    // change of the top bar's
    };
    // With an offset of -40 the bar moves by the full -40 and the scroll view by half of it the
    // other way, +20. An offset of 0 moves neither. It runs last, so the page built after the loop
    // starts without a shift.
    for (const Case c : {Case{-40.0f, 20.0f, -40.0f}, Case{0.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.offset);
        GameData::HomeTopOffsetY = c.offset;
        GameConfig::bFixedMainUITop = true;
        engine::GameObject* page =
            engine::Templates::Instantiate(MainUI_Shop::kTemplatePath, &UIManager::Instance().Root()->GetGameObject());
        ASSERT_NE(page, nullptr);
        auto offsetOf = [&](const char* path) {
            return dynamic_cast<engine::RectTransform&>(page->Find(path)->GetTransform()).OffsetMax().y;
        };
        // Read before MainUI_Shop is made, because its constructor applies the offset and the
        // cases compare the change.
        const float scroll = offsetOf("ScrollView");
        const float bar = offsetOf("ImgTop");
        MainUI_Shop shop(page->GetTransform());
        EXPECT_FLOAT_EQ(offsetOf("ScrollView") - scroll, c.scrollTop);
        EXPECT_FLOAT_EQ(offsetOf("ImgTop") - bar, c.barTop);
        // Turns false once the node is destroyed, which the raw page pointer could not show.
        const engine::Ref<engine::GameObject> node(page);
        shop.CloseUI();
        driver->Step(1);
        EXPECT_FALSE(node) << "closing destroys the page node";
    }

    // Two children of 200 and 180, a view of 1000 and 15 between: the first centres at -195.
    engine::GameObject* page =
        engine::Templates::Instantiate(MainUI_Shop::kTemplatePath, &UIManager::Instance().Root()->GetGameObject());
    MainUI_Shop shop(page->GetTransform());
    auto& view = dynamic_cast<engine::RectTransform&>(page->Find("ScrollView")->GetTransform());
    auto& parent = dynamic_cast<engine::RectTransform&>(page->GetTransform());
    // The view stretches with its parent, so its height is the parent's plus this delta: a parent
    // of 1920 needs -920 to give 1000. The assertion below confirms it.
    view.SetSizeDelta(engine::Vector2(0.0f, 1000.0f - parent.GetRect().height));
    ASSERT_FLOAT_EQ(view.GetRect().height, 1000.0f);
    for (const float height : {200.0f, 180.0f}) {
        const engine::Json row = {{"name", "Row"}, {"rect", {{"sizeDelta", {600, height}}}}};
        engine::Templates::InstantiateJson(row, &shop.m_Content->GetGameObject(), "Row");
    }
    shop.m_Content->GetGameObject().GetComponent<engine::VerticalLayoutGroup>()->SetSpacing(15.0f);
    // The scroll view would clamp the short list back into view; only the scroll to the child is measured.
    shop.m_ScrowView->SetEnabled(false);
    shop.CenterOnChild(0);
    driver->StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(shop.m_Content->LocalPosition().y, -195.0f);
    const float y = shop.m_Content->LocalPosition().y;
    // With two rows the valid indexes are 0 and 1, so these are one past the end and one before
    // the start.
    shop.CenterOnChild(2);
    shop.CenterOnChild(-1);
    driver->StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(shop.m_Content->LocalPosition().y, y) << "outside the list nothing moves";
    shop.CloseUI();
}

} // namespace
