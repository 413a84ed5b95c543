#pragma once
// What the layout stages share with the exit test: the board's bounds, and the test over pieces held
// by pointer, so that a trial adds one piece without copying the list.

#include "car_editor/generator/LevelAutoGenerator.h"

#include <vector>

namespace LevelAutoGenerator {

/// True when (row, col) is a cell of a width x height board.
inline bool IsOnBoard(int row, int col, int width, int height)
{
    return row >= 0 && col >= 0 && row < height && col < width;
}

/// The exit test over the pieces in list order.
bool ExitTest(const std::vector<const BlockConfig*>& pieces, int width, int height, ExitSearch search);

} // namespace LevelAutoGenerator
