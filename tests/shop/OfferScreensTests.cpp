// The limited-time pack's dialog and button, the discount gift's dialog and window, the pick-one view and
// the winning streak's badge, driven as a player would: cells, labels, the entrance, buying through the
// store stand-in and what a close or a CloseAll in between leaves.
#include "shop/DiscountGiftPanel.h"
#include "shop/LimitedTimePackManager.h"
#include "shop/LimitedTimePackView.h"
#include "shop/PickOneManager.h"
#include "shop/PickOneView.h"
#include "shop/PurchaseManager.h"
#include "shop/WinningStreakManager.h"
#include "shop/WinningStreakViews.h"

#include "events/ActivityViewManager.h"
#include "rewards/CommomRewardPopTip.h"
#include "services/DateTools.h"
#include "services/ModelManager.h"
#include "tests/home/support/HomeFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/json/Json.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The constructor runs PurchaseManager's OnInit before each test body, so a tap on a buy button
// finds a purchase front that is already set up.
class OfferScreensTest : public home_test::HomeFixture {
protected:
    OfferScreensTest() { PurchaseManager::Instance().OnInit(); }

    // Offer windows are placed around this time rather than at fixed dates, so they are open
    // whenever the tests run.
    static std::int64_t Now() { return DateTools::GetTimestampOrServerTime_10(); }

    // Puts a running offer in place: the window opened a minute ago and has an hour left, and the
    // level range is wide enough for a fresh profile. Both reward lists are written as "id,count"
    // entries parted by semicolons, and either may be empty.
    static void OfferPack(const std::string& big, const std::string& small, const std::string& price = "$4.99")
    {
        LimitedTimePackConfig config;
        config.periods = 5;
        config.startTime = Now() - 60;
        config.endTime = Now() + 3600;
        config.openLevel = "0-99999";
        config.userType = 1;
        config.productId = "limited_pack";
        config.productPrice = price;
        config.bigRewards = big;
        config.smallRewards = small;
        // The stored config is emptied before DataCheck sees the new one. A test that offers the
        // pack twice therefore starts the second offer without anything of the first, such as its
        // isBuy mark.
        LimitedTimePackManager::Instance().Config() = {};
        LimitedTimePackManager::Instance().DataCheck(config);
    }

    // Counts direct children by their own active flag, so a hidden parent does not lower the
    // number. A path that finds nothing gives -1, which keeps a missing row from passing as an
    // empty one.
    int ActiveChildren(const std::string& path)
    {
        engine::GameObject* root = driver->Find(Ui(path));
        if (root == nullptr) {
            return -1;
        }
        int shown = 0;
        for (std::size_t i = 0; i < root->GetTransform().ChildCount(); ++i) {
            shown += root->GetTransform().GetChild(i)->GetGameObject().ActiveSelf() ? 1 : 0;
        }
        return shown;
    }

    // A missing image and an image without a sprite both give an empty string, so a comparison
    // fails with a readable message instead of dereferencing null.
    static std::string SpriteName(engine::Image* image)
    {
        return image != nullptr && image->GetSprite() != nullptr ? image->GetSprite()->name : std::string();
    }
};

constexpr const char* kPack = "LimitedTimePackView/Frame/";

