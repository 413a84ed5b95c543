// The bag-opening screen: the owned bags open lowest first after the named one, each entering from the
// reward's place only the first time; taps act only while a bag can be opened or its cards claimed;
// duplicates turn into star badges; the end shows the due theme dialog, refreshes and calls back once.
#include "progression_events/card_collection/CardCollectOpenPanel.h"
#include "progression_events/card_collection/CardThemeCompletePanel.h"
#include "progression_events/card_collection/FlipCardItem.h"
#include "tests/progression_events/support/CardsFixture.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/ui/TextGraphic.h"
#include "events/ActivityViewManager.h"
#include "foundation/notify/NotifyConst.h"
#include "home/I18n.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cards_test::CardsTest;
using CardsCollect::CardsCollectConfig;
using CardsCollect::DrawTable;

const std::string kBagScreen = "UIManager/UIRootCanvas/Root/CardCollectOpenPanel";
// The same mask takes both the opening tap and the claiming tap; which one a tap means depends on
// the panel's state, so tests wait for CanOpen or CanClaim first.
const std::string kBagTap = kBagScreen + "/Frame/bg_mask";

// Drives the real panel through taps and stepped frames. A bag goes through UntilOpenable, a tap
// that draws and saves the cards, UntilClaimable, and a second tap that claims them; RunBag chains
// these four steps and then waits for the next bag or the end.
class CardCollectOpenPanelTest : public CardsTest {
protected:
    // The fixed seed makes the draws repeat from run to run. The config is stored by each test
    // itself, because the probability rows are what the tests vary.
    CardCollectOpenPanelTest()
    {
        MakeCardsReady();
        Cards().Load();
        I18n::Init();
        engine::Random::InitState(55);
    }
    /// A running period whose thresholds pick the first row of every table.
    static CardsCollectConfig WithRows(const DrawTable& table)
    {
        CardsCollectConfig config = RunningConfig();
        // A single threshold of 0 is reached by any number of owned cards, so the row that is
        // picked does not change while a test collects cards.
        config.cardAmountCritical = std::vector<std::int32_t>{0};
        // The assignment gives one table to every bag size. Column n belongs to the n-th card of a
        // bag: 100 makes it new and 0 makes it a duplicate, so {100, 100, 0} yields new, new,
        // duplicate.
        config.prob2 = config.prob3 = config.prob4 = config.prob6 = config.probSuper = table;
        return config;
    }
    CardCollectOpenPanel* Panel() const
    {
        engine::GameObject* found = driver->Find(kBagScreen);
        // A panel that is being destroyed counts as gone, so waiting for null ends when the
        // closing starts and no test touches a dying panel.
        return found != nullptr && !found->IsDestroying() ? found->GetComponent<CardCollectOpenPanel>() : nullptr;
    }
    // Needs an open screen: Panel() is dereferenced without a check.
    engine::Transform& Bag() const { return Panel()->skeleton_cardBag->GetGameObject().GetTransform(); }
    /// Steps until the bag can be opened; false when it never can.
    bool UntilOpenable()
    {
        // The panel is looked up anew in each frame, since it may not exist yet or may close
        // during the wait.
        return driver->StepUntil([this] { return Panel() != nullptr && Panel()->CanOpen(); }, 400);
    }
    bool UntilClaimable()
    {
        // The limit is twice that of UntilOpenable, as the cards must first leave the bag and
        // flip.
        return driver->StepUntil([this] { return Panel() != nullptr && Panel()->CanClaim(); }, 800);
    }
    /// Opens and claims the bag on the screen; the bags opened so far get its id.
    void RunBag(std::vector<std::int64_t>& opened)
    {
        // A failed ASSERT here leaves only this helper; the calling test runs on and fails again
        // at its check of the opened ids.
        ASSERT_TRUE(UntilOpenable());
        // The id is noted before the tap, because the panel moves on to another bag after the
        // claim.
        opened.push_back(Panel()->CardBagId());
        ASSERT_TRUE(driver->Tap(kBagTap));
        ASSERT_TRUE(UntilClaimable());
        ASSERT_TRUE(driver->Tap(kBagTap));
        const std::int64_t bag = opened.back();
        // Ends when the screen closes, when another bag can be opened, or when the id changes. The
        // CanOpen test matters for two bags of the same kind, where the id stays the same.
        driver->StepUntil(
            [this, bag] { return Panel() == nullptr || Panel()->CanOpen() || Panel()->CardBagId() != bag; }, 600);
    }
};

