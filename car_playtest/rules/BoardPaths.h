#pragma once
// Whether a piece has a free way out of the board through the top row, and that way. A breadth-first
// search from the start cell, neighbours in the order above, below, left, right; the start cell itself
// is never examined and the top-row cell reached must be free.

#include "car_playtest/rules/CarVocabulary.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CarRules {

/// A test on a cell key (occupied by a piece; an existing grid cell).
using CellTest = std::function<bool(const std::string& key)>;

/// True when the start is in the top row, or a path of cells that are not occupied leads to a free
/// top-row cell.
bool CanReachTop(int startRow, int startCol, int mapHeight, int mapWidth, const CellTest& occupied);
/// The same through cells that gridStateChecker accepts as well (an empty test accepts every cell).
bool CanReachTop(int startRow, int startCol, int mapHeight, int mapWidth, const CellTest& occupied,
                 const CellTest& gridStateChecker);
/// A test on a cell by row and column (only cells on the board are asked).
using CellBlocked = std::function<bool(int row, int col)>;
/// CanReachTop over a test by row and column: the same search without forming cell keys.
bool CanReachTopCells(int startRow, int startCol, int mapHeight, int mapWidth, const CellBlocked& blocked);
/// The cells from the start to the first top-row cell reached (the start alone when it is in the top
/// row); nothing when no way leads out.
std::optional<std::vector<Cell>> GetPathToTop(int startRow, int startCol, int mapHeight, int mapWidth,
                                              const CellTest& occupied);

} // namespace CarRules
