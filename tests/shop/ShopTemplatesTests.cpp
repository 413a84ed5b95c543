// Every shop template loads and holds every child its screen binds, by the path it binds it.
#include "tests/home/support/HomeFixture.h"

#include "engine/core/Application.h"
#include "engine/resources/Templates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ShopTemplatesTest = home_test::HomeFixture;

// Instantiates each shop template under the UI root and looks up, by path, the children its screen
// binds, so that a renamed or moved node shows up here before a screen meets it. Only existence is
// checked, not a node's components or layout. Each template is destroyed and a step taken before
// the next one loads, so they do not pile up under the root.
TEST_F(ShopTemplatesTest, EveryShopTemplateLoadsWithTheChildrenItsScreenBinds)
{
    struct Row {
        const char* path;
        std::vector<std::string> children;
    };
    // Paths start below the template's own root, and finding a deep one such as
    // "Frame/ImgTop/BtnClose" proves its parents too. The table is kept by hand: when a screen
    // binds another child, add its path to that screen's row.
    const std::vector<Row> rows{
        {"UIManager/MainUI/MainUI_Shop",
         {"ImgTop/ImgCoin", "ImgTop/ImgCoin/Txt", "ScrollView", "ScrollView/Viewport/Content"}},
        {"UIManager/MainUI/MainUI_Shop_Bundle",
         {"StarBundle/TxtTitle", "OtherBundle/TxtTitle", "Board1", "Board2", "Rewards/99991/ImgIcon",
          "Rewards/99991/Txt", "Rewards/99993/Txt", "Rewards/99993_2/Txt", "BtnBuy/Txt", "ImgDiscount/Txt1",
          "ImgDiscount/Txt2", "ImgTime/TxtTime"}},
        {"UIManager/MainUI/MainUI_Shop_Coin", {"ImgCoinIcon", "Text", "BtnBuy/Txt", "ImgDiscount/Txt1"}},
        {"UIManager/MainUI/MainUI_Shop_WatchAd", {"ImgCoinIcon", "Text", "BtnBuy/Image1/Image2/Text"}},
        {"UIManager/MainUI/MainUI_Shop_RemoveAd", {"TxtTitle", "BtnBuy/Txt", "ImgGot", "ImgDiscount/Txt1"}},
        {"UIManager/MainUI/MainUI_Shop_RemoveAdAddCoin",
         {"TxtTitle", "CoinReward/TxtCoin", "BtnBuy/Txt", "ImgGot", "ImgDiscount/Txt1"}},
        {"UIManager/MainUI/MainUI_Shop_HonorPass", {"BtnBuy", "TxtPrice"}},
        {"UIManager/BattleUI/PurchaseShop",
         {"Mask", "Frame/ImgTop/ImgLife/TxtLife", "Frame/ImgTop/ImgLife/TxtTime", "Frame/ImgTop/ImgLife/ImgIcon",
          "Frame/ImgTop/ImgLife/ImgAdd", "Frame/ImgTop/ImgCoin/Txt", "Frame/ImgTop/ImgFlower/Txt",
          "Frame/ImgTop/BtnClose", "Frame/ImgTop/ButTarget", "Frame/ScrollView/Viewport/Content"}},
        {"UIManager/RemoveAd/RemoveAdView",
         {"Mask", "Frame/Skeleton", "Frame/TransAni11", "Frame/TransAni12", "Frame/TransAni13",
          "Frame/TransAni2/TxtRewardNum", "Frame/TransAni3", "Frame/BtnPlay/TxtPrice", "Frame/Close"}},
        {"UIManager/GoldReserve/GoldReserveTip",
         {"Frame/BtnClose", "Frame/tipText", "Frame/tipGoldNum", "Frame/rewardIcon1", "Frame/rewardIcon2",
          "Frame/proGold/proGoldFg", "Frame/buyBtn/buyNum", "Frame/proGold/proGoldNum1", "Frame/proGold/proGoldNum2",
          "Frame/proGold/proGoldNum3", "Frame/getCoin/getCoinNum", "Frame/proGold/midCoinTrans", "Frame/leveImg",
          "Frame/levelLabel", "Frame/fullImg2"}},
        {"UIManager/GoldReserve/GoldReserveUnlockTip",
         {"Frame/BtnClose", "Frame/tipGoldNum", "Frame/proGold/proGoldFg", "Frame/buyBtn/buyNum",
          "Frame/proGold/midCoinTrans", "Frame/levelLabel", "Frame/butGrayImg"}},
    };
    for (const Row& row : rows) {
        // Paths like "BtnBuy/Txt" occur in several rows, so a failure needs the template's name
        // beside it.
        SCOPED_TRACE(row.path);
        std::string error;
        engine::GameObject* screen =
            engine::Templates::Instantiate(row.path, &UIManager::Instance().Root()->GetGameObject(), &error);
        // A template that does not load ends the test with the loader's message, since there is
        // nothing to search. A missing child only records a failure, so one run names all that are
        // absent.
        ASSERT_NE(screen, nullptr) << error;
        for (const std::string& child : row.children) {
            EXPECT_NE(screen->Find(child), nullptr) << child;
        }
        engine::Destroy(*screen);
        driver->Step(1);
    }
}

} // namespace
