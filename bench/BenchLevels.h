#pragma once
// The benchmarks' levels: a square picture coloured by a rule, its ants packed into boxes colour by
// colour and dealt round-robin to the box columns.

#include "ant_logic/level/AntLevelConfig.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

/// The colour (1 to colors) of the cell at a row and column.
using ColorOfCell = std::function<int(int row, int col)>;
/// The ant counts of the boxes that carry a colour's cells.
using BoxesOfColor = std::function<std::vector<int>(int cells)>;

/// count boxes sharing the cells as evenly as they can, the first ones one ant larger.
inline BoxesOfColor EvenBoxes(int count)
{
    return [count](int cells) {
        std::vector<int> boxes;
        for (int b = 0; b < count; ++b) {
            boxes.push_back(cells / count + (b < cells % count ? 1 : 0));
        }
        return boxes;
    };
}

/// Boxes of at most `ants` ants, the last one taking what is left.
inline BoxesOfColor BoxesOfAtMost(int ants)
{
    return [ants](int cells) {
        std::vector<int> boxes;
        for (int left = cells; left > 0; left -= ants) {
            boxes.push_back(std::min(ants, left));
        }
        return boxes;
    };
}

/// A side x side level of `colors` colours with `columns` box columns; each colour has a palette entry.
inline AntLevelConfig SquareLevel(int side, int colors, int columns, const ColorOfCell& colorOf,
                                  const BoxesOfColor& boxesOf)
{
    AntLevelConfig cfg;
    cfg.pixelRows = side;
    cfg.pixelCols = side;
    cfg.boxColumns = columns;
    cfg.pixels.emplace();
    cfg.palette.emplace();
    cfg.boxes.emplace();
    std::vector<int> cellsOfColor(static_cast<std::size_t>(colors) + 1, 0);
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            const int color = colorOf(r, c);
            cfg.pixels->push_back(PixelEntry{r, c, color, false});
            ++cellsOfColor[static_cast<std::size_t>(color)];
        }
    }
    int dealt = 0;
    for (int color = 1; color <= colors; ++color) {
        cfg.palette->push_back(PaletteEntry{color, 0, 0, 0});
        for (const int ants : boxesOf(cellsOfColor[static_cast<std::size_t>(color)])) {
            AntBoxConfig box;
            box.col = dealt++ % columns;
            box.color = color;
            box.antCount = ants;
            cfg.boxes->push_back(box);
        }
    }
    return cfg;
}

} // namespace bench
