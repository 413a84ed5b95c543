/*
 * Converts between picture cells and world points, measuring both from the centre of the area, and
 * places points just beyond its edges.
 */
#include "ant_logic/game/WorldGridMapper.h"

#include <cmath>

Vec3 WorldGridMapper::GridToWorld(GridPos p) const
{
    // Offset from the middle column: with 5 columns and Step 2, column 0 lies 4 left of the
    // centre; with 4 columns the centre falls between columns 1 and 2.
    const float col = static_cast<float>(p.X) - static_cast<float>(Cols - 1) * 0.5f;
    const float row = static_cast<float>(p.Y) - static_cast<float>(Rows - 1) * 0.5f;
    return Vec3(AreaCenter.X + col * Step, AreaCenter.Y + row * Step, AreaCenter.Z);
}

GridPos WorldGridMapper::WorldToGrid(Vec3 w) const
{
    // Inverts GridToWorld, so Step must not be 0, as it is in a default-constructed mapper.
    const float col = (w.X - AreaCenter.X) / Step + static_cast<float>(Cols - 1) * 0.5f;
    const float row = (w.Y - AreaCenter.Y) / Step + static_cast<float>(Rows - 1) * 0.5f;
    return GridPos(static_cast<std::int32_t>(std::round(static_cast<double>(col))),
                   static_cast<std::int32_t>(std::round(static_cast<double>(row))));
}

Vec3 WorldGridMapper::OutsidePoint(Side side) const
{
    // Measured to the outer cell edge: 5 columns of Step 2 give 5, so Left lies 6 from the centre.
    const float halfWidth = Step * static_cast<float>(Cols) * 0.5f;
    const float halfHeight = Step * static_cast<float>(Rows) * 0.5f;
    switch (side) {
    case Side::Bottom: return Vec3(AreaCenter.X, AreaCenter.Y - halfHeight - 1.0f, AreaCenter.Z);
    case Side::Left: return Vec3(AreaCenter.X - halfWidth - 1.0f, AreaCenter.Y, AreaCenter.Z);
    case Side::Right: return Vec3(AreaCenter.X + halfWidth + 1.0f, AreaCenter.Y, AreaCenter.Z);
    case Side::Top: return Vec3(AreaCenter.X, AreaCenter.Y + halfHeight + 1.0f, AreaCenter.Z);
    }
    return AreaCenter;
}
