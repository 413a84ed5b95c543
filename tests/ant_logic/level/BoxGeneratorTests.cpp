/*
 * Exercises two ways of turning a level's picture into boxes of ants: one driven by a seed, the
 * other working through the rings of the picture from outside in. Both cut the ants of a colour
 * into tier sizes plus a small leftover, then give each box a column. The pictures are built from
 * concentric rings, so the ant counts can be worked out by hand. Results are reduced to colour,
 * ant count and column for comparison, in the order the generator returned them.
 */
#include "ant_logic/level/RandomBoxGenerator.h"
#include "ant_logic/level/RingOrderBoxGenerator.h"

#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/level/CarryCost.h"

#include "tests/ant_logic/ExpectModelError.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <tuple>

namespace {

using DealtBox = std::tuple<int, int, int>; // (color, antCount, col)

std::vector<DealtBox> Summary(const std::vector<AntBoxConfig>& boxes)
{
    std::vector<DealtBox> out;
    for (const AntBoxConfig& box : boxes) {
        out.emplace_back(box.color, box.antCount, box.col);
    }
    return out;
}

// Adds up in 64 bits and per colour, in the same shape as the carry cost it is compared with.
std::map<int, std::int64_t> AntsByColor(const std::vector<AntBoxConfig>& boxes)
{
    std::map<int, std::int64_t> out;
    for (const AntBoxConfig& box : boxes) {
        out[box.color] += box.antCount;
    }
    return out;
}

// A rows x cols picture; colourOfRing gives each ring's colour (0 leaves the cell empty).
AntLevelConfig Rings(int rows, int cols, const std::vector<int>& colourOfRing)
{
    AntLevelConfig cfg;
    cfg.pixelRows = rows;
    cfg.pixelCols = cols;
    cfg.pixels.emplace();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // The ring is the distance to the nearest edge, 0 being the outermost. In a 6 x 6
            // picture, cell (2,3) has distances 2, 3, 3 and 2, so it lies on ring 2.
            const int ring = std::min({r, rows - 1 - r, c, cols - 1 - c});
            // The list needs one colour for each ring, the centre included: three for 6 x 6, four
            // for 7 x 7.
            const int colour = colourOfRing[static_cast<std::size_t>(ring)];
            if (colour != 0) {
                cfg.pixels->push_back(PixelEntry{r, c, colour, false});
            }
        }
    }
    return cfg;
}

TEST(TierSplit, SplitsCountsIntoTiersWithOneLeftoverAtMost)
{
    const std::vector<int> tiers{5, 10, 15, 20, 25, 30};
    // 47 becomes 15 + 30 with 2 left over, less than the smallest tier. The order of the pieces is
    // fixed too and does not follow size: 36 starts with its 5, while 100 ends with its 10.
    const std::pair<int, std::vector<int>> cases[] = {
        {3, {3}},         {7, {5, 2}},       {13, {10, 3}},     {31, {30, 1}},           {33, {30, 3}},
        {36, {5, 30, 1}}, {47, {15, 30, 2}}, {61, {30, 30, 1}}, {100, {30, 30, 30, 10}}, {30, {30}},
        {5, {5}},         {0, {}},           {-4, {}},
    };
    for (const auto& [c, expected] : cases) {
        const std::vector<int> split = RingOrderBoxGenerator::SplitByRange(c, tiers);
        EXPECT_EQ(split, expected) << c;
        // Nothing may be lost or added; zero and negative counts give no pieces.
        EXPECT_EQ(std::accumulate(split.begin(), split.end(), 0), std::max(c, 0)) << c;
    }
    // Tiers are read as their sorted, distinct list.
    EXPECT_EQ(RingOrderBoxGenerator::TierList(std::vector<int>{10, 5, 10, 30}), (std::vector<int>{5, 10, 30}));
    EXPECT_EQ(RingOrderBoxGenerator::SplitByRange(37, std::vector<int>{10, 5, 10, 30}),
              RingOrderBoxGenerator::SplitByRange(37, std::vector<int>{5, 10, 30}));
    // An empty tier list and a tier below 1 are refused even though the count itself is fine.
    EXPECT_THROW(RingOrderBoxGenerator::SplitByRange(3, std::vector<int>{}), AntLogic::ArgumentError);
    EXPECT_THROW(RingOrderBoxGenerator::SplitByRange(3, std::vector<int>{0, 5}), AntLogic::ArgumentError);
}

