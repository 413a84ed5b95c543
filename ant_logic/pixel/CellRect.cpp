/*
 * Reduces a list of cells to its inclusive bounding rectangle and expands a rectangle back into
 * the full list of its cells.
 */
#include "ant_logic/pixel/CellRect.h"

#include <algorithm>

CellRect CellRect::FromPixels(const PixelRefList& pixels)
{
    return pixels ? FromPixels(*pixels) : CellRect(0, 0, -1, -1);
}

CellRect CellRect::FromPixels(const std::vector<PixelRef>& pixels)
{
    if (pixels.empty()) {
        return CellRect(0, 0, -1, -1);
    }
    // Seeded from a real cell rather than from zeros, so a group lying away from the origin is not
    // stretched to include (0, 0). A single cell gives one row and one column.
    CellRect rect(pixels.front().r, pixels.front().c, pixels.front().r, pixels.front().c);
    for (const PixelRef& p : pixels) {
        rect.MinR = std::min(rect.MinR, p.r);
        rect.MinC = std::min(rect.MinC, p.c);
        rect.MaxR = std::max(rect.MaxR, p.r);
        rect.MaxC = std::max(rect.MaxC, p.c);
    }
    return rect;
}

std::vector<GridPos> CellRect::ToGridPosArray() const
{
    std::vector<GridPos> cells;
    if (Rows() <= 0 || Cols() <= 0) {
        return cells;
    }
    cells.reserve(static_cast<std::size_t>(Rows()) * static_cast<std::size_t>(Cols()));
    for (std::int32_t r = MinR; r <= MaxR; ++r) {
        for (std::int32_t c = MinC; c <= MaxC; ++c) {
            cells.emplace_back(c, r);
        }
    }
    return cells;
}
