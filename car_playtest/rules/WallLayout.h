#pragma once
// The ring of walls round the play grid and each wall's look: walls fill the ten rows below the grid
// and four columns on each side up to the top row, plus every barrier cell; nothing stands above the
// top row, which stays open as the exit.

#include "car_playtest/rules/BoardPaths.h"
#include "car_playtest/rules/CarVocabulary.h"

#include <array>
#include <functional>
#include <vector>

namespace CarRules {

/// Lowest wall row, and the wall columns beyond each side of the grid.
inline constexpr int kWallRowsBelow = 10;
inline constexpr int kWallColumnsBeside = 4;

/// The wall cells, rows -10 to mapHeight - 1 and within each row columns -4 to mapWidth + 3: a cell
/// where gridCellExists says no, or where barrierAt says a barrier stands.
std::vector<Cell> WallCells(int mapWidth, int mapHeight, const CellTest& gridCellExists, const CellTest& barrierAt);

/// Whether a wall stands at a cell.
using WallTest = std::function<bool(int row, int col)>;

/// The shape from the walls above, right, below and left.
BarrierShape WallShape(const WallTest& wallAt, int row, int col);
/// Inner corners in the order top-left, top-right, bottom-right, bottom-left: two walls on those sides
/// with no wall on the diagonal between them.
std::array<bool, 4> WallCorners(const WallTest& wallAt, int row, int col);

} // namespace CarRules