TEST(TierSplit, EveryCountSumsUpWithTiersBeforeTheLast)
{
    // The lists include a single tier of 1, where nothing can be left over, and lists with gaps
    // such as 4 and 6, where some counts cannot be made from tiers alone.
    const std::vector<std::vector<int>> tierLists = {{5, 10, 15, 20, 25, 30}, {1}, {3, 4}, {2, 7, 9}, {4, 6}};
    for (const auto& tiers : tierLists) {
        for (int c = 1; c <= 200; ++c) {
            const std::vector<int> split = RingOrderBoxGenerator::SplitByRange(c, tiers);
            ASSERT_FALSE(split.empty()) << c;
            EXPECT_EQ(std::accumulate(split.begin(), split.end(), 0), c) << c;
            // The last piece is left out of the check because it may be the leftover; all pieces
            // before it must be real tiers.
            for (std::size_t i = 0; i + 1 < split.size(); ++i) {
                EXPECT_TRUE(std::find(tiers.begin(), tiers.end(), split[i]) != tiers.end()) << c << " piece " << i;
            }
        }
    }
}

TEST(RandomBoxGenerator, RefusesBadParametersInOrder)
{
    const AntLevelConfig cfg = Rings(3, 3, {1, 2});
    struct Case {
        RandomBoxGenerator::Params p;
        std::string message;
        bool outOfRange;
    };
    RandomBoxGenerator::Params noColumns;
    noColumns.BoxColumns = 0;
    noColumns.AntRange.clear(); // the column check comes first
    // Each of the first three parameter sets also breaks a rule that is checked later. The message
    // then proves the order: columns, empty range, box limit, tier values.
    RandomBoxGenerator::Params noRange;
    noRange.AntRange.clear();
    noRange.MaxBoxes = 0;
    RandomBoxGenerator::Params noMax;
    noMax.MaxBoxes = 0;
    noMax.AntRange = {0, 5};
    RandomBoxGenerator::Params zeroTier;
    zeroTier.AntRange = {5, 0};
    const Case cases[] = {
        {noColumns, "BoxColumns 必须 ≥ 1", true},
        {noRange, "AntRange 不能为空", false},
        {noMax, "MaxBoxes 必须 ≥ 1", true},
        {zeroTier, "AntRange 档位必须 ≥ 1", false},
    };
    for (const Case& c : cases) {
        modelerror::ExpectModelError(
            [&] { RandomBoxGenerator::Generate(cfg, c.p); },
            {c.outOfRange ? typeid(AntLogic::ArgumentOutOfRangeError) : typeid(AntLogic::ArgumentError),
             "p",
             c.message,
             {}},
            c.message);
    }
}

// Colour 1: 48 cells, colour 2: 16 cells and a big block of hp 12, colour 4: a cave stock of 3.
AntLevelConfig Mixed()
{
    AntLevelConfig cfg = Rings(8, 8, {1, 1, 2, 2});
    BigBlockConfig block;
    block.id = 1;
    block.hp = 12;
    block.color = 2;
    // The block lists one cell but has 12 hit points; its ants follow the hit points, giving
    // colour 2 a total of 16 + 12 = 28.
    block.cells = std::vector<PixelRef>{{0, 0}};
    cfg.bigBlocks.emplace(1, block);
    CaveConfig cave;
    cave.id = 1;
    // The first argument is a count: the optional list is created with one copy of the item.
    cave.items.emplace(1, CaveItemConfig{4, 3});
    cfg.caves.emplace(1, cave);
    return cfg;
}