TEST_F(CardCollectOpenPanelTest, OwnedBagsOpenLowestFirstAndTheCallerHearsOnceAtTheEnd)
{
    // Six columns are enough for the largest bag used here, 500005 with its 6 cards.
    Store(WithRows({{100, 100, 100, 100, 100, 100}}));
    SetItem(500003, 1);
    SetItem(500001, 1);
    SetItem(500005, 1);
    // Listening starts before the screen opens, so a refresh sent too early or sent once per bag
    // would show in the count.
    auto& refreshed = Listen(NotifyConst::CardCollectUpdateCard);
    int calls = 0;
    Cards().ShowCardBag(500003, engine::Vector3{0, 0, 0}, [&] { ++calls; });
    ASSERT_NE(Panel(), nullptr);
    driver->Step(2);
    EXPECT_FLOAT_EQ(Bag().LocalScale().x, 0.7f) << "no start position: the default place";
    EXPECT_FLOAT_EQ(Bag().LocalPosition().x, 550.0f);

    std::vector<std::int64_t> opened;
    for (int bag = 0; bag < 3; ++bag) {
        RunBag(opened);
        // The callback belongs to the whole run: it is still 0 after the first two bags and has
        // become 1 by the time the last RunBag sees the panel gone.
        EXPECT_EQ(calls, bag < 2 ? 0 : 1) << "after bag " << bag;
    }
    // The extra second gives a late second callback or refresh time to appear before the counts
    // are checked.
    driver->StepSeconds(1.0f);
    EXPECT_EQ(opened, (std::vector<std::int64_t>{500003, 500001, 500005})) << "the named bag, then the lowest owned";
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(refreshed.size(), 1u);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_FALSE(ActivityViewManager::HasView<CardCollectOpenPanel>());
    for (std::int32_t id : {500001, 500003, 500005}) {
        EXPECT_EQ(UserData::GetItemNum(id), 0) << id;
    }
    EXPECT_EQ(Cards().GetTotalProgress(), 12) << "4 + 2 + 6 new cards";
}

TEST_F(CardCollectOpenPanelTest, OnlyTheFirstBagFliesInFromTheRewardsPlace)
{
    Store(WithRows({{100, 100}}));
    // Two bags of one kind, so that a second entry follows without another id being involved.
    SetItem(500001, 2);
    Cards().ShowCardBag(500001, engine::Vector3{-100, 300, 0}, nullptr);
    driver->Step(2);
    EXPECT_FLOAT_EQ(Bag().LocalScale().x, 0.2f);
    // The reward's place is given in world coordinates, hence Position() here, while the default
    // place is checked through LocalPosition().
    EXPECT_NEAR(Bag().Position().x, -100.0f, 0.5f);
    EXPECT_NEAR(Bag().Position().y, 300.0f, 0.5f);
    ASSERT_TRUE(UntilOpenable());
    ASSERT_TRUE(driver->Tap(kBagTap));
    ASSERT_TRUE(UntilClaimable());
    ASSERT_TRUE(driver->Tap(kBagTap));
    // The next bag's entry starts where it flies in from.
    ASSERT_TRUE(
        driver->StepUntil([this] { return Bag().LocalScale().x < 0.75f && Bag().LocalScale().x > 0.65f; }, 600));
    // The wait stops as soon as the scale lies between 0.65 and 0.75; this exact comparison then
    // pins it to the starting 0.7 and not to a value passed through during the animation.
    EXPECT_FLOAT_EQ(Bag().LocalScale().x, 0.7f) << "the second bag enters from the default place";
    EXPECT_FLOAT_EQ(Bag().LocalPosition().x, 550.0f);
    EXPECT_FLOAT_EQ(Bag().LocalPosition().y, -200.0f);
}

