// The coin reserve's dialogs: what the reserve dialog shows at each amount and level, buying the reserve
// (paid at the store's completion, then the claim view), and the unlock dialog.
#include "shop/GoldReserveTip.h"
#include "shop/GoldReserveUnlockTip.h"

#include "home/GoldReserveGetTip.h"
#include "home/I18n.h"
#include "home/WorkflowHelper.h"
#include "services/ModelManager.h"
#include "services/UserData.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shell/systems/WorkflowSystem.h"
#include "tests/home/support/HomeFixture.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/sdk/Sdks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/TextGraphic.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kTip = "GoldReserveTip/Frame/";

class GoldReserveTipTest : public home_test::HomeFixture {
protected:
    GoldReserveTipTest()
    {
        UserData::SetLevelPass(20);
        // The tests compare whole texts such as "Lv.1" and "Buy the reserve from 8000 coins", so
        // the language has to be fixed.
        I18n::SetLanguage(LanguageType::EN);
    }

    /// The reserve holding amount coins after claimed reserves.
    static void Reserve(std::int32_t amount, std::int32_t claimed)
    {
        // UserData is changed by adding, so the difference to the wanted value is added. It may be
        // negative: going from 6000 to 100 coins adds -5900.
        UserData::AddGetGoldReserveNum(claimed - UserData::m_nGetGoldReserveNum);
        UserData::AddAmassGoldNum(amount - UserData::m_nAmassGoldNum, false);
    }
    std::string Badge()
    {
        const auto* image = driver->Find<engine::Image>(Ui(kTip + "leveImg"));
        // A missing image or sprite gives a readable word, so the comparison fails with a message
        // instead of reading through a null pointer.
        return image != nullptr && image->GetSprite() ? image->GetSprite()->name : "<none>";
    }
    void CloseTip()
    {
        // Taps count only once the dialog has come in, so the wait precedes the tap. The second
        // wait covers its way out, after which the instance has to be gone.
        driver->StepSeconds(0.4f);
        ASSERT_TRUE(driver->Tap(Ui(kTip + "BtnClose")));
        driver->StepSeconds(0.4f);
        ASSERT_EQ(GoldReserveTip::Instance(), nullptr);
    }
};

TEST_F(GoldReserveTipTest, TheDialogShowsTheCurrentLevelItsAmountAndItsRedPointsOnce)
{
    struct Case {
        const char* name;
        std::int32_t amount;
        std::int32_t claimed;
        bool buyable;
        bool full;
        std::string badge;
        std::string level;
        std::string price;
        // A running count over the whole table, not one per case: 0 below the threshold, 1 on
        // reaching it, 2 on reaching the cap, and no further rise after that.
        std::int32_t redCount;
    };
    // Levels: 3000 / 6000 at 2.99, 5000 / 10000 at 4.99, 8000 / 16000 at 7.99 (the last repeats).
    const std::vector<Case> cases{
        {"below the threshold", 2999, 0, false, false, "goldLevel1", "Lv.1", "US$ 2.99", 0},
        {"at the threshold", 3000, 0, true, false, "goldLevel1", "Lv.1", "US$ 2.99", 1},
        {"at the cap", 6000, 0, true, true, "goldLevel1", "Lv.1", "US$ 2.99", 2},
        {"the second level", 100, 1, false, false, "goldLevel2", "Lv.2", "US$ 4.99", 2},
        {"past the last level", 16000, 4, true, true, "goldLevel3", "Lv.3", "US$ 7.99", 2},
    };
    // The cases share one profile and run in order. The amounts and claims are set anew each time,
    // but the red point count carries on from case to case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reserve(c.amount, c.claimed);
        GoldReserveTip::ShowView(false, 0);
        ASSERT_NE(GoldReserveTip::Instance(), nullptr);
        EXPECT_EQ(Text(kTip + "tipGoldNum"), std::to_string(c.amount));
        // The two icons exclude each other: the first stands for a reserve still too small to buy,
        // the second for one that can be bought.
        EXPECT_EQ(Shown(kTip + "rewardIcon1"), !c.buyable);
        EXPECT_EQ(Shown(kTip + "rewardIcon2"), c.buyable);
        EXPECT_EQ(Shown(kTip + "fullImg2"), c.full);
        EXPECT_EQ(GoldReserveTip::Instance()->controls.buyBtn->Interactable(), c.buyable);
        EXPECT_EQ(Text(kTip + "buyBtn/buyNum"), c.price);
        EXPECT_EQ(Text(kTip + "levelLabel"), c.level);
        EXPECT_EQ(Badge(), c.badge);
        EXPECT_EQ(UserData::m_nAmassGoldRedCount, c.redCount);
        // The third entry of the level's coin list is its cap. At 2999 of 6000 the bar is just
        // under half full; at the cap the ratio is 1, and the minimum keeps the expectation from
        // going above that.
        const float cap = static_cast<float>(UserData::GetCurGoldReserveData()->CoinList[2]);
        EXPECT_FLOAT_EQ(GoldReserveTip::Instance()->controls.proGoldFg->FillAmount(),
                        std::min(1.0f, static_cast<float>(c.amount) / cap));
        CloseTip();
    }
    // A level number of 5 takes the third band: badge and outline colour.
    EXPECT_EQ(GoldReserveTip::Band(5), 2);
    // Four claimed reserves make the level number 5, beyond the three configured levels, so badge,
    // colour and the 8000 coin threshold all come from the last one.
    Reserve(0, 4);
    GoldReserveTip::ShowView(false, -1);
    const auto* outline = driver->Find<engine::Outline>(Ui(kTip + "levelLabel"));
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->EffectColor(), GoldReserveTip::levelTxtColors[2]);
    EXPECT_EQ(Badge(), "goldLevel3");
    EXPECT_EQ(Text(kTip + "tipText"), "Buy the reserve from 8000 coins");
    CloseTip();
}

