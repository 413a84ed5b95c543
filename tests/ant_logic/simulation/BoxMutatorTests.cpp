// Swaps of box records: the pool, the swap itself, its description and the arrangement key.
#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/game/Random.h"
#include "ant_logic/simulation/BoxMutator.h"
#include "ant_logic/simulation/DifficultyTuner.h"

#include "tests/ant_logic/ExpectModelError.h"

#include <gtest/gtest.h>

using BoxMutator::BoxList;

namespace {

// Sets just the column, colour and ant count. The other fields keep the defaults of AntBoxConfig,
// which is why a plain box ends in "/0~-1--1" in the expected arrangement keys.
AntBoxConfig Box(int col, int color, int ants)
{
    AntBoxConfig box;
    box.col = col;
    box.color = color;
    box.antCount = ants;
    return box;
}

// col 0: colour 1 with 3 ants, colour 2 with 4; col 1: colour 3 with 2.
BoxList Sample() { return {Box(0, 1, 3), Box(0, 2, 4), Box(1, 3, 2)}; }

} // namespace

TEST(ArrangementKey, ColumnsAscendingBoxesInRecordOrder)
{
    // A column reads "col:", then its boxes, then ";". A box reads colour/ants/question
    // mark~ConnectCol-ConnectIdx and a comma, so "1/3/0~-1--1," is colour 1 with 3 ants, not
    // hidden, with both link fields at -1.
    EXPECT_EQ(DifficultyTuner::ArrangementKey(Sample()), "0:1/3/0~-1--1,2/4/0~-1--1,;1:3/2/0~-1--1,;");

    // Column 2 is listed first and split around column 0, so the key has to sort the columns and
    // still keep 5 before 6 inside column 2. The question mark shows as the third number and the
    // link as "0-4".
    BoxList mixed = {Box(2, 5, 1), Box(0, 1, 3), Box(2, 6, 2)};
    mixed[0]->IsQuestionMark = true;
    mixed[2]->ConnectCol = 0;
    mixed[2]->ConnectIdx = 4;
    EXPECT_EQ(DifficultyTuner::ArrangementKey(mixed), "0:1/3/0~-1--1,;2:5/1/1~-1--1,6/2/0~0-4,;");
    // Order within a column is part of the key; order between columns in the list is not.
    EXPECT_NE(DifficultyTuner::ArrangementKey({Box(0, 2, 4), Box(0, 1, 3), Box(1, 3, 2)}),
              DifficultyTuner::ArrangementKey(Sample()));
    EXPECT_EQ(DifficultyTuner::ArrangementKey({Box(1, 3, 2), Box(0, 1, 3), Box(0, 2, 4)}),
              DifficultyTuner::ArrangementKey(Sample()));
}

// Apply returns a new list. The extra properties set on the input make it visible whether whole
// records move or just colour and count.
TEST(BoxMutator, ApplyTradesTwoRecordsAndLeavesItsInputAlone)
{
    BoxList input = Sample();
    input[0]->frozenCount = 2;
    input[0]->specialStatus = 2;
    input[2]->initSwitch = true;
    input[2]->specialStatus = 32;
    const BoxList before = input;

    // The fields run column and depth of the first box, column and depth of the second, then
    // colour and ants of the first, then of the second. Here column 0 depth 0 (colour 1, 3 ants)
    // trades with column 1 depth 0 (colour 3, 2 ants).
    const BoxMutation swap{0, 0, 1, 0, 1, 3, 3, 2};
    const BoxList out = BoxMutator::Apply(input, swap);
    EXPECT_EQ(input, before);
    ASSERT_EQ(out.size(), 3u);
    // The column-1 box now stands first in column 0, with all its properties, and the other way round.
    EXPECT_EQ(out[0]->col, 0);
    EXPECT_EQ(out[0]->color, 3);
    EXPECT_EQ(out[0]->antCount, 2);
    EXPECT_TRUE(out[0]->initSwitch);
    EXPECT_EQ(out[0]->specialStatus, 32);
    // The record that stood at index 0 now stands at index 2, and its col was rewritten from 0 to
    // 1. Without that rewrite it would still count as a box of column 0.
    EXPECT_EQ(out[2]->col, 1);
    EXPECT_EQ(out[2]->color, 1);
    EXPECT_EQ(out[2]->frozenCount, 2);
    EXPECT_EQ(out[1], before[1]);
    // The moved boxes carry a frozen count, a switch and special statuses, yet the key shows none
    // of them. Arrangements that differ in those fields alone share one key.
    EXPECT_EQ(DifficultyTuner::ArrangementKey(out), "0:3/2/0~-1--1,2/4/0~-1--1,;1:1/3/0~-1--1,;");

    // Within one column the two records trade places.
    const BoxList inColumn = BoxMutator::Apply(input, BoxMutation{0, 0, 0, 1, 1, 3, 2, 4});
    // Indices 0 and 1 are depths 0 and 1 of column 0, so the frozen count travels from the first
    // place to the second while both boxes stay in that column.
    EXPECT_EQ(inColumn[0]->color, 2);
    EXPECT_EQ(inColumn[1]->color, 1);
    EXPECT_EQ(inColumn[1]->frozenCount, 2);
}

