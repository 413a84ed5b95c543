#pragma once

#include "ant_logic/game/GridPos.h"
#include "ant_logic/level/AntLevelConfig.h"

#include <cstdint>
#include <vector>

// The bounding rectangle of a group of picture cells, all bounds inclusive; the view sizes and places
// multi-cell overlays (caves, key clusters, big blocks, covers) with it.
struct CellRect {
    std::int32_t MinR = 0;
    std::int32_t MinC = 0;
    std::int32_t MaxR = 0;
    std::int32_t MaxC = 0;

    constexpr CellRect() = default;
    constexpr CellRect(std::int32_t minR, std::int32_t minC, std::int32_t maxR, std::int32_t maxC)
        : MinR(minR), MinC(minC), MaxR(maxR), MaxC(maxC)
    {}

    constexpr std::int32_t Rows() const { return MaxR - MinR + 1; }
    constexpr std::int32_t Cols() const { return MaxC - MinC + 1; }

    // The smallest rectangle holding every cell; (0, 0, -1, -1), zero rows and columns, for none.
    static CellRect FromPixels(const PixelRefList& pixels);
    static CellRect FromPixels(const std::vector<PixelRef>& pixels);
    // Rows x Cols cells, rows ascending and columns ascending within a row, X = column, Y = row.
    std::vector<GridPos> ToGridPosArray() const;

    friend bool operator==(const CellRect&, const CellRect&) = default;
};