TEST_F(CardCollectOpenPanelTest, TapsOutsideTheOpenAndClaimMomentsChangeNothing)
{
    Store(WithRows({{100, 100, 0}}));
    // Two cards are owned in advance so that the third column, 0, has a duplicate to draw.
    Own({{1, 0}, {1, 1}});
    SetItem(500002, 1);
    Cards().ShowCardBag(500002, engine::Vector3{}, nullptr);
    driver->Step(2);
    // Entering: the hint is not shown yet.
    ASSERT_TRUE(driver->Tap(kBagTap));
    EXPECT_EQ(UserData::GetItemNum(500002), 1) << "a tap before the hint opens nothing";
    ASSERT_TRUE(UntilOpenable());
    ASSERT_TRUE(driver->Tap(kBagTap));
    EXPECT_EQ(UserData::GetItemNum(500002), 0) << "the bag is taken at the opening";
    // A copy, so that the loop below can show that later taps leave the result as it was drawn.
    const std::vector<std::int32_t> drawn = Panel()->CardsResult();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_TRUE(CardsCollect::CodeIsNew(drawn[0]));
    EXPECT_TRUE(CardsCollect::CodeIsNew(drawn[1]));
    EXPECT_FALSE(CardsCollect::CodeIsNew(drawn[2]));
    // Taken after the draw, which has already added the duplicate's stars; the last check uses it
    // to show that claiming adds none.
    const std::int32_t stars = Cards().PlayerData().starCount;
    // Cards leaving and flipping: taps do nothing.
    for (int tap = 0; tap < 4; ++tap) {
        // Four waits of 0.4 s cover the first 1.6 s after the opening. The CanClaim check proves
        // that each tap really falls into the time when claiming is not yet possible.
        driver->StepSeconds(0.4f);
        ASSERT_FALSE(Panel()->CanClaim());
        ASSERT_TRUE(driver->Tap(kBagTap));
        EXPECT_EQ(Panel()->CardsResult(), drawn);
    }
    ASSERT_TRUE(UntilClaimable());
    for (const auto& card : Panel()->Cards()) {
        // The flip turned each card to its face, on the gold or the silver skeleton as the card is.
        ASSERT_TRUE(card->CardItem->ActiveSelf());
        EXPECT_EQ(card->CardItem->GetTransform().Parent()->GetGameObject().Name(),
                  card->IsGold() ? "front_j" : "front_y");
        // The burst effect marks new cards, so the one duplicate must be without it.
        EXPECT_EQ(card->eff_boom->ActiveSelf(), card->IsNewCard());
    }
    EXPECT_EQ(driver->ReadLabel(kBagScreen + "/Frame/txt_tips"), "Tap to Claim");
    EXPECT_EQ(driver->ReadLabel(kBagScreen + "/Frame/txt_title"), "Your Cards");
    // Subscribing only now keeps anything sent by the draw out of the count; what arrives comes
    // from the claim.
    auto& starNews = Listen(NotifyConst::CardCollectUpdateStar);
    ASSERT_TRUE(driver->Tap(kBagTap));
    EXPECT_EQ(starNews.size(), 1u) << "one duplicate: the stars changed";
    // Claiming: taps do nothing either.
    driver->StepSeconds(0.3f);
    ASSERT_TRUE(driver->Tap(kBagTap));
    EXPECT_EQ(starNews.size(), 1u);
    EXPECT_EQ(Cards().PlayerData().starCount, stars) << "stars were counted at the draw, once";
}

