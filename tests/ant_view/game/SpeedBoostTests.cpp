// The double-speed boost as the player meets it: the HUD button's time, the stock charged when a boost
// ends (switched off, run out, a replay in the middle of the level), and the buy dialog's coin, advert
// and close paths.

#include "ant_view/game/AntBoostBalance.h"
#include "ant_view/game/AntBoostButton.h"
#include "ant_view/game/GameBuySpeedTimeDialog.h"
#include "engine/core/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "services/EncryptSet.h"
#include "shell/level/LevelDataManager.h"
#include "shop/PurchaseShop.h"
#include "tests/ant_view/game/PropSceneFixture.h"
#include "tests/shop/support/ShopDialogDriving.h"

namespace ant_view_test {
namespace {

// Plays the boost through HUD taps and simulated seconds, then checks the same balance in several
// places: the button's label, the model's boost flag and the saved preference. A running boost
// leaves the saved balance alone until it ends, when the used time is charged in whole seconds.
// With an empty balance the button opens the dialog, which adds time for coins or adverts. Tests
// that need a given balance write it before LoadScene, so the first read finds it in place of the
// opening gift.
class SpeedBoostTest : public PropSceneTest {
protected:
    // The shop is reached through a static instance that outlives a test, so one left open here
    // would still be found by the next.
    ~SpeedBoostTest() override { PurchaseShop::Reset(); }

