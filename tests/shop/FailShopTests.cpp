// The lose panel's offer carousel and its pages: which pages it offers and in what order, its dots and
// ring, drags and flicks, and what a page shows and grants when its pack is bought (at the store's
// completion), then the rebuild that drops a sold page.
#include "shop/FailShop.h"
#include "shop/FailShopPages.h"
#include "shop/LimitedTimePackManager.h"
#include "shop/PurchaseManager.h"

#include "foundation/notify/NotificationController.h"
#include "foundation/notify/NotifyConst.h"
#include "foundation/ui_root/UIManager.h"
#include "rewards/CommomRewardPopTip.h"
#include "services/DateTools.h"
#include "services/ModelManager.h"
#include "tests/home/support/HomeFixture.h"

#include "engine/core/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoopListView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Kind = ShopItemType;

constexpr const char* kShop = "GameLosePanel/Frame/FailShop";
// Ends with a slash so that a page's name follows directly. The tests append the name twice, as in
// ShopItem_Limit/ShopItem_Limit/, because the page sits below a list entry of the same name.
const std::string kPages = std::string(kShop) + "/ScrollView/Viewport/Content/";

class FailShopTest : public home_test::HomeFixture {
protected:
    // GoogleTest builds a new fixture object for each test, so the purchase front is initialised
    // once per test, after HomeFixture's own setup and before the body runs.
    FailShopTest() { PurchaseManager::Instance().OnInit(); }

    static void OfferPack(const std::string& big, const std::string& small)
    {
        LimitedTimePackConfig config;
        config.periods = 5;
        // The window opened a minute ago and stays open for an hour, so the seconds a test steps
        // through cannot run out of it.
        config.startTime = DateTools::GetTimestampOrServerTime_10() - 60;
        config.endTime = DateTools::GetTimestampOrServerTime_10() + 3600;
        config.openLevel = "0-99999";
        config.userType = 1;
        config.productId = "limited_pack";
        config.productPrice = "$4.99";
        config.bigRewards = big;
        config.smallRewards = small;
        // The record goes in through the manager's own intake instead of being written to Config()
        // directly, so the pack is offered only if that intake accepts its window, level range and
        // user type.
        LimitedTimePackManager::Instance().DataCheck(config);
    }
    /// The discount gift live (levels passed 10), the pack offered and entry 1 on sale.
    static void AllThree()
    {
        UserData::SetLevelPass(10);
        // Item 99991 stands in both reward lists on purpose: a page has to add the two amounts,
        // 100 + 50, instead of showing one of them.
        OfferPack("99991,100", "99991,50;20001,1");
    }
    /// The lose panel with its carousel filled.
    FailShop& Open()
    {
        UIManager::Instance().LoadUi("GameUI/GameLosePanel");
        driver->StepSeconds(0.5f); // the panel comes in
        engine::GameObject* shop = driver->Find(Ui(kShop));
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function
        // returning a reference cannot do.
        EXPECT_NE(shop, nullptr);
        return *shop->GetComponent<FailShop>();
    }
    // Puts entry 1 through the bookkeeping that follows a purchase without making one, which takes
    // the star page off the offer list.
    static void UseUpStarEntry() { UserData::CanBoughtAfterBought(&ModelManager::m_mapShopItemDict->at(1)); }
    // The light and the ring are separate children of a dot, so a dot can be lit while its ring is
    // hidden. That is the state during a drag and in the wait after a flick.
    bool Lit(int dot) { return Shown(std::string(kShop) + "/TabBar/Dot" + std::to_string(dot) + "/White"); }
    bool Ring(int dot) { return Shown(std::string(kShop) + "/TabBar/Dot" + std::to_string(dot) + "/Quan"); }
};