TEST_F(OfferScreensTest, TheLimitedPackDialogShowsItsRowsAndEntranceAndSellsEveryEntryOnce)
{
    // The big list has five entries for three cells, and 99991 stands in both lists. The purchase
    // must therefore add 100 + 50 = 150 coins and hand out six different ids from seven entries.
    OfferPack("99991,100;10011,1;10012,1;10013,1;10014,1", "99991,50;20001,1");
    int closed = 0;
    ASSERT_TRUE(LimitedTimePackView::ShowSeq([&closed] { ++closed; }));
    // A single frame is enough to fill the cells and the price but leaves the entrance at its
    // start, which is why the title is still transparent and the rows have scale 0 in the checks
    // below.
    driver->Step(1);
    EXPECT_EQ(ActiveChildren(std::string(kPack) + "TransAni3/Big"), 3) << "at most three main cells";
    EXPECT_EQ(ActiveChildren(std::string(kPack) + "TransAni3/Small"), 2);
    EXPECT_EQ(Text(std::string(kPack) + "TransAni4/BtnBuy/Txt"), "$4.99") << "the configured price";
    engine::GameObject* title = driver->Find(Ui(std::string(kPack) + "TransAni1/TxtTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->GetComponent<engine::Label>()->GetColor().a, 0.0f);
    engine::GameObject* rows = driver->Find(Ui(std::string(kPack) + "TransAni3"));
    EXPECT_FLOAT_EQ(rows->GetTransform().LocalScale().x, 0.0f) << "the rows grow in with their part";
    // The wait has to outlast the entrance: rows at full scale, title opaque and snow effect
    // switched on are all end states.
    driver->StepSeconds(1.3f);
    EXPECT_FLOAT_EQ(rows->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(title->GetComponent<engine::Label>()->GetColor().a, 1.0f) << "faded in at the gift's \"temp\"";
    EXPECT_TRUE(driver->IsActive(Ui(std::string(kPack) + "Ef_Snow_ptc"))) << "after the gift's first completion";

    // Read before the tap, so the check measures what the purchase adds and does not depend on the
    // coins a new profile starts with.
    const int coins = UserData::m_nCoin();
    ASSERT_TRUE(driver->Tap(Ui(std::string(kPack) + "TransAni4/BtnBuy")));
    driver->Step(2);
    EXPECT_EQ(UserData::m_nCoin(), coins + 150) << "the id of both lists summed";
    EXPECT_EQ(UserData::GetItemNum(10014), 1) << "an entry beyond the three cells is granted too";
    EXPECT_TRUE(LimitedTimePackManager::Instance().Config().isBuy);
    EXPECT_EQ(CommomRewardPopTip::LastTitle(), "ONE-TIME OFFER");
    // The pop-up gets the merged rewards, keyed by id: 99991, 10011, 10012, 10013, 10014 and
    // 20001. The two cells the dialog had no room for in its main row are still listed here.
    EXPECT_EQ(CommomRewardPopTip::LastRewards().size(), 6u);
    EXPECT_EQ(CommomRewardPopTip::LastRewards().at(99991), 150);
    driver->Step(1);
    EXPECT_EQ(driver->Find(Ui("LimitedTimePackView")), nullptr) << "closed at once after the purchase";
    EXPECT_EQ(closed, 1);
    // The offer's hour is not over, so it is the purchase that takes the icon away.
    EXPECT_FALSE(LimitedTimePackManager::Instance().Config().IsShowIcon());
}

TEST_F(OfferScreensTest, TheLimitedPackCloseButtonRunsTheSequenceStepOnceAndItsButtonCountsDown)
{
    // An empty small list is a valid offer. Closing by the button must run the sequence step
    // exactly once, as a purchase does, but leave isBuy unset.
    OfferPack("99991,100", "");
    int closed = 0;
    ASSERT_TRUE(LimitedTimePackView::ShowSeq([&closed] { ++closed; }));
    driver->Step(1);
    EXPECT_EQ(Text(std::string(kPack) + "TransAni4/BtnBuy/Txt"), "$4.99");
    ASSERT_TRUE(driver->Tap(Ui(std::string(kPack) + "Close")));
    driver->Step(2);
    EXPECT_EQ(driver->Find(Ui("LimitedTimePackView")), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(LimitedTimePackManager::Instance().Config().isBuy);

    // The same pack again with an empty price, which makes the dialog fall back to its own text.
    // The first half of the test shows that a configured price wins over it.
    OfferPack("99991,100", "", "");
    ASSERT_TRUE(LimitedTimePackView::ShowSeq({}));
    driver->Step(1);
    EXPECT_EQ(Text(std::string(kPack) + "TransAni4/BtnBuy/Txt"), "$9.99") << "only without a configured price";

    // The button is built from inline JSON with just the nodes the countdown needs. The names,
    // spaces included, form the path "background/time bg/time text" under which the label is read
    // below.
    const engine::Json button = engine::Json::parse(R"({"name": "LimitedTimePackButton",
        "components": [{"type": "Image"}, {"type": "Button"}, {"type": "LimitedTimePackButton"}],
        "children": [{"name": "background", "children": [{"name": "time bg", "children": [
            {"name": "time text", "components": [{"type": "Label", "text": ""}]}]}]}]})");
    engine::GameObject* made =
        engine::Templates::InstantiateJson(button, driver->Find("UIManager/UIRootCanvas/Root"), "button");
    ASSERT_NE(made, nullptr);
    driver->Step(1);
    auto* component = made->GetComponent<LimitedTimePackButton>();
    // The end is taken from the stored config, so the clock can be set an exact number of seconds
    // before it.
    const std::int64_t end = LimitedTimePackManager::Instance().Config().endTime;
    const struct {
        std::int64_t before;
        const char* shown;
    } cases[] = {{1, "End"}, {61, "01:00"}, {62, "01:01"}};
    // The label runs one second behind the real remainder: 62 s before the end shows 61 s as
    // "01:01", 61 s shows "01:00", and with 1 s left nothing remains, so it reads "End".
    // UpdateTimerText is called directly, so no frame has to pass after the clock is moved.
    for (const auto& c : cases) {
        engine::Clock::SetUnixSeconds(end - c.before);
        component->UpdateTimerText();
        EXPECT_EQ(made->Find("background/time bg/time text")->GetComponent<engine::Label>()->Text(), c.shown)
            << c.before << " s before the end";
    }
}

TEST_F(OfferScreensTest, TheDiscountWindowOpensFromWhicheverAsksAndRepeatsAfterItsPause)
{
    // The length and the pause are set here because the times below are worked out from them: a
    // window lasts 3600 s and the next may start 600 s after it ends.
    DiscountGiftData config = *ModelManager::DiscountGiftConfig;
    config.LimitedTime = 3600;
    config.IntervalTime = 600;
    ModelManager::DiscountGiftConfig = config;
    const struct {
        int passed;
        bool live;
    } levels[] = {{3, false}, {4, true}, {28, true}, {29, false}};
    // Both ends of the level range count as inside: 4 and 28 passed levels open the gift, 3 and 29
    // do not. The saved window is cleared on each turn, or one started by the case before could
    // answer for the next.
    for (const auto& c : levels) {
        UserData::DiscountGiftLoc = {};
        UserData::SetLevelPass(c.passed);
        engine::Clock::SetUnixSeconds(1000);
        EXPECT_EQ(UserData::IsDiscountGiftOpen(), c.live) << c.passed << " levels passed";
    }
    // The clock still stands at 1000 from the loop. Asking is what starts the window, so it begins
    // at 1000 and ends at 1000 + 3600 = 4600.
    UserData::DiscountGiftLoc = {};
    UserData::SetLevelPass(10);
    EXPECT_TRUE(UserData::IsDiscountGiftOpen());
    EXPECT_EQ(UserData::DiscountGiftLoc.BeginTime, 1000);
    EXPECT_EQ(UserData::DiscountGiftLoc.EndTime, 4600);
    const struct {
        std::int64_t at;
        bool live;
    } times[] = {{4600, true}, {4601, false}, {5199, false}, {5200, true}};
    // The end second still belongs to the window, so 4600 is live and 4601 is not. The pause ends
    // at 4600 + 600 = 5200, where asking starts a new window up to 5200 + 3600 = 8800. The times
    // must stay in rising order, since each answer depends on the window saved so far.
    for (const auto& c : times) {
        engine::Clock::SetUnixSeconds(c.at);
        EXPECT_EQ(UserData::IsDiscountGiftOpen(), c.live) << "at " << c.at;
    }
    EXPECT_EQ(UserData::DiscountGiftLoc.BeginTime, 5200);
    EXPECT_EQ(UserData::DiscountGiftLoc.EndTime, 8800);

    // The window is cleared first, so that a begin time of 0 after the question proves that none
    // was started for the payer.
    UserData::DiscountGiftLoc = {};
    UserData::SetIsPurchaseUser(true);
    EXPECT_FALSE(UserData::IsDiscountGiftOpen());
    EXPECT_EQ(UserData::DiscountGiftLoc.BeginTime, 0) << "a payer starts no window";
}

TEST_F(OfferScreensTest, TheDiscountGiftRevealsItsCellsAtTheOpenEventAndItsBuyMarksItBought)
{
    UserData::SetLevelPass(10);
    // This question is also a needed step: it starts the window the panel is then shown for.
    ASSERT_TRUE(UserData::IsDiscountGiftOpen());
    int closed = 0;
    ASSERT_TRUE(DiscountGiftPanel::ShowSeq([&closed] { ++closed; }));
    driver->Step(1);
    const std::string frame = "DiscountGiftPanel/Frame/";
    EXPECT_FALSE(Shown(frame + "DiscountBtn"));
    ASSERT_EQ(ActiveChildren(frame + "AwardRoot/TopRoot"), 1);
    ASSERT_EQ(ActiveChildren(frame + "AwardRoot/DownRoot"), 2);
    // Reaches a cell by its place in the row. The lookups are not checked for null, so the two
    // counts asserted above must come first; they prove that both rows exist and hold enough
    // children.
    const auto cell = [this, &frame](const char* row, std::size_t i) -> engine::GameObject& {
        return driver->Find(Ui(frame + "AwardRoot/" + row))->GetTransform().GetChild(i)->GetGameObject();
    };
    EXPECT_EQ(SpriteName(cell("TopRoot", 0).Find("Icon")->GetComponent<engine::Image>()), "ShopUI_16");
    EXPECT_EQ(cell("TopRoot", 0).Find("Num")->GetComponent<engine::Label>()->Text(), "500");
    EXPECT_EQ(cell("DownRoot", 0).Find("Num")->GetComponent<engine::Label>()->Text(), "x2");
    EXPECT_EQ(cell("DownRoot", 1).Find("Num")->GetComponent<engine::Label>()->Text(), "1H");
    EXPECT_EQ(Text(frame + "DiscountBtn/Text"), "US$ 1.99");
    // The buy button is hidden on the first frame, so the test has to wait for the reveal before
    // it can tap it.
    driver->StepSeconds(2.0f);
    EXPECT_TRUE(Shown(frame + "DiscountBtn")) << "after the gift's \"open\" and the tag's pulse";
    EXPECT_TRUE(Shown(frame + "But_close"));
    EXPECT_FALSE(Shown(frame + "But_freeCoin"));
    EXPECT_EQ(Text(frame + "DiscountBtn/oldText"), "US$ 3.99");

    ASSERT_TRUE(driver->Tap(Ui(frame + "DiscountBtn")));
    // Goods, Buy mark and pop-up are checked while the panel may still be closing. Its
    // disappearance and the sequence step are checked only after a further half second.
    driver->Step(2);
    EXPECT_EQ(UserData::DiscountGiftLoc.Buy, 1);
    EXPECT_EQ(UserData::GetItemNum(20001), 2);
    EXPECT_EQ(CommomRewardPopTip::LastTitle(), "Special Offer ") << "the key without a language table";
    EXPECT_FALSE(UserData::IsDiscountGiftOpen());
    driver->StepSeconds(0.5f);
    EXPECT_EQ(DiscountGiftPanel::Instance(), nullptr);
    EXPECT_EQ(closed, 1);
}

TEST_F(OfferScreensTest, PickOnePanelsShowTheirPacksAndABuyIsKeptWhateverCutsTheCloseShort)
{
    // Two packs are set up for three panels, so the last panel has to show its empty state. The
    // buy-all pack carries 9999 coins of its own, a number far from the packs' sum, so a grant
    // from the wrong list cannot go unnoticed.
    PickOneConfig config;
    config.periods = 3;
    config.startTime = Now() - 60;
    config.endTime = Now() + 3600;
    config.openLevel = "0-99999";
    config.allPack = {"pick_all", "99991,9999", "$5.99"};
    config.packs = {{"pick_a", "99991,100;20001,1", "$1.99"}, {"pick_b", "99991,200;20001,2", ""}};
    PickOneManager::Instance().DataCheck(config);
    PickOneView::ShowView();
    driver->StepSeconds(0.5f);
    const std::string frame = "PickOneView/Frame/";
    EXPECT_EQ(Text(frame + "Pack0/Button/BtnBuy/text"), "$1.99");
    EXPECT_EQ(Text(frame + "Pack1/Button/BtnBuy/text"), "$0.01") << "a pack without a price";
    EXPECT_EQ(Text(frame + "Pack2/Button/BtnBuy/text"), "-") << "a panel without a pack";
    EXPECT_FALSE(driver->Find(Ui(frame + "Pack2/Button/BtnBuy"))->GetComponent<engine::Button>()->Interactable());
    EXPECT_EQ(Text(frame + "BtnBuyAll/text"), "$5.99");
    EXPECT_EQ(ActiveChildren(frame + "Pack0"), 3) << "two cells and the button";
    EXPECT_EQ(ActiveChildren(frame + "Pack2"), 1);

    // Buying all grants both packs' awards added up: 100 + 200 = 300 coins and 1 + 2 = 3 of item
    // 20001.
    const int coins = UserData::m_nCoin();
    ASSERT_TRUE(driver->Tap(Ui(frame + "BtnBuyAll")));
    driver->Step(2);
    EXPECT_EQ(UserData::m_nCoin(), coins + 300) << "the packs' awards, not the buy-all's own";
    EXPECT_EQ(UserData::GetItemNum(20001), 3);
    EXPECT_TRUE(PickOneManager::Instance().PickOneConfig().isBuy) << "granted and marked at the completion";
    ASSERT_NE(driver->Find(Ui("PickOneView")), nullptr) << "still closing";
    // Either outcome is fine: the tap may find nothing to press, or it may land without starting a
    // purchase. Only a tap that leaves a purchase pending fails the check.
    EXPECT_FALSE(driver->Tap(Ui(frame + "Pack0/Button/BtnBuy")) && PurchaseManager::Instance().IsPending())
        << "a second tap while it closes buys nothing";
    // CloseAll strikes while the view is still closing. The goods were granted at the store's
    // completion, so they stay, while the reward list that belongs to the finished close is not
    // shown. The wait afterwards gives a late callback time to show itself.
    ActivityViewManager::CloseAll();
    driver->StepSeconds(0.5f);
    EXPECT_EQ(UserData::m_nCoin(), coins + 300) << "the goods stay when the close is cut short";
    EXPECT_NE(CommomRewardPopTip::LastTitle(), "Pick One") << "no list for a view that never finished closing";
    EXPECT_FALSE(PickOneManager::Instance().PickOneConfig().IsShowIcon());
}

TEST_F(OfferScreensTest, TheStreakBadgeShowsTheTierAtStakeFromTierOneToThree)
{
    // The second number of a level is the exp at which its tier begins: 2, 4 and 6. An exp of 5
    // therefore still belongs to tier 2, while 0 lies below tier 1 and 6 reaches the last tier;
    // neither of these shows a badge.
    WinningStreakConfig config;
    config.periods = 1;
    config.endTime = Now() + 3600;
    config.openLevel = "0-99999";
    config.levels = {{0, 0, ""}, {1, 2, "30011,1"}, {2, 4, "30011,1;30012,1"}, {3, 6, ""}};
    WinningStreakManager& streak = WinningStreakManager::Instance();
    streak.DateCheck(config);
    const struct {
        int exp;
        const char* status; // empty: no badge
        bool active;
    } cases[] = {{0, "", false}, {2, "Streak_Status1", true}, {5, "Streak_Status2", true}, {6, "", false}};
    for (const auto& c : cases) {
        streak.Config().exp = c.exp;
        // Called after exp is set and before the badge is created, because both IsActive and the
        // badge are checked against the exp the game was entered with.
        streak.SetEnterGameExp();
        EXPECT_EQ(streak.IsActive(), c.active) << c.exp;
        engine::GameObject* badge = engine::Templates::Instantiate("UIManager/WinningStreak/WinningStreakStatus",
                                                                   driver->Find("UIManager/UIRootCanvas/Root"));
        ASSERT_NE(badge, nullptr);
        driver->Step(1);
        engine::GameObject* icon = badge->Find("Icon");
        // Without a tier the badge object itself is still created; only its icon is switched off.
        EXPECT_EQ(icon->ActiveSelf(), *c.status != '\0') << c.exp;
        if (*c.status != '\0') {
            EXPECT_EQ(SpriteName(icon->GetComponent<engine::Image>()), c.status);
        }
        engine::Destroy(*badge);
        // Each turn ends the game it entered. Whatever the win does to exp has no effect on the
        // next case, which sets exp again.
        streak.GameWin();
    }
}

} // namespace
