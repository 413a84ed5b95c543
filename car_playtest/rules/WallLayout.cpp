/*
 * Lists the cells round and inside a grid that hold walls, then works out one wall's shape and
 * inner corners from its neighbours. The caller supplies the board through callbacks, and up means
 * row + 1.
 */
#include "car_playtest/rules/WallLayout.h"

namespace CarRules {

std::vector<Cell> WallCells(int mapWidth, int mapHeight, const CellTest& gridCellExists, const CellTest& barrierAt)
{
    std::vector<Cell> walls;
    for (int row = -kWallRowsBelow; row <= mapHeight - 1; ++row) {
        for (int col = -kWallColumnsBeside; col <= mapWidth + kWallColumnsBeside - 1; ++col) {
            const std::string key = CellKey(row, col);
            // The order of the tests means barrierAt is asked only about cells that exist in the
            // grid.
            if (!gridCellExists(key) || barrierAt(key)) {
                walls.push_back({row, col});
            }
        }
    }
    return walls;
}

BarrierShape WallShape(const WallTest& wallAt, int row, int col)
{
    return BarrierShapeFromFlags(wallAt(row + 1, col), wallAt(row, col + 1), wallAt(row - 1, col),
                                 wallAt(row, col - 1));
}

std::array<bool, 4> WallCorners(const WallTest& wallAt, int row, int col)
{
    const bool up = wallAt(row + 1, col);
    const bool right = wallAt(row, col + 1);
    const bool down = wallAt(row - 1, col);
    const bool left = wallAt(row, col - 1);
    // With walls above and to the left, the top-left corner is set only while (row + 1, col - 1)
    // is open; a filled diagonal leaves no corner.
    return {up && left && !wallAt(row + 1, col - 1), up && right && !wallAt(row + 1, col + 1),
            right && down && !wallAt(row - 1, col + 1), down && left && !wallAt(row - 1, col - 1)};
}

} // namespace CarRules
