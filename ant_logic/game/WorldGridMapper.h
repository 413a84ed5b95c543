#pragma once

#include "ant_logic/game/GridPos.h"
#include "ant_logic/game/Side.h"
#include "ant_logic/game/Vec3.h"

#include <cstdint>

// Maps picture cells to world points and back: column 0 at the left edge, row 0 at the bottom.
struct WorldGridMapper {
    Vec3 AreaCenter;
    float Step = 0;
    std::int32_t Rows = 0;
    std::int32_t Cols = 0;

    constexpr WorldGridMapper() = default;
    // Stores the four values unchanged.
    constexpr WorldGridMapper(Vec3 areaCenter, float step, std::int32_t rows, std::int32_t cols)
        : AreaCenter(areaCenter), Step(step), Rows(rows), Cols(cols)
    {}

    // The world point of a cell's centre, in single precision.
    Vec3 GridToWorld(GridPos p) const;
    // The cell under a world point (Z ignored), rounded to the nearest cell with halves away from zero;
    // not clamped to the picture.
    GridPos WorldToGrid(Vec3 w) const;
    // A point one world unit outside the middle of an edge; the centre for any other side value.
    Vec3 OutsidePoint(Side side) const;
};
