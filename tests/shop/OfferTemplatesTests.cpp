// Every template of the timed offers and the carousel loads and holds every child its screen binds, by
// the path it binds it, with the component the screen is.
#include "shop/DiscountGiftPanel.h"
#include "shop/FailShop.h"
#include "shop/FailShopPages.h"
#include "shop/LimitedTimePackView.h"
#include "shop/PickOneView.h"
#include "shop/WinningStreakViews.h"
#include "tests/home/support/HomeFixture.h"

#include "engine/core/Application.h"
#include "engine/resources/Templates.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using OfferTemplatesTest = home_test::HomeFixture;

// Each instance is a plain function with the signature of a row's component check, so the table
// can name it without a lambda. A template that lost its component fails here even if all its
// children are in place.
template <class T>
bool Has(engine::GameObject& screen)
{
    return screen.GetComponent<T>() != nullptr;
}

// Screens find their children by path, so a renamed or moved node still loads and is missed only
// when the screen looks for it. The test catches this by looking up the same paths on a fresh
// instance of each template.
TEST_F(OfferTemplatesTest, EveryOfferTemplateLoadsWithTheChildrenItsScreenBinds)
{
    // The paths the four fail shop pages have in common; a page's row adds only what it has beyond
    // them.
    const std::vector<std::string> page{"Rewards/99991/Txt", "Rewards/10011/Txt", "Rewards/20001/Txt",
                                        "Rewards/99993/Txt", "BtnBuy/Txt"};
    // Takes its list by value, so it can append the common paths to its own copy and return that.
    const auto with = [&page](std::vector<std::string> more) {
        more.insert(more.end(), page.begin(), page.end());
        return more;
    };
    struct Row {
        const char* path;
        std::function<bool(engine::GameObject&)> component;
        std::vector<std::string> children;
    };
    // Most rows check the component on the template's root. The fail shop is a part of the lose
    // panel, so its row looks on the child "Frame/FailShop" instead, and the pointer found there
    // converts to the bool the row expects.
    const std::vector<Row> rows{
        {"UIManager/FailShop/ShopItem_Discount", Has<ShopItem_Discount>, with({"CountDown/label time"})},
        {"UIManager/FailShop/ShopItem_Limit", Has<ShopItem_Limit>, with({"CountDown/label time"})},
        {"UIManager/FailShop/ShopItem_Star", Has<ShopItem_Star>,
         with({"CountDown/label time", "addImg", "ImgDiscount/Txt1"})},
        {"UIManager/FailShop/ShopItem_Normal", Has<ShopItem_Normal>, with({"addImg"})},
        {"UIManager/LimitedTimePack/LimitedTimePackView",
         Has<LimitedTimePackView>,
         {"Mask", "Frame/giftSpine", "Frame/Ef_Snow_ptc", "Frame/TransAni1/TxtTitle",
          "Frame/TransAni2/CountDown/label time", "Frame/TransAni3/Big/Cell/Icon", "Frame/TransAni3/Small/Cell/Num",
          "Frame/TransAni4/BtnBuy/Txt", "Frame/TransAni5", "Frame/Close"}},
        {"UIManager/DiscountGiftPanel/DiscountGiftPanel",
         Has<DiscountGiftPanel>,
         {"Mask", "Frame/giftSpine", "Frame/But_close", "Frame/ImgCoin/Txt", "Frame/ImgCoin/ButClick", "Frame/PetRoot",
          "Frame/CountDown/label time", "Frame/AwardRoot/TopRoot", "Frame/AwardRoot/Award1/Icon",
          "Frame/AwardRoot/DownRoot", "Frame/AwardRoot/Award2/Num", "Frame/But_freeCoin/Text", "Frame/DiscountBtn/Text",
          "Frame/DiscountBtn/oldText"}},
        {"UIManager/PickOne/PickOneView",
         Has<PickOneView>,
         {"Mask", "Frame/CountDown/label time", "Frame/Pack0/Button/BtnBuy/text", "Frame/Pack1/Button/BtnBuy/text",
          "Frame/Pack2/Button/BtnBuy/text", "Frame/BtnBuyAll/text", "Frame/Templates/PickOneItem/Num", "Frame/Close"}},
        {"UIManager/WinningStreak/WinningStreakView",
         Has<WinningStreakView>,
         {"Mask", "Frame/Bar/Fill", "Frame/Levels/Level1/Icon", "Frame/Levels/Level2/Items/Item0/Num",
          "Frame/Levels/Level3/Items/Item1/Icon", "Frame/Close"}},
        {"UIManager/WinningStreak/WinningStreakStatus", Has<WinningStreakStatus>, {"Icon"}},
        {"GameUI/GameLosePanel",
         [](engine::GameObject& s) { return s.Find("Frame/FailShop")->GetComponent<FailShop>(); },
         {"Frame/FailShop/ScrollView/Viewport/Content/ItemPrefab", "Frame/FailShop/TabBar/Dot0/White",
          "Frame/FailShop/TabBar/Dot1/Quan", "Frame/FailShop/TabBar/Dot2/White"}},
    };
    for (const Row& row : rows) {
        // Puts the template's path into each failure message, since the checks are the same lines
        // for every row.
        SCOPED_TRACE(row.path);
        std::string error;
        engine::GameObject* screen =
            engine::Templates::Instantiate(row.path, &UIManager::Instance().Root()->GetGameObject(), &error);
        // A template that does not load ends the test with the loader's error, because the checks
        // below dereference the screen.
        ASSERT_NE(screen, nullptr) << error;
        // Missing children are reported without stopping, so one run names all the broken paths of
        // a template.
        for (const std::string& child : row.children) {
            EXPECT_NE(screen->Find(child), nullptr) << child;
        }
        EXPECT_TRUE(row.component(*screen));
        engine::Destroy(*screen);
        // The frame after Destroy lets the screen go before the next template is built under the
        // same root.
        driver->Step(1);
    }
}

} // namespace