TEST(RandomBoxGenerator, CarriesEveryColoursAntsAndStaysWithinTheColumns)
{
    const AntLevelConfig cfg = Mixed();
    for (const int seed : {0, 1, 7, 12345, -3}) {
        RandomBoxGenerator::Params p;
        p.Seed = seed;
        p.BoxColumns = 4;
        const std::vector<AntBoxConfig> boxes = RandomBoxGenerator::Generate(cfg, p);
        // Splitting and dealing must not change the total of any colour, whatever the seed.
        EXPECT_EQ(AntsByColor(boxes), CarryCost::ByColor(cfg)) << seed;
        // 48 -> [15, 30, 3], 28 -> [25, 3], 3 -> [3]; splits go on until only pieces of 5 and the
        // leftovers remain: 9 + 1 + 5 + 1 + 1 boxes, below MaxBoxes 20.
        EXPECT_EQ(boxes.size(), 17u) << seed;
        int previous = 0;
        for (const AntBoxConfig& box : boxes) {
            // Columns may repeat or be skipped but never go back, so the boxes of one column stand
            // together.
            EXPECT_GE(box.col, previous) << seed << ": grouped by column";
            EXPECT_LT(box.col, 4) << seed;
            previous = box.col;
            EXPECT_FALSE(box.IsQuestionMark);
            EXPECT_EQ(box.ConnectCol, -1);
            EXPECT_EQ(box.specialStatus, 0);
        }
        // Same seed, same boxes.
        EXPECT_EQ(Summary(RandomBoxGenerator::Generate(cfg, p)), Summary(boxes)) << seed;
    }
    // Below that, every split adds one box until MaxBoxes is reached.
    RandomBoxGenerator::Params ten;
    // The first cut gives 6 boxes, so four splits reach 10. The count depends on the limit and not
    // on the seed.
    ten.MaxBoxes = 10;
    EXPECT_EQ(RandomBoxGenerator::Generate(cfg, ten).size(), 10u);
    RandomBoxGenerator::Params a;
    RandomBoxGenerator::Params b;
    b.Seed = 99;
    // Both parameter sets are equal apart from the seed, so the difference must come from it.
    EXPECT_NE(Summary(RandomBoxGenerator::Generate(cfg, a)), Summary(RandomBoxGenerator::Generate(cfg, b)));
}

TEST(RandomBoxGenerator, SplitsOnlyWhileBelowTheBoxCountAndOnlySplittableTiers)
{
    const AntLevelConfig cfg = Mixed();
    // The first split already gives 6 boxes: nothing is split further, only the columns are drawn.
    RandomBoxGenerator::Params few;
    // MaxBoxes ends the splitting; it is no hard cap on the result. With a single column the drawn
    // columns are all 0, which lets the whole list be compared.
    few.MaxBoxes = 3;
    few.BoxColumns = 1;
    EXPECT_EQ(Summary(RandomBoxGenerator::Generate(cfg, few)),
              (std::vector<DealtBox>{{1, 15, 0}, {1, 30, 0}, {1, 3, 0}, {2, 25, 0}, {2, 3, 0}, {4, 3, 0}}));

    // Pieces of 5 and leftovers such as 3 are never split: the result stays below MaxBoxes.
    AntLevelConfig small = Rings(2, 2, {1}); // colour 1: 4 cells
    small.pixels->push_back(PixelEntry{0, 0, 2, false});
    for (int i = 0; i < 4; ++i) {
        // The same cell is entered four times, and each entry counts as one ant.
        small.pixels->push_back(PixelEntry{1, 1, 3, false}); // colour 3: 4 ants
    }
    RandomBoxGenerator::Params p;
    p.BoxColumns = 1;
    // The colours hold 4, 1 and 4 ants, all under the smallest default tier, so each stays one
    // box.
    EXPECT_EQ(Summary(RandomBoxGenerator::Generate(small, p)).size(), 3u);
    p.AntRange = {1, 2, 4};
    // 4 -> 2 + 2 -> 1 + 1 ...: with tiers 1, 2 and 4 every piece above 1 splits, down to 9 single ants.
    const std::vector<AntBoxConfig> singles = RandomBoxGenerator::Generate(small, p);
    EXPECT_EQ(singles.size(), 9u);
    for (const AntBoxConfig& box : singles) {
        EXPECT_EQ(box.antCount, 1);
    }
}