TEST_F(GoldReserveTipTest, BuyingPaysTheReserveAtTheCompletionThenTheClaimViewShowsItOnce)
{
    // Between the threshold of 3000 and the cap of 6000, so the payout can be told apart from
    // both: it has to be the amount held.
    Reserve(4200, 0);
    const int coins = UserData::m_nCoin();
    // The home sequence opens the reserve once it reached its threshold.
    WorkflowHelper::s_RunOverride = nullptr;
    int nexts = 0;
    // The handler writes to the counter by reference. The counter is declared first and so
    // outlives the subscription, which ends with the test.
    engine::ScopedSubscription next = AppArchitecture::Interface().RegisterEvent<EvtWorkflowHomeSeqNext>(
        [&nexts](const EvtWorkflowHomeSeqNext&) { ++nexts; });
    WorkInfo due;
    due.Type = WorkType::GoldReserveFull;
    due.Scene = SceneType::Home;
    // Opens the dialog through the home sequence, so that closing it has a sequence to move on;
    // the counter watches for that.
    EXPECT_TRUE(WorkflowHelper::Run(due));
    ASSERT_NE(GoldReserveTip::Instance(), nullptr);
    driver->StepSeconds(0.4f);
    auto& store = engine::sdk::Sdks::Current().GetStore();
    // With no scripted result the store stays silent after the tap. The order remains open until
    // the test raises the completion itself, which makes the moment before the payment visible.
    store.Script().result = engine::sdk::StoreResult::None;
    ASSERT_TRUE(driver->Tap(Ui(kTip + "buyBtn")));
    EXPECT_EQ(UserData::m_nCoin(), coins) << "nothing before the store answers";
    store.Events().Completed.Invoke("gold_reserve_1", "R-1");
    EXPECT_EQ(UserData::m_nCoin(), coins + 4200);
    // The reserve is emptied and counted as claimed in the same step that pays the coins, so the
    // same coins cannot be bought twice.
    EXPECT_EQ(UserData::m_nAmassGoldNum, 0);
    EXPECT_EQ(UserData::m_nGetGoldReserveNum, 1);
    // The default of -1 keeps a key that was never written from passing for a saved 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bramblo_AmassGoldNum", -1), 0) << "saved at once";
    driver->StepSeconds(0.5f);
    EXPECT_EQ(GoldReserveTip::Instance(), nullptr);
    EXPECT_EQ(nexts, 1);
    ASSERT_NE(GoldReserveGetTip::Instance(), nullptr);
    // The reserve already stands at 0 here, so the view has to show the amount that was bought and
    // not the current one.
    EXPECT_EQ(GoldReserveGetTip::Instance()->AmassCoinNum(), 4200);
    EXPECT_EQ(UserData::m_nCoin(), coins + 4200) << "the claim view pays nothing more";
    EXPECT_EQ(UserData::m_nGetGoldReserveNum, 1);
    // Time for the claim view to run on; a second signal from it would push the sequence one step
    // too far.
    driver->StepSeconds(2.0f);
    EXPECT_EQ(nexts, 1) << "the sequence moves on once";
}