    bool TapBoost() { return driver->Tap(Hud("btn_speed2x")); }
    std::optional<std::string> BoostText() const { return driver->ReadLabel(Hud("btn_speed2x/speedTime/timeText")); }
    // Reads the preference directly, past AntBoostBalance, to prove the value was really saved.
    // The default of -1 keeps a key that was never written apart from a balance of 0.
    static int Stored() { return engine::PlayerPrefs::GetInt("Bramblo_AntBoostBalanceSec", -1); }
    static std::string Dialog(const std::string& path) { return UnderRoot("GameBuySpeedTime/Frame/" + path); }
    bool AdvertButtonOn() const
    {
        // False covers two cases: the dialog has no such button at the moment, or the button is
        // there but can't be pressed.
        const engine::Button* button = driver->Find<engine::Button>(Dialog("Button1"));
        return button != nullptr && button->Interactable();
    }
    // A level long enough that neither the win nor the model's own late boost comes during a test.
    static AntLevelConfig LongLevel() { return Level(10, 10, 2, 5, 10); }
};

TEST_F(SpeedBoostTest, AFreshStoreShowsTenMinutesAndABoostOfTwelvePointThreeSecondsChargesThirteen)
{
    LoadScene();
    Play(LongLevel());
    EXPECT_EQ(Stored(), 600) << "the gift is saved on the first read";
    EXPECT_EQ(BoostText(), "10:00");
    ASSERT_TRUE(TapBoost());
    EXPECT_TRUE(Model().IsPlayerBoostActive());
    EXPECT_TRUE(node->BoostButton()->IsOn());
    driver->StepSeconds(12.3f);
    // The label rounds the remaining time up: 600 - 12.3 = 587.7 shows as 588 seconds, which is
    // 9:48.
    EXPECT_EQ(BoostText(), "9:48");
    ASSERT_TRUE(TapBoost());
    EXPECT_FALSE(Model().IsPlayerBoostActive());
    EXPECT_FALSE(node->BoostButton()->IsOn());
    // The charge rounds the used time up, 12.3 to 13, so 600 - 13 = 587 is left and the label
    // drops to 9:47 on switching off.
    EXPECT_EQ(AntBoostBalance::Balance(), 587);
    EXPECT_EQ(Stored(), 587);
    EXPECT_EQ(BoostText(), "9:47");
}

TEST_F(SpeedBoostTest, ABoostThatRunsOutLeavesNothingAndTheNextPressOpensTheDialog)
{
    EncryptSet::SetInt(AntBoostBalance::KeyBalance, 3);
    LoadScene();
    Play(LongLevel());
    ASSERT_TRUE(TapBoost());
    // Half a second more than the stock holds. The balance must stop at 0 and not go negative,
    // though 3.5 would round up to a charge of 4.
    driver->StepSeconds(3.5f);
    EXPECT_FALSE(Model().IsPlayerBoostActive());
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(BoostText(), "0:00");
    // Running out doesn't open the dialog by itself; it takes a press on the button with nothing
    // left.
    EXPECT_EQ(GameBuySpeedTimeDialog::Instance(), nullptr);
    ASSERT_TRUE(TapBoost());
    ASSERT_NE(GameBuySpeedTimeDialog::Instance(), nullptr);
    EXPECT_TRUE(GameBuySpeedTimeDialog::Instance()->MissingChildren().empty());
    driver->StepSeconds(0.5f);
    EXPECT_EQ(driver->ReadLabel(Dialog("BtnContinue/PriceRoot/TxtGold")), "1000");
    EXPECT_FALSE(driver->IsActive(Dialog("BtnContinue/TxtDiscount")));
    ASSERT_TRUE(driver->Tap(Dialog("Close")));
    driver->StepSeconds(0.5f);
    EXPECT_EQ(GameBuySpeedTimeDialog::Instance(), nullptr);
    EXPECT_EQ(Stored(), 0);
}

TEST_F(SpeedBoostTest, TwoAdvertsADayThenTheAdvertButtonWaitsForTheNextDate)
{
    EncryptSet::SetInt(AntBoostBalance::KeyBalance, 0);
    LevelDataManager::Instance().DebugRun(nullptr);
    LoadScene();
    Play(LongLevel());
    for (int advert = 1; advert <= 2; ++advert) {
        // Opened directly and not through the boost button, because after the first advert the
        // balance is 480 and a press would start a boost instead.
        GameBuySpeedTimeDialog::ShowView(nullptr);
        driver->StepSeconds(0.5f);
        ASSERT_TRUE(AdvertButtonOn()) << "advert " << advert;
        ASSERT_TRUE(driver->Tap(Dialog("Button1")));
        driver->StepSeconds(0.5f);
        EXPECT_EQ(GameBuySpeedTimeDialog::Instance(), nullptr) << "advert " << advert;
        EXPECT_EQ(Stored(), 480 * advert);
        EXPECT_EQ(AntBoostBalance::AdWatchedToday(), advert);
    }
    GameBuySpeedTimeDialog::ShowView(nullptr);
    driver->StepSeconds(0.5f);
    EXPECT_FALSE(AdvertButtonOn());
    // The tap still lands on the disabled button, so the unchanged 960 shows that the press was
    // ignored, not that it missed.
    ASSERT_TRUE(driver->Tap(Dialog("Button1")));
    EXPECT_EQ(Stored(), 960) << "a disabled advert button grants nothing";
    ASSERT_TRUE(driver->Tap(Dialog("Close")));
    driver->StepSeconds(0.5f);
    // A full 24 hours reaches the next date whatever the time of day the test starts at.
    engine::Clock::AdvanceSeconds(24 * 3600);
    GameBuySpeedTimeDialog::ShowView(nullptr);
    driver->StepSeconds(0.5f);
    EXPECT_TRUE(AdvertButtonOn());
    EXPECT_EQ(AntBoostBalance::AdWatchedToday(), 0);
}

TEST_F(SpeedBoostTest, TooFewCoinsOpenTheShopAndItsCloseSetsTheDialogUpAgain)
{
    EncryptSet::SetInt(AntBoostBalance::KeyBalance, 0);
    LoadScene();
    Play(LongLevel());
    // Brings the purse to exactly 999 whatever it held before, one coin short of the price of
    // 1000.
    UserData::bAddCoin(999 - UserData::m_nCoin());
    ASSERT_TRUE(TapBoost());
    driver->StepSeconds(0.5f);
    ASSERT_EQ(PurchaseShop::Instance(), nullptr);
    ASSERT_TRUE(driver->Tap(Dialog("BtnContinue")));
    EXPECT_NE(PurchaseShop::Instance(), nullptr) << "the shop opened";
    EXPECT_EQ(UserData::m_nCoin(), 999);
    EXPECT_EQ(Stored(), 0);
    // Coins bought in the shop; the day's adverts used meanwhile show once the dialog is set up again.
    UserData::bAddCoin(2000);
    // Both adverts of the day are recorded behind the open dialog's back. Its button can go off
    // only if closing the shop makes the dialog read the count again.
    AntBoostBalance::RecordAdWatched();
    AntBoostBalance::RecordAdWatched();
    shop_test::CloseShopDialog(*driver);
    EXPECT_FALSE(AdvertButtonOn());
    ASSERT_TRUE(driver->Tap(Dialog("BtnContinue")));
    // 999 + 2000 = 2999 coins, less the price of 1000, leaves 1999, and the purchase adds 480
    // seconds.
    EXPECT_EQ(UserData::m_nCoin(), 1999);
    EXPECT_EQ(Stored(), 480);
    driver->StepSeconds(0.5f);
    EXPECT_EQ(GameBuySpeedTimeDialog::Instance(), nullptr);
}

TEST_F(SpeedBoostTest, LoadingTheNextLevelClosesTheDialog)
{
    EncryptSet::SetInt(AntBoostBalance::KeyBalance, 0);
    LoadScene();
    Play(LongLevel());
    ASSERT_TRUE(TapBoost());
    ASSERT_NE(GameBuySpeedTimeDialog::Instance(), nullptr);
    driver->Step(3);
    node->LoadAndStart(LongLevel());
    driver->StepSeconds(0.5f);
    EXPECT_EQ(GameBuySpeedTimeDialog::Instance(), nullptr);
    // The object must be gone from the scene as well, not just the static instance cleared.
    EXPECT_EQ(driver->Find(UnderRoot("GameBuySpeedTime")), nullptr);
}

TEST_F(SpeedBoostTest, AReplayChargesTheSecondsUsedAndARefusedRecordChargesNothing)
{
    LoadScene();
    Play(LongLevel());
    ASSERT_TRUE(TapBoost());
    driver->StepSeconds(4.5f);
    AntLevelConfig broken = LongLevel();
    // A record without a palette is refused, which must happen before the current run is touched:
    // the boost goes on and the saved balance stays at 600.
    broken.palette.reset();
    node->LoadAndStart(broken);
    EXPECT_TRUE(Model().IsPlayerBoostActive()) << "a refused record leaves the boost running";
    EXPECT_EQ(Stored(), 600);
    node->ReStartGame();
    EXPECT_FALSE(Model().IsPlayerBoostActive());
    EXPECT_FALSE(node->BoostButton()->IsOn());
    // The restart ends the boost and charges 4.5 seconds as 5, so 600 - 5 = 595. The refused load
    // in between added no charge of its own.
    EXPECT_EQ(Stored(), 595);
}

} // namespace
} // namespace ant_view_test
