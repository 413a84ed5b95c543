// The car puzzle's vocabulary: colour tables, shapes, cell keys, storage targets, rounding.

#include "car_playtest/rules/CarVocabulary.h"

#include <gtest/gtest.h>

namespace {

using CarRules::Cell;

// The indices 12 and -1 lie on either side of the table, so both ends of the range check are
// covered, for the colour and for its name.
TEST(CarVocabulary, ColoursOutsideTheTableAreWhite)
{
    const BlockGameColorConst::Rgba white{1, 1, 1, 1};
    EXPECT_EQ(BlockGameColorConst::GetColor(12), white);
    EXPECT_EQ(BlockGameColorConst::GetColor(-1), white);
    EXPECT_EQ(BlockGameColorConst::GetColorChineseName(-1), "白色");
    EXPECT_EQ(BlockGameColorConst::GetColorChineseName(12), "白色");
    EXPECT_EQ(BlockGameColorConst::GetColor(BlockColor::Yellow),
              (BlockGameColorConst::Rgba{1.0f, 0.92156863f, 0.015686275f, 1.0f}));
    EXPECT_EQ(BlockGameColorConst::GetColorChineseName(BlockColor::Teal), "蓝绿");
    EXPECT_EQ(BlockGameColorConst::GetColorChineseName(BlockColor::Lemon), "柠色");
    EXPECT_EQ(BlockColorName(BlockColor::Red), "Red");
    // The cast makes a value that has no name, and the function falls back to its digits.
    EXPECT_EQ(BlockColorName(static_cast<BlockColor>(14)), "14");
}

TEST(CarVocabulary, WallShapesComeFromTheirFlags)
{
    // The flags are up, right, down, left, worth 8, 4, 2 and 1. Up and down give 8 + 2 = 10, and
    // the label lists the flags in the same order.
    const BarrierShape upAndDown = CarRules::BarrierShapeFromFlags(true, false, true, false);
    EXPECT_EQ(upAndDown, BarrierShape::Shape_1_0_1_0);
    EXPECT_EQ(static_cast<int>(upAndDown), 10);
    EXPECT_EQ(CarRules::BarrierShapeLabel(upAndDown), "1_0_1_0");
    EXPECT_EQ(BarrierShapeName(upAndDown), "Shape_1_0_1_0");
    // Runs through all 16 combinations, so the enum values must stay equal to the bit patterns.
    for (int value = 0; value < 16; ++value) {
        const bool up = value & 8, right = value & 4, down = value & 2, left = value & 1;
        EXPECT_EQ(static_cast<int>(CarRules::BarrierShapeFromFlags(up, right, down, left)), value);
    }
}

TEST(CarVocabulary, StorageTargetsAndCellKeys)
{
    // Up adds one to the row, so row 0 is the bottom. Left from column 0 gives column -1: the
    // target is not checked against the board here.
    const struct {
        int row, col;
        TargetDirection direction;
        const char* key;
    } rows[] = {
        {2, 3, TargetDirection::Up, "3_3"},
        {2, 3, TargetDirection::Down, "1_3"},
        {2, 0, TargetDirection::Left, "2_-1"},
        {2, 3, TargetDirection::Right, "2_4"},
    };
    for (const auto& row : rows) {
        const std::optional<Cell> target = CarRules::TargetCell(row.row, row.col, row.direction);
        ASSERT_TRUE(target);
        EXPECT_EQ(CarRules::CellKey(*target), row.key);
    }
    EXPECT_FALSE(CarRules::TargetCell(2, 3, TargetDirection::None));
    // A direction outside the enum is treated like None and has no target.
    EXPECT_FALSE(CarRules::TargetCell(2, 3, static_cast<TargetDirection>(7)));

    EXPECT_EQ(CarRules::ParseCellKey("-1_2"), (Cell{-1, 2}));
    // A leading space and a plus sign are accepted, as are negative numbers.
    EXPECT_EQ(CarRules::ParseCellKey(" 3_+5"), (Cell{3, 5}));
    // Each key breaks one rule: a missing or empty part, a part too many, a letter, or a number
    // too large for an int.
    for (const char* bad : {"3", "3_", "_3", "1_2_3", "a_1", "1_99999999999", "1__2"}) {
        EXPECT_FALSE(CarRules::ParseCellKey(bad)) << bad;
    }
}

TEST(CarVocabulary, RoundingIsHalfToEven)
{
    // Ties go to the even neighbour: 2.5 to 2 but 3.5 to 4, and -1.5 to -2. The values 14.4 and
    // 2.75 are no ties and round to the nearest.
    const struct {
        float value;
        int rounded;
    } rows[] = {{2.5f, 2}, {3.5f, 4},  {14.4f, 14}, {4.5f, 4},  {0.5f, 0},
                {1.5f, 2}, {2.75f, 3}, {-0.5f, 0},  {-1.5f, -2}};
    for (const auto& row : rows) {
        EXPECT_EQ(CarRules::RoundHalfEven(row.value), row.rounded) << row.value;
    }
}

TEST(CarVocabulary, ScreenRatiosAndResourceNames)
{
    EXPECT_FLOAT_EQ(BlockGameConst::Radio(720, 1280), 1.0f);
    EXPECT_FLOAT_EQ(BlockGameConst::WidthRadio(1080), 1.5f);
    // The screen's 2160 / 1080 = 2 is divided by the reference 16:9, about 1.7778, which gives
    // 1.125.
    EXPECT_NEAR(BlockGameConst::ScaleRadio(1080, 2160), 2.0f / 1.7777778f, 1e-6);
    // Some paths carry a number for the colour and others its name: Red is 9 here but spelled out
    // in the next path.
    EXPECT_EQ(CarRules::PlombBlockMaterialPath(BlockColor::Red), "Materials/PlombBlock_9");
    EXPECT_EQ(CarRules::LegoMaterialPath(BlockColor::Red), "Materials/Y_Lego_Red");
    EXPECT_EQ(CarRules::TrashSpritePath(BlockColor::Blue, 2), "Sprites/Trash/4_2");
    EXPECT_EQ(CarRules::HiddenTrashSpritePath(1), "Sprites/Trash/none_1");
    EXPECT_EQ(CarRules::ElementTemplatePath(BlockElementType::Ice), "Prefabs/Elements/IceElement");
    EXPECT_EQ(CarRules::BlockTemplatePath(BlockType::Barrier), "Prefabs/Blocks/BarrierItem");
    EXPECT_EQ(CarRules::SlotBarSpritePath(BlockColor::Black), "Sprites/Slot/slot_color11");
}

} // namespace
