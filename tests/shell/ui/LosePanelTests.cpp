/*
 * Plays a level on the fixture's fake gameplay node until it is lost, then works the lose panel
 * through its own buttons: a coin revive, an advert revive or a decline. A loss comes either from
 * a scripted deadlock or from calling ShowLevelRevive, and the driver is stepped before the panel
 * is looked up because it opens during a frame. Results are read from price labels, the coin
 * balance, the calls the node recorded and the revive state that ReviveManager keeps as a string
 * in EncryptSet. Tests that need a discount save the config and move the ladder before StartLevel,
 * so the panel already opens in that state. The rounding of a discounted price is also checked on
 * its own, without a level.
 */
#include "support/LevelRunFixture.h"
#include "tests/shop/support/ShopDialogDriving.h"

#include "engine/sdk/Sdks.h"
#include "services/EncryptSet.h"
#include "services/RemoteConfig.h"
#include "services/UserData.h"
#include "shell/level/ReviveManager.h"
#include "shell/ui/GameFailPanel.h"
#include "shell/ui/GameLosePanel.h"

namespace {

using levelrun_test::LevelRunTest;

// The label with the amount a tap on the button charges. With a discount it holds the reduced
// price, and kFullPrice is shown beside it with the undiscounted one.
constexpr const char* kPrice = "GameLosePanel/Frame/layout/BotButtons/BtnContinue2/PriceRoot/TxtGold";
// A revive config whose first Slot list holds a single factor, 0.5. The text "0.5" occurs twice,
// in Slot first and in reviveConfigIAP later, and a test below depends on that order when it swaps
// the factor.
constexpr const char* kHalfTable =
    R"({"Slot": {"reviveConfig": {"discountInfo1": "0.5", "discountInfo2": "", "discountInfo3": "", "diamondBalance": 99999,
        "maxReviveNum": 3, "unlockStage": 0}, "reviveConfigIAP": {"discountInfo1": "0.5", "maxReviveNum": 3}}})";
constexpr const char* kFullPrice = "GameLosePanel/Frame/layout/BotButtons/BtnContinue2/PriceRoot/TxtDiscount";

class LosePanel : public LevelRunTest {
protected:
    // A panel on its way out can still be found by path, so one that is being destroyed counts as
    // absent. Without that check, the tests expecting nullptr after a close would depend on the
    // frame in which the object really disappears.
    GameLosePanel* Panel() const
    {
        engine::GameObject* object = driver->Find(UnderRoot("GameLosePanel"));
        return object != nullptr && !object->IsDestroying() ? object->GetComponent<GameLosePanel>() : nullptr;
    }
    // Sets an absolute balance through the add call by adding the difference. Going down passes a
    // negative amount: from 5000 to 999 it adds -4001.
    void SetCoins(int coins) { UserData::bAddCoin(coins - UserData::m_nCoin()); }
};

// Follows two revive offers in one level. The first costs 1000 and is paid, the second costs 1900
// and is declined, which leads to the fail panel.
TEST_F(LosePanel, ADeadlockOffersACoinReviveThatRisesWithEachReviveAndADeclineFailsTheLevel)
{
    // The script makes the node report a deadlock at its second frame, which the two steps below
    // reach.
    FakeGameplayNode& node = StartLevel("deadlock@2");
    driver->Step(2);
    ASSERT_NE(Panel(), nullptr) << "a deadlock opens GameUI/GameLosePanel";
    EXPECT_EQ(Label("GameLosePanel/Frame/layout/TextTitle"), "Out Of Space");
    EXPECT_EQ(Label(kPrice), "1000");
    EXPECT_FALSE(Exists("GameLosePanel/Frame/layout/BotButtons/BtnContinue")) << "no advert: the single layout";
    // Exactly the price, so the payment must succeed at the boundary and leave 0.
    SetCoins(1000);
    // Read before the tap, because the paid revive adds 5 to this counter and the check further
    // down compares against the old value.
    const int moves = GameRuntimeManager::Instance().GameStep();
    Settle();
    ASSERT_TRUE(Tap("GameLosePanel/Frame/layout/BotButtons/BtnContinue2"));
    EXPECT_EQ(UserData::m_nCoin(), 0);
    Settle();
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(GameRuntimeManager::Instance().GameStep(), moves + 5);
    EXPECT_EQ(node.Calls().back(), "GameRevive");

    // Opens the next offer directly rather than waiting for another scripted loss. The revive
    // already paid for in this level is what lifts the price from 1000 to 1900.
    GameRuntimeManager::Instance().ShowLevelRevive(FailType::StepOut);
    driver->Step(1);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Label(kPrice), "1900") << "the second revive of the level";
    Settle();
    ASSERT_TRUE(Tap("GameLosePanel/Frame/layout/BtnClose"));
    Settle();
    EXPECT_EQ(Panel(), nullptr) << "no later page has items: one tap declines";
    EXPECT_TRUE(Exists("GameFailPanel"));
    EXPECT_EQ(Label("GameFailPanel/Frame/TextTitle"), "Level 1");
}