TEST(BoxMutator, ApplyRefusesAbsentArgumentsAndPositionsWithoutABox)
{
    const BoxList boxes = Sample();
    const BoxMutation swap{0, 0, 1, 0};
    modelerror::ExpectModelError([&] { BoxMutator::Apply(nullptr, &swap); },
                                 {typeid(AntLogic::ArgumentNullError), "boxes", {}, {}}, "absent boxes");
    modelerror::ExpectModelError([&] { BoxMutator::Apply(&boxes, nullptr); },
                                 {typeid(AntLogic::ArgumentNullError), "m", {}, {}}, "absent swap");
    struct BadCase {
        BoxMutation Swap;
        const char* Param;
    };
    // Sample has depths 0 and 1 in column 0 and depth 0 in column 1. The cases go one past the end
    // of either column, into a column with no boxes, and below depth 0. The text names the
    // position as column#depth, counted from zero.
    const BadCase cases[] = {
        {{0, 2, 1, 0}, "(col0#2) 不指向任何盒"},
        {{0, 0, 1, 1}, "(col1#1) 不指向任何盒"},
        {{0, 0, 4, 0}, "(col4#0) 不指向任何盒"},
        {{0, -1, 1, 0}, "(col0#-1) 不指向任何盒"},
    };
    for (const BadCase& c : cases) {
        modelerror::ExpectModelError([&] { BoxMutator::Apply(boxes, c.Swap); },
                                     {typeid(AntLogic::ArgumentOutOfRangeError), c.Param, {}, {}}, c.Param);
    }
}

// An entry's Depth counts boxes within its column, while its Index is the place in the whole list.
// Code that changes the list needs the second, and a swap names the first.
TEST(BoxMutator, ThePoolTakesTheFrontOfEachColumnInFirstSeenOrder)
{
    // The empty slot at index 4 adds no depth but still takes up an index: the last box is depth 1
    // of column 0 at index 5. The third box of column 2, at index 3, lies past the pool depth of
    // 2.
    const BoxList boxes = {Box(2, 1, 1), Box(0, 1, 1), Box(2, 1, 1), Box(2, 1, 1), std::nullopt, Box(0, 1, 1)};
    const auto pool = BoxMutator::PoolBoxes(boxes, 2);
    ASSERT_EQ(pool.size(), 4u);
    const int expected[][3] = {{2, 0, 0}, {2, 1, 2}, {0, 0, 1}, {0, 1, 5}};
    for (std::size_t i = 0; i < pool.size(); ++i) {
        EXPECT_EQ(pool[i].Col, expected[i][0]) << i;
        EXPECT_EQ(pool[i].Depth, expected[i][1]) << i;
        EXPECT_EQ(pool[i].Index, expected[i][2]) << i;
    }
    // The column map is not cut at the pool depth, so depth 2 of column 2 still resolves, to list
    // index 3.
    EXPECT_EQ(BoxMutator::Resolve(BoxMutator::ColumnMap(boxes), 2, 2), 3);
}

TEST(BoxMutator, SwapsDrawTwoDifferentPoolEntries)
{
    AntLogic::Random random(5);
    // With a pool depth of 2, the third box of column 0 is out of reach. The pool is (0,0), (0,1)
    // and (1,0), which gives 3 × 2 = 6 ordered pairs.
    const BoxList boxes = {Box(0, 1, 3), Box(0, 2, 4), Box(0, 4, 9), Box(1, 3, 2)};
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 200; ++i) {
        const auto swap = BoxMutator::TrySwapInPool(&boxes, 2, &random);
        ASSERT_TRUE(swap);
        // Packs a position into one number: column 1 depth 0 becomes 10. Depths here stay below 2,
        // so two positions cannot collide.
        const int a = swap->ColA * 10 + swap->DepthA;
        const int b = swap->ColB * 10 + swap->DepthB;
        EXPECT_NE(a, b);
        EXPECT_LT(swap->DepthA, 2);
        EXPECT_LT(swap->DepthB, 2);
        seen.emplace(a, b);
        // The colours and counts are the named boxes'.
        const std::size_t indexA = BoxMutator::Resolve(BoxMutator::ColumnMap(boxes), swap->ColA, swap->DepthA);
        EXPECT_EQ(swap->ColorA, boxes[indexA]->color);
        EXPECT_EQ(swap->AntCountA, boxes[indexA]->antCount);
    }
    // Three pool entries: all six ordered pairs turn up.
    EXPECT_EQ(seen.size(), 6u);
}

// Each refusal returns an empty result and does not throw, unlike Apply, which throws for absent
// arguments.
TEST(BoxMutator, NoSwapWithoutTwoPoolEntries)
{
    AntLogic::Random random(5);
    const BoxList oneColumn = {Box(0, 1, 3), Box(0, 2, 4), Box(0, 3, 2)};
    const BoxList single = {Box(0, 1, 3)};
    // The column has three boxes, but a depth of 1 admits the front one alone, so there is no
    // partner to trade with.
    EXPECT_FALSE(BoxMutator::TrySwapInPool(&oneColumn, 1, &random));
    EXPECT_FALSE(BoxMutator::TrySwapInPool(&single, 4, &random));
    EXPECT_FALSE(BoxMutator::TrySwapInPool(nullptr, 4, &random));
    EXPECT_FALSE(BoxMutator::TrySwapInPool(&oneColumn, 0, &random));
    EXPECT_FALSE(BoxMutator::TrySwapInPool(&oneColumn, 4, nullptr));
    // The same list with a depth of 2 does yield a swap, which shows that the refusals above come
    // from the arguments and not from the boxes.
    EXPECT_TRUE(BoxMutator::TrySwapInPool(&oneColumn, 2, &random));
}

TEST(BoxMutation, DescribeCountsDepthsFromOne)
{
    // Stored depths start at zero: 0 is printed as the first box and 2 as the third. Column
    // numbers are printed as stored.
    EXPECT_EQ((BoxMutation{0, 0, 1, 2, 1, 3, 3, 2}.Describe()), "col0 第1盒(色1·3蚁) ↔ col1 第3盒(色3·2蚁)");
}
