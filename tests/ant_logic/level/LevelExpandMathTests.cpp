/*
 * Checks that expanding a level adds one empty line on each side of the picture and returns the
 * result as a new level. Positions in the picture move by one in both directions, while
 * column-side data such as boxes, locks and pipes is carried over as it is. Clamps and caves are
 * dropped; for the other lists, absent, empty and null entries must stay distinct.
 */
#include "ant_logic/level/LevelExpandMath.h"

#include "LevelFixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// A 10 x 12 picture: a pixel in every corner, one hidden, and a null entry.
AntLevelConfig Corners()
{
    // Corner pixels are the extreme case: rows 0 and 9 and columns 0 and 11 touch the border, so a
    // missing shift would leave one on the new ring.
    AntLevelConfig cfg;
    cfg.levelId = 77;
    cfg.pixelRows = 10;
    cfg.pixelCols = 12;
    cfg.pixels.emplace();
    cfg.pixels->push_back(PixelEntry{0, 0, 3, false});
    cfg.pixels->push_back(PixelEntry{0, 11, 3, false});
    cfg.pixels->push_back(std::nullopt);
    cfg.pixels->push_back(PixelEntry{9, 0, 4, true});
    cfg.pixels->push_back(PixelEntry{9, 11, 4, false});
    cfg.palette.emplace(1, PaletteEntry{3, 9, 93, 252});
    cfg.boxColumns = 2;
    cfg.boxes.emplace(1, AntBoxConfig{});
    cfg.unsupportedMechanics = "conveyor";
    return cfg;
}

TEST(LevelExpandMath, GrowsThePictureByARingAndMovesEveryPixelInside)
{
    const AntLevelConfig src = Corners();
    const AntLevelConfig out = LevelExpandMath::ExpandRing(src);

    EXPECT_EQ(out.levelId, 77);
    // 10 + 2 and 12 + 2, one line on either side; the last corner (9, 11) becomes (10, 12).
    EXPECT_EQ(out.pixelRows, 12);
    EXPECT_EQ(out.pixelCols, 14);
    ASSERT_TRUE(out.pixels.has_value());
    const std::vector<std::optional<PixelEntry>> expected = {PixelEntry{1, 1, 3, false}, PixelEntry{1, 12, 3, false},
                                                             std::nullopt, PixelEntry{10, 1, 4, true},
                                                             PixelEntry{10, 12, 4, false}};
    EXPECT_EQ(*out.pixels, expected);
    // Row 11 and column 13 are the last of the enlarged picture; together with row 0 and column 0
    // they form the ring that must stay free.
    for (const auto& pixel : *out.pixels) {
        if (!pixel) {
            continue;
        }
        EXPECT_NE(pixel->r, 0);
        EXPECT_NE(pixel->r, 11);
        EXPECT_NE(pixel->c, 0);
        EXPECT_NE(pixel->c, 13);
    }
    // The column side and the free text come along unchanged; the source keeps its picture.
    EXPECT_EQ(out.palette, src.palette);
    EXPECT_EQ(out.boxColumns, 2);
    EXPECT_EQ(out.boxes, src.boxes);
    EXPECT_EQ(out.unsupportedMechanics, src.unsupportedMechanics);
    EXPECT_EQ(src.pixelRows, 10);
    EXPECT_EQ((*src.pixels)[0], (PixelEntry{0, 0, 3, false}));
}