TEST_F(LosePanel, TooFewCoinsOpenTheShopAndItsCloseRecomputesThePanel)
{
    StartLevel("deadlock@2");
    driver->Step(2);
    // One coin short of the first price of 1000, so the tap has to take the shop branch instead of
    // charging.
    SetCoins(999);
    Settle();
    ASSERT_TRUE(Tap("GameLosePanel/Frame/layout/BotButtons/BtnContinue2"));
    EXPECT_EQ(UserData::m_nCoin(), 999) << "nothing charged";
    ASSERT_NE(PurchaseShop::Instance(), nullptr);
    ASSERT_NE(Panel(), nullptr) << "the panel stays under the shop";
    // The balance changes while the shop covers the panel. After the shop closes, the same button
    // must see the new amount: 5000 - 1000 leaves 4000, with no second visit to the shop.
    SetCoins(5000);
    shop_test::CloseShopDialog(*driver);
    ASSERT_TRUE(Tap("GameLosePanel/Frame/layout/BotButtons/BtnContinue2"));
    EXPECT_EQ(UserData::m_nCoin(), 4000);
}

TEST_F(LosePanel, ADiscountChargesTheRoundedUpPriceBesideTheFullOne)
{
    // Saved before ReviveManager is used and before the level starts, so the ladder step and the
    // panel below both work from this table.
    RemoteConfig::SaveConfig("ReviveConfig", kHalfTable);
    // The day's advert offer is used, so list 1's 0.5 is in force.
    ReviveManager::Instance().AdRevive(ReviveType::Slot);
    StartLevel();
    // Stands for one revive already bought in this level, which selects the second price, 1900.
    // Half of it is 950, the amount in the main label.
    GameRuntimeManager::Instance().SetReviveCoinCount(1);
    GameRuntimeManager::Instance().ShowLevelRevive(FailType::StepOut);
    driver->Step(1);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Label(kPrice), "950") << "1900 x 0.5";
    EXPECT_EQ(Label(kFullPrice), "1900");
    EXPECT_TRUE(Exists(kFullPrice));
}

// A float factor is slightly off its written decimal, so rounding up the raw product can add a
// coin. 0.6f x 2900 gives about 1740.00007, which a plain ceiling would turn into 1741, while the
// expected charge is 1740. A real fraction still goes up: 0.3333 x 2900 is 966.57 and charges 967.
TEST(RevivePrice, TheFactorAsWrittenTimesThePriceRoundedUp)
{
    struct Row {
        float factor;
        int price;
        int charged;
    };
    const Row rows[] = {
        {0.6f, 2900, 1740}, // 0.6 in single precision is 0.60000002: 1740.00007 before the rounding
        {0.6f, 1000, 600},   {0.6f, 3900, 2340}, {0.8f, 2900, 2320},  {0.5f, 1900, 950},    {0.25f, 1000, 250},
        {0.75f, 3900, 2925}, {0.33f, 1000, 330}, {0.333f, 1000, 333}, {0.3333f, 2900, 967}, {1.0f, 1900, 1900},
    };
    // The message prints the factor and the price, since the loop would otherwise not tell which
    // row failed.
    for (const Row& row : rows) {
        EXPECT_EQ(ReviveManager::DiscountedPrice(row.factor, row.price), row.charged)
            << row.factor << " x " << row.price;
    }
}

// Takes the 0.6 x 2900 case of the price table through the real panel, so the label is held to the
// same rounding as DiscountedPrice.
TEST_F(LosePanel, TheThirdReviveAtSixTenthsChargesTheProductRoundedUp)
{
    // find returns the first match, so only the Slot factor becomes 0.6 and the IAP list keeps its
    // 0.5. The replacement has the same three characters, which leaves the rest of the JSON as it
    // was.
    RemoteConfig::SaveConfig("ReviveConfig",
                             std::string(kHalfTable).replace(std::string(kHalfTable).find("0.5"), 3, "0.6"));
    ReviveManager::Instance().AdRevive(ReviveType::Slot);
    StartLevel();
    // Two revives already bought select the third price: 1000, then 1900, then 2900.
    GameRuntimeManager::Instance().SetReviveCoinCount(2);
    GameRuntimeManager::Instance().ShowLevelRevive(FailType::StepOut);
    driver->Step(1);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Label(kPrice), "1740") << "2900 x 0.6";
    EXPECT_EQ(Label(kFullPrice), "2900");
}