TEST_F(CardCollectOpenPanelTest, DuplicatesBecomeStarBadgesOfTheirValue)
{
    Store(WithRows({{0, 0, 0, 0, 0, 0}}));
    // With themes 1 to 3 full, no new card is left to draw, which agrees with the all-zero row.
    for (std::int32_t theme = 1; theme <= 3; ++theme) {
        OwnTheme(theme);
    }
    SetItem(500004, 1);
    Cards().ShowCardBag(500004, engine::Vector3{}, nullptr);
    ASSERT_TRUE(UntilOpenable());
    ASSERT_TRUE(driver->Tap(kBagTap));
    std::int32_t expected = 0;
    // A drawn code carries theme, index and the new flag; theme and index lead to the card and its
    // star value. The sum can be compared with starCount directly because the test starts without
    // stars.
    for (std::int32_t code : Panel()->CardsResult()) {
        EXPECT_FALSE(CardsCollect::CodeIsNew(code));
        expected += Cards().GetCard(CardsCollect::CodeTheme(code), CardsCollect::CodeIndex(code))->star;
    }
    EXPECT_EQ(Cards().PlayerData().starCount, expected);
    ASSERT_TRUE(UntilClaimable());
    std::vector<std::string> faces;
    for (const auto& card : Panel()->Cards()) {
        faces.push_back(std::to_string(card->GetStarCount()));
    }
    ASSERT_TRUE(driver->Tap(kBagTap));
    // Long enough for the badges to have appeared, and early enough that they have not yet flown
    // away.
    driver->StepSeconds(0.7f);
    std::vector<std::string> badges;
    for (engine::GameObject* child : Panel()->Panel->GetGameObject().Children()) {
        // rfind with position 0 is a prefix test, so numbered or cloned badge names match too;
        // inactive ones are skipped.
        if (child->Name().rfind("Go_star", 0) == 0 && child->ActiveSelf()) {
            badges.push_back(child->Find("Txt_count")->GetComponent<engine::TextGraphic>()->Text());
        }
    }
    // Comparing the two lists checks number, order and values together, so a badge placed on the
    // wrong card fails as well.
    EXPECT_EQ(badges, faces) << "one badge per duplicate, showing its stars";
    driver->StepSeconds(4.0f);
    EXPECT_EQ(Panel(), nullptr) << "the box flew in and out, no bag is left";
}

TEST_F(CardCollectOpenPanelTest, AFiveStarDuplicateShowsABadgeOfFive)
{
    CardsCollectConfig config = WithRows({{0, 0}});
    Store(config);
    // Only the five-star cards are owned: the duplicate side holds nothing else.
    for (std::int32_t theme = 1; theme <= 3; ++theme) {
        // Index 8 is the ninth and five-star card of a theme. Owning only these three forces both
        // duplicates to be worth 5, giving 2 * 5 = 10 stars.
        Own({{theme, 8}});
    }
    SetItem(500001, 1);
    Cards().ShowCardBag(500001, engine::Vector3{}, nullptr);
    ASSERT_TRUE(UntilOpenable());
    // Must be read before the tap, since the stars are added at the draw and not at the claim.
    const std::int32_t before = Cards().PlayerData().starCount;
    ASSERT_TRUE(driver->Tap(kBagTap));
    EXPECT_EQ(Cards().PlayerData().starCount, before + 10);
    ASSERT_TRUE(UntilClaimable());
    ASSERT_TRUE(driver->Tap(kBagTap));
    driver->StepSeconds(0.7f);
    int fives = 0;
    for (engine::GameObject* child : Panel()->Panel->GetGameObject().Children()) {
        if (child->Name().rfind("Go_star", 0) == 0 && child->ActiveSelf()) {
            fives += child->Find("Txt_count")->GetComponent<engine::TextGraphic>()->Text() == "5" ? 1 : 0;
        }
    }
    EXPECT_EQ(fives, 2);
}

