// The draw of a card bag: the table row chosen by the owned total, new or duplicate per card by the
// row's percentages with each side falling back when empty, stars for duplicates, one save and the bag
// taken from the inventory.
#include "progression_events/card_collection/CardBagDraw.h"
#include "tests/progression_events/support/CardsFixture.h"

#include "engine/math/Random.h"
#include "tests/services/support/KillHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using cards_test::CardsTest;
using CardsCollect::CardsCollectConfig;
using CardsCollect::DrawTable;

// The row is found by looking for the first threshold greater than the owned total and taking the
// row before it. With thresholds 0, 30, 80 and a total of 45, that threshold is 80 at index 2, so
// row 1 is used; a total of 90 passes all three and gives row 2.
TEST(CardBagRow, TheRowFollowsTheFirstThresholdAboveTheOwnedTotal)
{
    // Bag 500002 reads prob3. Its rows start with 100, 50 and 10, so the first entry alone tells
    // which row came back.
    CardsCollectConfig config;
    config.prob3 = DrawTable{{100, 100, 100}, {50, 50, 50}, {10, 10, 10}};
    struct Case {
        const char* name;
        std::optional<std::vector<std::int32_t>> thresholds;
        std::int32_t total;
        std::int64_t bag;
        std::int32_t firstEntry; // -1: no row
    };
    // The fifth case reaches all four thresholds and so asks for row 3, while the table ends at
    // row 2: that counts as no row, not as the last one.
    const Case cases[] = {
        {"[0, 30, 80] with 45: the second row", std::vector<std::int32_t>{0, 30, 80}, 45, 500002, 50},
        {"every threshold reached: the last row", std::vector<std::int32_t>{0, 30, 80}, 90, 500002, 10},
        {"below the first threshold: none", std::vector<std::int32_t>{5, 30}, 2, 500002, -1},
        {"no thresholds: none", std::nullopt, 45, 500002, -1},
        {"a table shorter than b: none", std::vector<std::int32_t>{0, 1, 2, 3}, 10, 500002, -1},
        {"a table absent: none", std::vector<std::int32_t>{0}, 10, 500001, -1},
        {"no bag: none", std::vector<std::int32_t>{0}, 10, 499999, -1},
    };
    for (const Case& c : cases) {
        config.cardAmountCritical = c.thresholds;
        const auto row = CardsCollect::DrawRow(config, c.bag, c.total);
        EXPECT_EQ(row ? row->front() : -1, c.firstEntry) << c.name;
    }
    const std::int64_t bags[] = {500001, 500002, 500003, 500004, 500005};
    const std::int32_t counts[] = {2, 3, 4, 6, 6};
    // The last two bags both hold six cards, so a card count does not identify a bag.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(CardsCollect::BagCardCount(bags[i]), counts[i]);
    }
}

class CardBagDrawTest : public CardsTest {
protected:
    CardBagDrawTest()
    {
        // The package comes first because the themes and the star value of each card are read from
        // it; without it there would be no cards to draw.
        OpenPackage();
        Cards().Load();
        // A fixed seed makes the random picks the same on every run.
        engine::Random::InitState(55);
    }
    /// A running period whose thresholds pick the first row of every table.
    static CardsCollectConfig WithRows(const DrawTable& table)
    {
        CardsCollectConfig config = RunningConfig();
        // With the single threshold 0, any owned total has passed the last threshold, so row 0 is
        // chosen however many cards a test owns.
        config.cardAmountCritical = std::vector<std::int32_t>{0};
        config.prob2 = config.prob3 = config.prob4 = config.prob6 = config.probSuper = table;
        return config;
    }
    // Looks the star value up in the theme file rather than in the draw's result, so the totals
    // are checked against an independent source. The code must name a card that exists, since the
    // pointer is used directly.
    static std::int32_t Stars(std::int32_t code)
    {
        return Cards().GetCard(CardsCollect::CodeTheme(code), CardsCollect::CodeIndex(code))->star;
    }
    static std::vector<bool> NewFlags(const std::vector<std::int32_t>& codes)
    {
        std::vector<bool> flags;
        for (std::int32_t code : codes) {
            flags.push_back(CardsCollect::CodeIsNew(code));
        }
        return flags;
    }
};