TEST(RandomBoxGenerator, AnEmptyPictureGivesNoBoxes)
{
    EXPECT_TRUE(RandomBoxGenerator::Generate(AntLevelConfig{}, RandomBoxGenerator::Params{}).empty());
}

TEST(RingOrderBoxGenerator, DealsOuterRingsFirstAndMergesInnerLayersOutward)
{
    // Rings 0 and 1 of colour 1 (20 and 12 cells), ring 2 of colour 2 (4 cells).
    const AntLevelConfig cfg = Rings(6, 6, {1, 1, 2});
    struct Case {
        int layerCount;
        int maxBoxes;
        std::vector<DealtBox> expected;
    };
    // With one ring per layer the pieces are 20, then 10 and 2, then 4. They are dealt to columns
    // 0, 1, 2 and 0 again, and the result lists them by column. In the second case those 4 boxes
    // exceed the limit of 3, so layers merge: colour 1 now has 32 ants, cut into 30 + 2.
    const Case cases[] = {
        {1, 20, {{1, 20, 0}, {2, 4, 0}, {1, 10, 1}, {1, 2, 2}}},
        {1, 3, {{1, 30, 0}, {1, 2, 1}, {2, 4, 2}}},
        {3, 20, {{1, 30, 0}, {1, 2, 1}, {2, 4, 2}}},
        {1, 0, {{1, 30, 0}, {1, 2, 1}, {2, 4, 2}}},  // no lower limit: everything merges into one layer
        {9, 20, {{1, 30, 0}, {1, 2, 1}, {2, 4, 2}}}, // a layer count beyond the depth is one layer
    };
    for (const Case& c : cases) {
        RingOrderBoxGenerator::Params p;
        p.LayerCount = c.layerCount;
        p.MaxBoxes = c.maxBoxes;
        EXPECT_EQ(Summary(RingOrderBoxGenerator::Generate(cfg, p)), c.expected)
            << "LayerCount " << c.layerCount << " MaxBoxes " << c.maxBoxes;
        // No seed is involved, so two runs must agree exactly.
        EXPECT_EQ(Summary(RingOrderBoxGenerator::Generate(cfg, p)), Summary(RingOrderBoxGenerator::Generate(cfg, p)));
    }
}

TEST(RingOrderBoxGenerator, SpreadsBoxesEvenlyAndSplitsEachLayerOnItsOwn)
{
    // Colour 3 on rings 0 and 2 (layers 0 and 2 with LayerCount 1), colour 5 on ring 1.
    const AntLevelConfig cfg = Rings(10, 10, {3, 5, 3, 0, 0});
    RingOrderBoxGenerator::Params p;
    p.LayerCount = 1;
    p.BoxColumns = 4;
    // The high limit keeps the layers from merging. Colour 3 is therefore cut as 36 and 20
    // separately, not as 56.
    p.MaxBoxes = 100;
    const std::vector<AntBoxConfig> boxes = RingOrderBoxGenerator::Generate(cfg, p);
    // 36 -> [5, 30, 1]; 28 -> [25, 3]; 20 -> [20]: 6 boxes over 4 columns, 2 2 1 1.
    EXPECT_EQ(Summary(boxes),
              (std::vector<DealtBox>{{3, 5, 0}, {5, 3, 0}, {3, 30, 1}, {3, 20, 1}, {3, 1, 2}, {5, 25, 3}}));
    std::map<int, int> perColumn;
    for (const AntBoxConfig& box : boxes) {
        ++perColumn[box.col];
    }
    // The spread concerns the number of boxes, not ants: column 1 holds 50 ants and column 2 just
    // one.
    EXPECT_EQ(perColumn, (std::map<int, int>{{0, 2}, {1, 2}, {2, 1}, {3, 1}}));
}