TEST_F(CardCollectOpenPanelTest, ASecondBagWhileOneIsOpenCallsBackAtOnceAndIsOpenedToo)
{
    Store(WithRows({{100, 100}}));
    SetItem(500001, 1);
    int first = 0;
    int second = 0;
    Cards().ShowCardBag(500001, engine::Vector3{}, [&] { ++first; });
    ASSERT_TRUE(UntilOpenable());
    // The second bag enters the inventory while the first still waits for its tap, so the open
    // screen finds it when it looks for the next bag.
    SetItem(500002, 1);
    Cards().ShowCardBag(500002, engine::Vector3{}, [&] { ++second; });
    // Checked without stepping a frame: the callback has to run inside ShowCardBag itself.
    EXPECT_EQ(second, 1) << "no second screen: its caller goes on at once";
    std::vector<std::int64_t> opened;
    RunBag(opened);
    RunBag(opened);
    driver->StepSeconds(1.0f);
    EXPECT_EQ(opened, (std::vector<std::int64_t>{500001, 500002}));
    EXPECT_EQ(first, 1);
    // The second caller was answered already and must not be called again when the shared screen
    // ends.
    EXPECT_EQ(second, 1);
}

TEST_F(CardCollectOpenPanelTest, AScreenWithoutABagClosesAtOnceAndCallsBackOnce)
{
    Store(WithRows({{100, 100}}));
    int calls = 0;
    // This overload names no bag and the inventory holds none, yet ShowView still reports success;
    // the screen closes itself and must not lose the callback.
    ASSERT_TRUE(CardCollectOpenPanel::ShowView([&] { ++calls; }));
    driver->StepSeconds(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(CardCollectOpenPanelTest, AnOpeningIsKeptWholeOnceTapped)
{
    Store(WithRows({{100, 100, 100}}));
    SetItem(500002, 1);
    Cards().ShowCardBag(500002, engine::Vector3{}, nullptr);
    ASSERT_TRUE(UntilOpenable());
    ASSERT_TRUE(driver->Tap(kBagTap));
    // The app goes away before the cards have flipped: the next start reads both the bag gone and the
    // cards owned.
    Cards().Load();
    EXPECT_EQ(UserData::GetItemNum(500002), 0);
    // Load replaces the state in memory with the stored record, so these 3 cards can only come
    // from what the tap saved.
    EXPECT_EQ(Cards().GetTotalProgress(), 3);
}

TEST_F(CardCollectOpenPanelTest, TheLastBagShowsTheDueThemesDialog)
{
    Store(WithRows({{100, 100}}));
    OwnTheme(1);
    // Together with the lines below, five cards are missing: two in theme 1, two in theme 2 and
    // one in theme 3. The first bag holds 2 cards and the second 3, so the run is able to finish
    // themes.
    Own({{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}});
    Cards().PlayerData().cardCollectDic[1][8] = false;
    Cards().PlayerData().cardCollectDic[1][7] = false;
    Cards().PlayerData().cardCollectDic[2][8] = false;
    Cards().PlayerData().cardCollectDic[3] = std::vector<bool>(9, true);
    Cards().PlayerData().cardCollectDic[3][0] = false;
    Cards().Save();
    SetItem(500001, 1);
    SetItem(500002, 1);
    std::vector<std::int64_t> opened;
    Cards().ShowCardBag(500001, engine::Vector3{}, nullptr);
    RunBag(opened);
    RunBag(opened);
    driver->StepSeconds(1.0f);
    EXPECT_TRUE(ActivityViewManager::HasView<CardThemeCompletePanel>())
        << "themes completed by the bags wait in the dialog";
}

TEST_F(CardCollectOpenPanelTest, ANamedBagNoLongerHeldOpensTheLowestOwnedInsteadOfGoingBelowZero)
{
    Store(WithRows({{100, 100}}));
    SetItem(500004, 0);
    SetItem(500001, 1);
    int calls = 0;
    // The panel is asked directly for a bag whose count is 0. It must fall back to an owned one;
    // taking the named bag regardless would leave its count at -1.
    ASSERT_TRUE(CardCollectOpenPanel::ShowView(500004, engine::Vector3{}, [&] { ++calls; }));
    std::vector<std::int64_t> opened;
    RunBag(opened);
    driver->StepSeconds(1.0f);
    EXPECT_EQ(opened, (std::vector<std::int64_t>{500001}));
    EXPECT_EQ(UserData::GetItemNum(500004), 0);
    EXPECT_EQ(UserData::GetItemNum(500001), 0);
    EXPECT_EQ(calls, 1);
}

} // namespace
