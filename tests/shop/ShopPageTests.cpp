// The home shop page as a player meets it: the shop tab, the catalogue's entries, a bundle bought
// through the store, its reward list and coins flying to the page's counter, and what a restart keeps.
#include "tests/shop/support/ShopFixture.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/Sdks.h"
#include "rewards/CommomRewardPopTip.h"
#include "rewards/CommonHomeGetRewardTip.h"
#include "services/UserData.h"
#include "shop/MainUI_Shop.h"
#include "shop/PurchaseManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using shop_test::kShopPage;

class ShopPageTest : public shop_test::ShopGameTest {
protected:
    std::string Label(const std::string& path) { return driver->ReadLabel(path).value_or("<none>"); }
    static std::string Entry(int id) { return kShopPage + "/ScrollView/Viewport/Content/" + std::to_string(id); }
};

TEST_F(ShopPageTest, TheShopTabSellsTheCoinsAndLivesBundleOnceAndARestartKeepsIt)
{
    BootToHome();
    ASSERT_TRUE(driver->Tap(std::string(shop_test::kRoot) + "MainUIPanel/PageView/PageBottom/DotRoot/Dot0"));
    driver->StepSeconds(1.0f);
    ASSERT_EQ(MainUIPanel::Existing()->m_nShowingPage, MainUIPanel::kShopPage);

    // 500 coins and an hour of unlimited lives: the two-item board, the lives under "99993_2".
    const std::string bundle = Entry(2);
    ASSERT_TRUE(driver->IsActive(bundle));
    EXPECT_TRUE(driver->IsActive(bundle + "/Board1"));
    EXPECT_FALSE(driver->IsActive(bundle + "/Board2"));
    EXPECT_EQ(Label(bundle + "/Rewards/99991/Txt"), "500");
    EXPECT_EQ(Label(bundle + "/Rewards/99993_2/Txt"), "1H");
    EXPECT_FALSE(driver->IsActive(bundle + "/Rewards/99993"));
    EXPECT_EQ(Label(bundle + "/BtnBuy/Txt"), "US$ 2.99");
    EXPECT_FALSE(driver->IsActive(bundle + "/ImgTime")) << "a plain bundle is not timed";

    const int coins = UserData::m_nCoin();
    const int pendingLives = UserData::m_nCacheEnergyNum;
    std::string order;
    bool listOpenAtGrant = true;
    int coinsAtGrant = 0;
    int livesAtGrant = 0;
    engine::ScopedSubscription granted =
        PurchaseManager::Instance().Granted().Subscribe([&](const ShopModel&, const std::string& id) {
            order = id;
            coinsAtGrant = UserData::m_nCoin();
            livesAtGrant = UserData::m_nCacheEnergyNum;
            listOpenAtGrant = CommomRewardPopTip::Existing() != nullptr;
        });
    ASSERT_TRUE(driver->Tap(bundle + "/BtnBuy"));
    ASSERT_TRUE(driver->StepUntil([&] { return !order.empty(); }, 10));
    EXPECT_EQ(coinsAtGrant, coins + 500);
    EXPECT_EQ(livesAtGrant, pendingLives + 3600);
    EXPECT_FALSE(listOpenAtGrant) << "the goods are in the profile before the list opens";
    EXPECT_TRUE(UserData::IsPurchaseUser());
    EXPECT_EQ(engine::sdk::Sdks::Current().Recorder().CallsTo("store", "Purchase").size(), 1u);

    ASSERT_TRUE(driver->StepUntil([] { return CommomRewardPopTip::Existing() != nullptr; }, 30));
    EXPECT_EQ(CommomRewardPopTip::LastRewards().size(), 2u);
    driver->StepSeconds(1.0f);
    CommomRewardPopTip::Existing()->OnCloseBtnClick();
    driver->Step(2);
    // The coins fly to the page's own counter while the shop page shows.
    CommonHomeGetRewardTip* overlay = CommonHomeGetRewardTip::Existing();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->m_TargetCoinTrans.Get(), MainUIPanel::Existing()->m_ShopPage->m_CoinTrans.Get());
    driver->StepSeconds(4.0f);
    EXPECT_EQ(Label(kShopPage + "/ImgTop/ImgCoin/Txt"), std::to_string(coins + 500));
    EXPECT_TRUE(driver->IsActive(bundle)) << "a pack without a limit stays";

    RestartToHome();
    EXPECT_EQ(UserData::m_nCoin(), coins + 500);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Bramblo_StoreOrderIds", ""), order);
    // The store delivering the same completion again grants nothing.
    engine::sdk::Sdks::Current().GetStore().Events().Completed.Invoke("coins_and_lives", order);
    EXPECT_EQ(UserData::m_nCoin(), coins + 500);
}

} // namespace