TEST(RingOrderBoxGenerator, CountsPixelsAndBigBlocksOnly)
{
    // Colour 0 adds no entries, but the pixel list itself exists, so entries can be pushed below.
    AntLevelConfig cfg = Rings(7, 7, {0, 0, 0, 0});    // nothing drawn yet
    cfg.pixels->push_back(PixelEntry{3, 3, 0, false}); // colour 0 neither adds ants nor deepens
    cfg.pixels->push_back(PixelEntry{0, 6, 6, true});  // hidden cells count like any other
    cfg.pixels->push_back(std::nullopt);
    BigBlockConfig block;
    block.id = 1;
    block.hp = 10;
    block.color = 6;
    block.cells = std::vector<PixelRef>{{3, 3}, {3, 2}, {2, 2}, {2, 3}}; // rings 3 and 2: counted once at 2
    cfg.bigBlocks.emplace();
    cfg.bigBlocks->push_back(block);
    BigBlockConfig noCells = block;
    // A block without cells has no ring to belong to and must add nothing, although it keeps its
    // 10 hit points.
    noCells.cells = std::vector<PixelRef>{};
    cfg.bigBlocks->push_back(noCells);
    CaveConfig cave;
    cave.items.emplace(1, CaveItemConfig{6, 50});
    cfg.caves.emplace(1, cave);
    RingOrderBoxGenerator::Params p;
    p.LayerCount = 1;
    // One ant comes from the hidden pixel on ring 0 and ten from the block on ring 2. The cave's
    // 50 ants are left out, unlike in the random generator.
    EXPECT_EQ(Summary(RingOrderBoxGenerator::Generate(cfg, p)), (std::vector<DealtBox>{{6, 1, 0}, {6, 10, 1}}));

    // A cell outside the grid counts as the outer ring instead of indexing outside the layers.
    cfg.pixels->push_back(PixelEntry{-2, 40, 6, false});
    // The stray pixel joins the hidden one in the outer layer, raising the first box from 1 to 2.
    EXPECT_EQ(Summary(RingOrderBoxGenerator::Generate(cfg, p)), (std::vector<DealtBox>{{6, 2, 0}, {6, 10, 1}}));
    EXPECT_TRUE(RingOrderBoxGenerator::Generate(AntLevelConfig{}, p).empty());
}

TEST(RingOrderBoxGenerator, RefusesBadParametersInOrder)
{
    const AntLevelConfig cfg = Rings(3, 3, {1, 2});
    struct Case {
        int boxColumns;
        std::vector<int> range;
        int layerCount;
        std::string message;
        bool outOfRange;
    };
    // Each of the first three cases also holds a fault that is checked later. LayerCount is
    // refused before the tier values are looked at, as the third case shows with both wrong.
    const Case cases[] = {
        {0, {}, 0, "BoxColumns 必须 ≥ 1", true},
        {2, {}, 0, "AntRange 不能为空", false},
        {2, {0}, 0, "LayerCount 必须 ≥ 1", true},
        {2, {3, -1}, 1, "AntRange 档位必须 ≥ 1", false},
    };
    for (const Case& c : cases) {
        RingOrderBoxGenerator::Params p;
        p.BoxColumns = c.boxColumns;
        p.AntRange = c.range;
        p.LayerCount = c.layerCount;
        modelerror::ExpectModelError(
            [&] { RingOrderBoxGenerator::Generate(cfg, p); },
            {c.outOfRange ? typeid(AntLogic::ArgumentOutOfRangeError) : typeid(AntLogic::ArgumentError),
             "p",
             c.message,
             {}},
            c.message);
    }
}

} // namespace