// Each row entry is the percentage for a new card at that position: 100 forces new and 0 forces a
// duplicate, so this row leaves nothing to chance except which cards are picked.
TEST_F(CardBagDrawTest, ARowOfHundredHundredZeroGivesNewNewDuplicateAndSavesAtOnce)
{
    Store(WithRows({{100, 100, 0}}));
    Own({{1, 0}, {1, 1}, {2, 2}, {3, 3}});
    SetItem(500002, 2);
    const std::vector<std::int32_t> cards = CardsCollect::DrawCardBag(500002);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(NewFlags(cards), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(UserData::GetItemNum(500002), 1) << "one bag taken";
    EXPECT_EQ(Cards().PlayerData().starCount, Stars(cards[2]));

    Cards().Load(); // a kill right after the opening loses nothing
    // Four owned cards plus two new ones make six. The duplicate adds only its stars, and the new
    // cards count although their themes have not been seen yet.
    EXPECT_EQ(Cards().GetTotalProgress(), 6);
    EXPECT_EQ(Cards().PlayerData().starCount, Stars(cards[2]));
    for (std::int32_t code : {cards[0], cards[1]}) {
        EXPECT_TRUE(Cards().PlayerData().cardCollectCacheDic[CardsCollect::CodeTheme(code)]
                                                            [static_cast<std::size_t>(CardsCollect::CodeIndex(code))])
            << code << " is marked new";
    }
}

// The cases cross an empty side with both a missing row and a row that asks for exactly that empty
// side. The rows have six entries so that even the largest bag finds one for every card.
TEST_F(CardBagDrawTest, EveryBagDrawsDistinctCardsAndEachSideFallsBack)
{
    struct Case {
        const char* name;
        bool ownAll;
        std::optional<DrawTable> table; // none: no row
        bool allNew;
    };
    const Case cases[] = {
        {"all owned, no row: duplicates", true, std::nullopt, false},
        {"all owned, a row wishing new: duplicates", true, DrawTable{{100, 100, 100, 100, 100, 100}}, false},
        {"none owned, no row: new", false, std::nullopt, true},
        {"none owned, a row wishing duplicates: new", false, DrawTable{{0, 0, 0, 0, 0, 0}}, true},
    };
    for (const Case& c : cases) {
        for (std::int64_t bag = 500001; bag <= 500005; ++bag) {
            // The record is cleared for each bag; otherwise cards from the previous bag would be
            // owned and the side meant to be empty would not be.
            Cards().PlayerData() = {};
            if (c.ownAll) {
                for (std::int32_t theme = 1; theme <= 3; ++theme) {
                    OwnTheme(theme);
                }
            }
            CardsCollectConfig config = c.table ? WithRows(*c.table) : RunningConfig();
            Store(config);
            SetItem(static_cast<std::int32_t>(bag), 1);
            const std::vector<std::int32_t> cards = CardsCollect::DrawCardBag(bag);
            ASSERT_EQ(static_cast<std::int32_t>(cards.size()), CardsCollect::BagCardCount(bag)) << c.name << bag;
            std::set<std::int32_t> distinct;
            std::int32_t stars = 0;
            for (std::int32_t code : cards) {
                EXPECT_EQ(CardsCollect::CodeIsNew(code), c.allNew) << c.name << bag;
                distinct.insert(code);
                stars += Stars(code);
            }
            EXPECT_EQ(distinct.size(), cards.size()) << c.name << bag << ": no card twice in a bag";
            EXPECT_EQ(Cards().PlayerData().starCount, c.allNew ? 0 : stars) << c.name << bag;
            // Owning everything means 3 themes of 9 cards, and duplicates leave that 27 unchanged.
            // From an empty record the total equals the bag's size, for example 6 after bag
            // 500004.
            EXPECT_EQ(Cards().GetTotalProgress(), c.ownAll ? 27 : static_cast<std::int32_t>(cards.size())) << c.name;
            EXPECT_EQ(UserData::GetItemNum(static_cast<std::int32_t>(bag)), 0) << c.name << bag;
        }
    }
}

TEST_F(CardBagDrawTest, AFiveStarDuplicateAddsFive)
{
    // Both entries ask for a duplicate while only one card is owned, so the second position has to
    // fall back.
    Store(WithRows({{0, 0}}));
    Own({{1, 8}}); // the only owned card is theme 1's five-star card
    ASSERT_EQ(Cards().GetCard(1, 8)->star, 5);
    SetItem(500001, 1);
    const std::vector<std::int32_t> cards = CardsCollect::DrawCardBag(500001);
    ASSERT_EQ(cards.size(), 2u);
    // 180 reads as theme 1, index 8, not new. A card already drawn cannot repeat within the bag,
    // so this one leaves the owned side empty for the next position.
    EXPECT_EQ(cards[0], 180);
    EXPECT_TRUE(CardsCollect::CodeIsNew(cards[1])) << "no owned card left: the second falls back to new";
    EXPECT_EQ(Cards().PlayerData().starCount, 5);
}

TEST_F(CardBagDrawTest, ARowShorterThanTheBagReadsTheRestAsNoRow)
{
    // Row [0]: the first card is a duplicate; the others go by pool sizes (24 unowned to 2 owned),
    // where a row of 0 would have made them duplicates until the owned side ran out.
    Store(WithRows({{0}}));
    Own({{2, 0}, {2, 1}, {2, 2}});
    int laterNew = 0;
    for (int bag = 0; bag < 8; ++bag) {
        Cards().PlayerData() = {};
        Own({{2, 0}, {2, 1}, {2, 2}});
        SetItem(500003, 1);
        const std::vector<std::int32_t> cards = CardsCollect::DrawCardBag(500003);
        ASSERT_EQ(cards.size(), 4u);
        EXPECT_FALSE(CardsCollect::CodeIsNew(cards[0]));
        laterNew += static_cast<int>(std::count_if(cards.begin() + 1, cards.end(), CardsCollect::CodeIsNew));
    }
    // Eight bags give 24 later cards. By pool sizes about 24 in 26 are new at the second position,
    // so nearly all of them are. Had the missing entries counted as 0, each bag would give two
    // more duplicates and one new card, 8 in all, which stays below the limit.
    EXPECT_GT(laterNew, 12) << "the missing entries drew by pool sizes";
}

TEST_F(CardBagDrawTest, AnIdThatIsNoBagDrawsAndTakesNothing)
{
    Store(RunningConfig());
    // 500000 lies just below the first bag id, and one is owned, so a draw that wrongly took the
    // item would show in the count.
    SetItem(500000, 1);
    EXPECT_TRUE(CardsCollect::DrawCardBag(500000).empty());
    EXPECT_EQ(UserData::GetItemNum(500000), 1);
    EXPECT_EQ(Cards().GetTotalProgress(), 0);
}

TEST_F(CardBagDrawTest, AKillAtAnyCommitKeepsTheBagOrItsCardsNeverBothOrNeither)
{
    // Nothing is owned and the row forces new cards, so a finished opening raises the progress by
    // exactly 3. Duplicates would leave it unchanged and hide whether the cards were saved.
    Store(WithRows({{100, 100, 100}}));
    SetItem(500002, 1);
    // Both the user data and the card record are read again from storage, so the checks see what
    // survived the kill and not what was still in memory.
    auto reboot = [] {
        UserData::ResetForNewRun();
        UserData::Init();
        Cards().Load();
    };
    services_test::KillHarness harness(reboot);
    harness.Seed();
    int opened = 0;
    const int kills = harness.AtEveryCommit([] { return CardsCollect::DrawCardBag(500002).size() == 3; },
                                            [&](std::uint64_t k) {
                                                const std::int32_t bags = UserData::GetItemNum(500002);
                                                const std::int32_t cards = Cards().GetTotalProgress();
                                                // The bag and its cards must change in one step: one
                                                // bag with no cards, or no bag with three cards. Any
                                                // other pair means the two were saved apart.
                                                EXPECT_TRUE((bags == 1 && cards == 0) || (bags == 0 && cards == 3))
                                                    << "kill at commit " << k << ": " << bags << " bag(s), " << cards
                                                    << " card(s)";
                                                opened += bags == 0 ? 1 : 0;
                                            });
    // Without a commit the check above would never run, and the test would pass without proving
    // anything.
    EXPECT_GE(kills, 1);
    EXPECT_GE(opened, 1) << "the finished opening keeps its cards";
}

} // namespace