TEST_F(LosePanel, TheAdvertReviveMovesTheLadderOnlyWhenTheAdvertWasWatched)
{
    // With adverts ready the panel offers the advert button, Button1. The first test, which has
    // none, gets the layout without a second button.
    FillAdverts();
    StartLevel();
    // The advert is shown but never reports back.
    engine::sdk::Sdks::Current().GetAdMediation().Settings().rewarded.autoEvents = false;
    GameRuntimeManager::Instance().ShowLevelRevive(FailType::StepOut);
    driver->Step(1);
    ASSERT_NE(Panel(), nullptr);
    Settle();
    // A snapshot of the saved revive state, taken once the panel has opened. It must not be empty,
    // or the later comparison would hold even if nothing had ever been stored.
    const std::string before = EncryptSet::GetString(ReviveManager::CacheKey);
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(Exists("GameLosePanel/Frame/layout/BotButtons/Button1")) << "an advert revive is offered";
    ASSERT_TRUE(Tap("GameLosePanel/Frame/layout/BotButtons/Button1"));
    Settle();
    EXPECT_EQ(EncryptSet::GetString(ReviveManager::CacheKey), before) << "no result: the ladder stays";
    EXPECT_NE(Panel(), nullptr) << "the panel stays with its buttons";
}

// The counterpart of the test above: the advert's events are left on, so its reward arrives. Now
// the saved state has to change, the panel has to close and the node has to be told to revive.
TEST_F(LosePanel, AWatchedAdvertReviveMovesTheLadderAndTheLevelGoesOn)
{
    FillAdverts();
    FakeGameplayNode& node = StartLevel();
    GameRuntimeManager::Instance().ShowLevelRevive(FailType::StepOut);
    driver->Step(1);
    Settle();
    // Taken after the panel has opened and before the tap, so a difference later on comes from the
    // advert revive and not from opening the panel.
    const std::string before = EncryptSet::GetString(ReviveManager::CacheKey);
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(Tap("GameLosePanel/Frame/layout/BotButtons/Button1"));
    Settle();
    EXPECT_NE(EncryptSet::GetString(ReviveManager::CacheKey), before);
    EXPECT_EQ(Panel(), nullptr);
    ASSERT_FALSE(node.Calls().empty());
    EXPECT_EQ(node.Calls().back(), "GameRevive");
}

TEST_F(LosePanel, ADeclineIsRecordedOnceWhenThePanelHasClosed)
{
    RemoteConfig::SaveConfig("ReviveConfig", kHalfTable);
    ReviveManager::Instance().AdRevive(ReviveType::Slot);
    ReviveManager::Instance().MoneyRevive(ReviveType::Slot); // at the end of list 1: declines now count
    StartLevel();
    GameRuntimeManager::Instance().ShowLevelRevive(FailType::StepOut);
    driver->Step(1);
    // No revive has been bought in this fresh level, so the first price applies, and the ladder
    // has moved past the 0.5 factor: 1000 rather than 500.
    EXPECT_EQ(Label(kPrice), "1000");
    EXPECT_FALSE(Exists(kFullPrice)) << "a factor of exactly 1 shows no full price";
    Settle();
    ASSERT_TRUE(Tap("GameLosePanel/Frame/layout/BtnClose"));
    // Checked straight after the tap, while the panel is still closing. The decline may be written
    // only when the close has finished, which the Settle below allows for.
    EXPECT_EQ(EncryptSet::GetString(ReviveManager::CacheKey).find("\"CloseExCount\":1"), std::string::npos)
        << "not before the close";
    Settle();
    const std::string cache = EncryptSet::GetString(ReviveManager::CacheKey);
    // Matches the fields as one run of text, so their order in the saved JSON matters as well as
    // their values. CloseCount staying at 0 beside CloseExCount at 1 shows that the decline went
    // to one counter and not to both.
    EXPECT_NE(cache.find("\"Slot\":{\"DiscType\":1,\"DiscIdx\":1,\"CloseCount\":0,\"DiscExType\":0,\"DiscExIdx\":0,"
                         "\"CloseExCount\":1"),
              std::string::npos)
        << cache;
    EXPECT_TRUE(Exists("GameFailPanel"));
}

// The close button first leads through the pages that show what would be lost, and only after the
// last of them does it decline. With an item on page 2 alone, the first tap goes from page 0 to
// page 2 and the second one closes.
TEST_F(LosePanel, TheDeclineWalksOnlyThePagesWithItems)
{
    StartLevel();
    GameRuntimeManager::Instance().ShowLevelRevive(FailType::StepOut);
    driver->Step(1);
    GameLosePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // Something lost that the last page shows (an event's status made there).
    engine::GameObject::Create("Status",
                               driver->Find(UnderRoot("GameLosePanel/Frame/layout/Content/Pages/Page2/Items")));
    // The item was added after the panel had opened, so the panel has to look at its pages again
    // before the tap.
    panel->RefreshPanel();
    Settle();
    ASSERT_TRUE(Tap("GameLosePanel/Frame/layout/BtnClose"));
    EXPECT_EQ(panel->TipIdx(), 2) << "page 1 has nothing and is skipped";
    EXPECT_TRUE(Exists("GameLosePanel/Frame/layout/Content/Pages/Page2"));
    EXPECT_FALSE(Exists("GameLosePanel/Frame/layout/Content/Pages/Page0"));
    ASSERT_TRUE(Tap("GameLosePanel/Frame/layout/BtnClose"));
    Settle();
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_TRUE(Exists("GameFailPanel"));
}

} // namespace