TEST_F(FailShopTest, ThePagesAreTheOffersOnSaleInOrderOrTheStandardPackAlone)
{
    struct Case {
        const char* name;
        // Changes only what differs from the case before it. Nothing is reset in between, so the
        // cases depend on their order.
        std::function<void()> set;
        std::vector<Kind> pages;
    };
    // The second case only lowers the level, and the pack offered by the first stays on. The third
    // clears the pack and uses up entry 1, while the level of 3 from the second still keeps the
    // discount gift away. With no offer left, the standard page stands in alone.
    const std::vector<Case> cases{
        {"all three", [] { AllThree(); }, {Kind::ShopItem_Discount, Kind::ShopItem_Limit, Kind::ShopItem_Star}},
        {"the discount gift before its levels",
         [] { UserData::SetLevelPass(3); },
         {Kind::ShopItem_Limit, Kind::ShopItem_Star}},
        {"none of them",
         [] {
             LimitedTimePackManager::Instance().Config() = {};
             UseUpStarEntry();
         },
         {Kind::ShopItem_Normal}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        FailShop& shop = Open();
        EXPECT_EQ(shop.mShopList, c.pages);
        const bool dots = c.pages.size() > 1;
        // The dot bar belongs to a choice between pages, so a single page hides it.
        EXPECT_EQ(Shown(std::string(kShop) + "/TabBar"), dots);
        // The list makes the pages in view: the first.
        EXPECT_TRUE(Shown(kPages + ShopItemTypeName(c.pages[0]) + "/" + ShopItemTypeName(c.pages[0])));
        // Just over the three seconds of one turn, so the index reaches 1 and not 2.
        driver->StepSeconds(3.2f);
        EXPECT_EQ(shop.mCurPageIndex, dots ? 1 : 0) << "the ring turns the page only with more than one";
        // The next case searches the same paths, so the old panel is removed and given two frames
        // to go before another is loaded.
        engine::Destroy(*driver->Find(Ui("GameLosePanel")));
        driver->Step(2);
    }
}

TEST_F(FailShopTest, ThePackPageShowsAndGrantsItsSummedContentsThenTheCarouselDropsIt)
{
    // No level is set here, so the discount gift is not offered and the pack is the first page,
    // the one in view. Its coins add up to 100 + 50 = 150, and item 10014 is there because the
    // page has no node for it.
    OfferPack("99991,100;10014,1", "99991,50;20001,1");
    FailShop& shop = Open();
    ASSERT_EQ(shop.mShopList, (std::vector<Kind>{Kind::ShopItem_Limit, Kind::ShopItem_Star}));
    const std::string page = kPages + "ShopItem_Limit/ShopItem_Limit/";
    EXPECT_EQ(Text(page + "Rewards/99991/Txt"), "150");
    EXPECT_EQ(Text(page + "Rewards/20001/Txt"), "x1");
    EXPECT_EQ(Text(page + "BtnBuy/Txt"), "$4.99") << "the configured price";
    const int coins = UserData::m_nCoin();
    ASSERT_TRUE(driver->Tap(Ui(page + "BtnBuy")));
    // Two frames are enough for the store's completion and the grant but come before the
    // carousel's rebuild, so the sold page can still be tapped below.
    driver->Step(2);
    EXPECT_EQ(UserData::m_nCoin(), coins + 150);
    EXPECT_EQ(UserData::GetItemNum(20001), 1);
    EXPECT_EQ(UserData::GetItemNum(10014), 1) << "an item without a node is granted, unseen";
    EXPECT_TRUE(LimitedTimePackManager::Instance().Config().isBuy);
    // Passes when the tap reaches nothing as well as when it lands without leaving an order
    // pending; only a tap that starts a new order fails.
    EXPECT_FALSE(driver->Tap(Ui(page + "BtnBuy")) && PurchaseManager::Instance().IsPending())
        << "a sold page starts nothing before the rebuild";
    // The further 0.1 s lets the reward pop-up and the rebuild follow the grant.
    driver->StepSeconds(0.1f);
    EXPECT_EQ(CommomRewardPopTip::LastTitle(), "ONE-TIME OFFER");
    EXPECT_EQ(shop.mShopList, std::vector<Kind>{Kind::ShopItem_Star}) << "rebuilt without the sold page";
    EXPECT_FALSE(Shown(std::string(kShop) + "/TabBar"));
}

TEST_F(FailShopTest, BuyingTheDiscountPageDropsItAndAUsedUpStarPageStaysEmpty)
{
    AllThree();
    FailShop& shop = Open();
    const std::string discount = kPages + "ShopItem_Discount/ShopItem_Discount/";
    EXPECT_EQ(Text(discount + "Rewards/99991/Txt"), "500");
    EXPECT_EQ(Text(discount + "BtnBuy/Txt"), "US$ 1.99");
    // The discount gift heads the list, so its page is in view and can be tapped without any
    // scrolling.
    ASSERT_TRUE(driver->Tap(Ui(discount + "BtnBuy")));
    driver->StepSeconds(0.1f);
    EXPECT_EQ(UserData::DiscountGiftLoc.Buy, 1);
    EXPECT_EQ(shop.mShopList, (std::vector<Kind>{Kind::ShopItem_Limit, Kind::ShopItem_Star}));
    EXPECT_EQ(shop.mCurPageIndex, 0) << "the index stays; the pages moved forward";

    UseUpStarEntry();
    // A carousel would not list a used-up entry, so the page is made straight from its template to
    // see how it behaves on its own.
    engine::GameObject* star =
        engine::Templates::Instantiate("UIManager/FailShop/ShopItem_Star", driver->Find("UIManager/UIRootCanvas/Root"));
    ASSERT_NE(star, nullptr);
    // One frame for the new page to fill itself in before its parts are read.
    driver->Step(1);
    EXPECT_FALSE(star->GetComponent<ShopItem_Star>()->IsOffered());
    EXPECT_FALSE(star->Find("Rewards/99991")->ActiveSelf());
    EXPECT_EQ(star->Find("BtnBuy/Txt")->GetComponent<engine::TextGraphic>()->Text(), "");
    EXPECT_FALSE(star->GetComponent<ShopItem_Star>()->Buy());
}

TEST_F(FailShopTest, TheRingTurnsWrapsHoldsOnADragAndRestartsThreeSecondsAfterAFlick)
{
    OfferPack("99991,100", "");
    FailShop& shop = Open();
    ASSERT_EQ(shop.mShopList.size(), 2u);
    EXPECT_TRUE(Ring(0));
    // Each 3.1 s wait covers one turn: from page 0 to 1, then from 1 back to 0.
    driver->StepSeconds(3.1f);
    EXPECT_EQ(shop.mCurPageIndex, 1);
    driver->StepSeconds(3.1f);
    EXPECT_EQ(shop.mCurPageIndex, 0) << "after the last page, the first";

    // A slow drag snaps back and ends the turning, even across a rebuild.
    shop.OnBeginDrag();
    // Begin and end are called directly with no movement between them, so the release cannot count
    // as a flick.
    EXPECT_TRUE(Lit(0));
    EXPECT_FALSE(Ring(0));
    shop.OnEndDrag();
    EXPECT_FALSE(shop.mAutoScroll);
    NotificationController::Instance().SendNotification(NotifyConst::RefreshFailShopItems);
    driver->StepSeconds(7.0f);
    EXPECT_EQ(shop.mCurPageIndex, 0);

    // Three pages; a flick to the left on the first: the second, lit at once, its ring 3 s later.
    UserData::SetLevelPass(10);
    // Level 10 brings the discount gift in, but the list changes only when it is built again,
    // hence the direct call.
    shop.InitShopItems();
    ASSERT_EQ(shop.mShopList.size(), 3u);
    driver->Step(1);
    // This drag goes through simulated input, 300 units to the left over 6 frames, which is fast
    // enough to count as a flick and switches the turning on again.
    ASSERT_TRUE(driver->Drag(Ui(std::string(kShop) + "/ScrollView"), engine::Vector2(-300.0f, 0.0f), 6));
    EXPECT_TRUE(shop.mAutoScroll);
    EXPECT_EQ(shop.mCurPageIndex, 1);
    EXPECT_TRUE(Lit(1));
    EXPECT_FALSE(Lit(0));
    // The two waits bracket the delay: no ring after 2.8 s, a ring after 2.8 + 0.4 = 3.2 s.
    driver->StepSeconds(2.8f);
    EXPECT_FALSE(Ring(1));
    driver->StepSeconds(0.4f);
    EXPECT_TRUE(Ring(1));
    // The shop's page index and the list view's own snapped item are kept separately and have to
    // agree after a flick.
    EXPECT_EQ(shop.mLoopListView->CurSnapNearestItemIndex(), 1);
}

} // namespace