TEST_F(GoldReserveTipTest, AGameKilledWhileTheDialogClosesKeepsThePaidCoins)
{
    // Starts on a data folder that outlasts a single start. The second Start below uses the same
    // path and so finds what this one saved.
    Start(services_test::StartAt{ANT_RESOURCES_DIR, keptData.Path()});
    RegisterGameComponents();
    BootProfile();
    // Called for its effect only: the UI has to be there before the dialog is shown.
    UIManager::Instance();
    UserData::SetLevelPass(20);
    Reserve(3500, 0);
    const int coins = UserData::m_nCoin();
    GoldReserveTip::ShowView(false, -1);
    driver->StepSeconds(0.4f);
    ASSERT_TRUE(driver->Tap(Ui(kTip + "buyBtn")));
    driver->Step(2); // the stand-in's completion; the dialog begins to close
    // The dialog has to exist still, or the restart below would not fall into its closing.
    ASSERT_NE(GoldReserveTip::Instance(), nullptr);

    // Nothing is closed or saved by hand before this, so the coins found afterwards were written
    // at the completion and not by the end of the closing animation.
    Start(services_test::StartAt{ANT_RESOURCES_DIR, keptData.Path()});
    BootProfile();
    EXPECT_EQ(UserData::m_nCoin(), coins + 3500);
    EXPECT_EQ(UserData::m_nAmassGoldNum, 0);
    EXPECT_EQ(UserData::m_nGetGoldReserveNum, 1);
}

TEST_F(GoldReserveTipTest, TheUnlockDialogMarksTheThresholdAndItsCloseUnlocksTheReserve)
{
    Reserve(1200, 0);
    // Before the profile's next load marks it unlocked.
    UserData::mGoldReserveIsUnlock = false;
    // The flag in memory and the saved key are both cleared, because the checks below read the key
    // and have to see it change.
    engine::PlayerPrefs::SetInt("Bramblo_GoldReserveIsUnlock", 0);
    GoldReserveUnlockTip::ShowView(false);
    GoldReserveUnlockTip* tip = GoldReserveUnlockTip::Instance();
    ASSERT_NE(tip, nullptr);
    // The marker lies on a bar 460 wide with its origin in the middle. The threshold is half the
    // cap, so 0.5 * 460 - 230 = 0, the centre.
    EXPECT_FLOAT_EQ(tip->controls.m_MidCoinTrans->LocalPosition().x, 3000.0f / 6000.0f * 460.0f - 230.0f);
    EXPECT_EQ(Text("GoldReserveUnlockTip/Frame/levelLabel"), "Lv.1");
    EXPECT_EQ(Text("GoldReserveUnlockTip/Frame/tipGoldNum"), "1200");
    EXPECT_EQ(Text("GoldReserveUnlockTip/Frame/buyBtn/buyNum"), "OK") << "the template's text";
    driver->Step(2);
    // The tap's result is left unread on purpose; what counts is that the dialog is still there
    // after 0.4 s, time enough to have closed. The same wait also lets it finish coming in for the
    // next tap.
    driver->Tap(Ui("GoldReserveUnlockTip/Frame/BtnClose"));
    driver->StepSeconds(0.4f);
    EXPECT_NE(GoldReserveUnlockTip::Instance(), nullptr) << "a tap while it comes in does nothing";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bramblo_GoldReserveIsUnlock", 0), 0);
    ASSERT_TRUE(driver->Tap(Ui("GoldReserveUnlockTip/Frame/BtnClose")));
    driver->StepSeconds(0.4f);
    EXPECT_EQ(GoldReserveUnlockTip::Instance(), nullptr);
    // The close, not the opening, writes the key: it was still 0 while the dialog stood open.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bramblo_GoldReserveIsUnlock", 0), 1);
}

} // namespace
