// The wall ring round the play grid, its shapes and inner corners.

#include "car_playtest/rules/WallLayout.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using CarRules::Cell;

// A grid of width by height cells whose barriers are listed as row_col keys; Walls asks the layout
// for the wall cells, counting keys within range as grid.
struct Board {
    int width;
    int height;
    std::set<std::string> barriers;

    std::vector<Cell> Walls() const
    {
        const int w = width, h = height;
        return CarRules::WallCells(
            width, height,
            [w, h](const std::string& key) {
                const auto cell = CarRules::ParseCellKey(key);
                return cell && cell->row >= 0 && cell->row < h && cell->col >= 0 && cell->col < w;
            },
            [this](const std::string& key) { return barriers.count(key) != 0; });
    }
};

CarRules::WallTest WallsAt(const std::vector<Cell>& walls)
{
    std::set<std::string> keys;
    for (const Cell& cell : walls) {
        keys.insert(CarRules::CellKey(cell));
    }
    // The set is captured by value so the returned test keeps working after this function's local
    // is gone.
    return [keys](int row, int col) { return keys.count(CarRules::CellKey(row, col)) != 0; };
}

TEST(WallLayout, AOneByOneGridIsRingedByNinetyEightWalls)
{
    const std::vector<Cell> walls = Board{1, 1, {}}.Walls();
    // Rows -10 to 0 and columns -4 to 4 make 11 x 9 = 99 cells, less the one grid cell.
    EXPECT_EQ(walls.size(), 98u);
    EXPECT_EQ(walls.front(), (Cell{-10, -4})) << "rows from the bottom, columns from the left";
    EXPECT_EQ(walls.back(), (Cell{0, 4}));
    for (const Cell& cell : walls) {
        EXPECT_FALSE(cell.row == 0 && cell.col == 0);
        EXPECT_TRUE(cell.row >= -10 && cell.row <= 0 && cell.col >= -4 && cell.col <= 4);
    }
    const CarRules::WallTest wallAt = WallsAt(walls);
    EXPECT_EQ(CarRules::WallShape(wallAt, -1, -1), BarrierShape::Shape_1_1_1_1);
    EXPECT_EQ(CarRules::WallCorners(wallAt, -1, -1), (std::array<bool, 4>{false, true, false, false}))
        << "only the up-right corner: (0, 0) is a grid cell";
    // The cell to the right is (0, 0), a grid cell, so only the walls to the left and below count.
    EXPECT_EQ(CarRules::WallShape(wallAt, 0, -1), BarrierShape::Shape_0_0_1_1) << "nothing above the top row";
    EXPECT_EQ(CarRules::WallShape(wallAt, -1, 0), BarrierShape::Shape_0_1_1_1) << "the grid cell above";
}

TEST(WallLayout, BarriersBecomeWalls)
{
    const Board board{3, 3, {"2_1", "0_0"}};
    const std::vector<Cell> walls = board.Walls();
    const CarRules::WallTest wallAt = WallsAt(walls);
    EXPECT_TRUE(wallAt(2, 1));
    EXPECT_TRUE(wallAt(0, 0));
    EXPECT_FALSE(wallAt(1, 1));
    // A top-row barrier's wall has no wall above it.
    const BarrierShape top = CarRules::WallShape(wallAt, 2, 1);
    EXPECT_EQ(static_cast<int>(top) & 8, 0);
    // The other neighbours, 1_1, 2_0 and 2_2, are plain grid cells, so no side joins a wall.
    EXPECT_EQ(top, BarrierShape::Shape_0_0_0_0);
    // 13 rows by 11 columns give 143 cells; taking off the 9 grid cells and adding back the 2
    // barriers leaves 136.
    EXPECT_EQ(walls.size(), 13u * 11u - 9u + 2u) << "rows -10 to 2, columns -4 to 6";
}

} // namespace
