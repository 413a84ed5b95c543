// The shop dialog: its opening and closing with the opener's callback, its header's lives, and the
// catalogue it lists.
#include "shop/PurchaseShop.h"

#include "home/EnergyController.h"
#include "rewards/UIParticalHelper.h"
#include "services/UserData.h"
#include "shop/RemoveAdManager.h"
#include "tests/home/support/HomeFixture.h"
#include "tests/shop/support/ShopDialogDriving.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Opens the shop dialog with ShowView, drives it by node paths and checks its header and catalogue
// against UserData, EnergyController and RemoveAdManager. The dialog is a single instance that
// takes a moment to come in, so a tap that must count waits until it has. ShowView's callback runs
// on the close, when the instance is already gone, and may open the next dialog. Each case closes
// its last dialog through CloseShopDialog.
const std::string kShop = "PurchaseShop/Frame/";

class PurchaseShopTest : public home_test::HomeFixture {
protected:
    std::string LifeIcon()
    {
        const auto* icon = driver->Find<engine::Image>(Ui(kShop + "ImgTop/ImgLife/ImgIcon"));
        return icon != nullptr && icon->GetSprite() ? icon->GetSprite()->name : "<none>";
    }
};

TEST_F(PurchaseShopTest, TheCloseRunsTheOpenersCallbackOnceAfterTheDialogIsGoneAndMayReopenIt)
{
    int calls = 0;
    bool gone = false;
    PurchaseShop::ShowView([&] {
        ++calls;
        gone = PurchaseShop::Instance() == nullptr;
        // The inner callback only counts and opens nothing, so the chain ends: one call after the
        // first close, two after the second.
        PurchaseShop::ShowView([&] { ++calls; });
    });
    PurchaseShop* first = PurchaseShop::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Shown(kShop + "ScrollView/Viewport/Content/2")) << "the catalogue is listed";
    EXPECT_EQ(Text(kShop + "ImgTop/ImgCoin/Txt"), std::to_string(UserData::m_nCoin()));
    // A tap on the close button while the dialog comes in does nothing.
    driver->Step(2);
    // The tap's result is left unchecked because it must have no effect; the same instance still
    // standing half a second later is the proof.
    driver->Tap(Ui(kShop + "ImgTop/BtnClose"));
    driver->StepSeconds(0.5f);
    EXPECT_EQ(PurchaseShop::Instance(), first);
    ASSERT_TRUE(driver->Tap(Ui(kShop + "ImgTop/BtnClose")));
    driver->StepSeconds(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gone) << "Instance is none inside the callback";
    ASSERT_NE(PurchaseShop::Instance(), nullptr) << "the callback opened the shop again";
    EXPECT_NE(PurchaseShop::Instance(), first);
    shop_test::CloseShopDialog(*driver);
    EXPECT_EQ(calls, 2);
    driver->StepSeconds(1.0f);
    EXPECT_EQ(calls, 2) << "once per close";
}

TEST_F(PurchaseShopTest, TheHeaderShowsLivesTheirRefillOrTheUnlimitedTime)
{
    PurchaseShop::ShowView(nullptr);
    driver->StepSeconds(0.5f);
    EnergyController& lives = EnergyController::Instance();
    lives.InitEnergy(true);
    EXPECT_EQ(Text(kShop + "ImgTop/ImgLife/TxtLife"), std::to_string(lives.m_nEnergy));
    EXPECT_EQ(Text(kShop + "ImgTop/ImgLife/TxtTime"), "Full");
    EXPECT_EQ(LifeIcon(), "life");
    lives.bAddEnergy(-1);
    // No step follows the broadcast, so the header must redraw within the call itself.
    lives.BroadcaseMsg();
    EXPECT_EQ(Text(kShop + "ImgTop/ImgLife/TxtLife"), std::to_string(lives.m_nEnergy));
    EXPECT_NE(Text(kShop + "ImgTop/ImgLife/TxtTime"), "Full");
    lives.AddEnergyVipTime(3600, true);
    EXPECT_EQ(Text(kShop + "ImgTop/ImgLife/TxtLife"), "");
    EXPECT_EQ(LifeIcon(), "life_infinite");
    EXPECT_FALSE(Shown(kShop + "ImgTop/ImgLife/ImgAdd"));
    shop_test::CloseShopDialog(*driver);
}

TEST_F(PurchaseShopTest, AdRemovalBoughtInTheDialogShowsTheGotMarkWithTheGoldEffect)
{
    PurchaseShop::ShowView(nullptr);
    driver->StepSeconds(0.5f);
    const std::string entry = kShop + "ScrollView/Viewport/Content/2001/";
    ASSERT_TRUE(driver->Tap(Ui(entry + "BtnBuy")));
    driver->Step(2);
    EXPECT_TRUE(RemoveAdManager::Instance().IsAdRemoved());
    EXPECT_TRUE(Shown(entry + "ImgGot"));
    EXPECT_FALSE(Shown(entry + "BtnBuy"));
    EXPECT_TRUE(Shown(entry + "2002/ImgGot")) << "the ad removal with coins is owned with it";
    // Read before the mark has grown and expected below to differ from 5, so the 5 seen half a
    // second later comes from this purchase and not from an earlier effect.
    const int effects = UIParticalHelper::LastSortOrder();
    driver->StepSeconds(0.5f);
    EXPECT_EQ(UIParticalHelper::LastSortOrder(), 5) << "the gold effect on the mark once it has grown";
    EXPECT_NE(effects, 5);
    shop_test::CloseShopDialog(*driver);
}

} // namespace