TEST(LevelExpandMath, MovesCoversKeysAndBigBlocksAndDropsClampsAndCaves)
{
    const AntLevelConfig a = LevelFixtures::Fixture("1002");
    const AntLevelConfig outA = LevelExpandMath::ExpandRing(a);
    // Covers and key cells are picture positions and must move with the pixels they lie on; hp and
    // colour stay.
    EXPECT_EQ(outA.iceBlocks->at(0)->coveredPixels, (std::vector<PixelRef>{{2, 2}}));
    EXPECT_EQ(outA.iceBlocks->at(0)->hp, 3);
    EXPECT_EQ(outA.woodenBlocks->at(0)->coveredPixels, (std::vector<PixelRef>{{2, 5}}));
    EXPECT_EQ(outA.keys->at(0)->cells, (std::vector<PixelRef>{{3, 3}, {3, 4}, {4, 3}, {4, 4}}));
    EXPECT_EQ(outA.keys->at(0)->color, 8);
    // Placeholders live in the columns and need no shift.
    EXPECT_EQ(outA.locks, a.locks);
    EXPECT_EQ(outA.hammers, a.hammers);

    const AntLevelConfig b = LevelFixtures::Fixture("1003");
    // Without both lists in the source, their absence afterwards would prove nothing.
    ASSERT_TRUE(b.clamps && b.caves);
    const AntLevelConfig outB = LevelExpandMath::ExpandRing(b);
    EXPECT_FALSE(outB.clamps.has_value());
    EXPECT_FALSE(outB.caves.has_value());
    EXPECT_EQ(outB.pipes, b.pipes);
    const BigBlockConfig& block = *outB.bigBlocks->at(0);
    EXPECT_EQ(block.id, 1);
    EXPECT_EQ(block.hp, 4);
    EXPECT_EQ(block.color, 5);
    EXPECT_EQ(block.cells, (std::vector<PixelRef>{{4, 3}, {4, 4}, {5, 3}, {5, 4}}));
}

TEST(LevelExpandMath, KeepsAbsentEmptyAndNullEntriesApart)
{
    AntLevelConfig src;
    src.pixelRows = 2;
    src.pixelCols = 2;
    src.pixels.emplace(); // empty stays empty
    src.iceBlocks.emplace();
    // A null entry must keep its place, since the checks below read the list by index, and a block
    // without covers must not gain an empty list.
    src.iceBlocks->push_back(std::nullopt);
    src.iceBlocks->push_back(IceBlockConfig{4, 2, std::nullopt});
    BigBlockConfig block;
    block.hiddenPixels.emplace();
    block.hiddenPixels->push_back(std::nullopt);
    block.hiddenPixels->push_back(PixelEntry{1, 0, 6, true});
    src.bigBlocks.emplace(1, block);

    const AntLevelConfig out = LevelExpandMath::ExpandRing(src);
    ASSERT_TRUE(out.pixels.has_value());
    EXPECT_TRUE(out.pixels->empty());
    EXPECT_FALSE(out.woodenBlocks.has_value());
    EXPECT_FALSE(out.keys.has_value());
    ASSERT_EQ(out.iceBlocks->size(), 2u);
    EXPECT_FALSE(out.iceBlocks->at(0).has_value());
    EXPECT_FALSE(out.iceBlocks->at(1)->coveredPixels.has_value());
    EXPECT_FALSE(out.bigBlocks->at(0)->cells.has_value());
    // Hidden pixels inside a big block shift like ordinary ones, (1, 0) to (2, 1), and the null
    // before them is kept.
    const std::vector<std::optional<PixelEntry>> hidden = {std::nullopt, PixelEntry{2, 1, 6, true}};
    EXPECT_EQ(out.bigBlocks->at(0)->hiddenPixels, hidden);
}

TEST(LevelExpandMath, ExpandingTwiceMovesByTwo)
{
    const AntLevelConfig src = LevelFixtures::Fixture("1002");
    const AntLevelConfig twice = LevelExpandMath::ExpandRing(LevelExpandMath::ExpandRing(src));
    // Each pass adds 2 to height and width but 1 to a coordinate, hence 4 here and 2 in the loop.
    EXPECT_EQ(twice.pixelRows, src.pixelRows + 4);
    EXPECT_EQ(twice.pixelCols, src.pixelCols + 4);
    // The sizes are asserted first because the loop indexes both lists together; it also relies on
    // the fixture having no null pixels.
    ASSERT_EQ(twice.pixels->size(), src.pixels->size());
    for (std::size_t i = 0; i < src.pixels->size(); ++i) {
        EXPECT_EQ(twice.pixels->at(i)->r, src.pixels->at(i)->r + 2) << i;
        EXPECT_EQ(twice.pixels->at(i)->c, src.pixels->at(i)->c + 2) << i;
    }
}

} // namespace
