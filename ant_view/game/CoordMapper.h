#pragma once

#include "ant_logic/game/GridPos.h"
#include "ant_logic/game/Side.h"
#include "ant_logic/game/Vec3.h"
#include "ant_logic/game/WorldGridMapper.h"
#include "engine/math/Vector3.h"

#include <cstdint>

// The level's mapping between picture cells and world points: cell (0, 0) is the bottom-left cell, X
// the column and Y the row. One per level, shared by the field, the nest and the geometry code; the
// numbers come from the model's own mapper, so view and model place a cell at the same point.
class CoordMapper {
public:
    CoordMapper(const engine::Vector3& areaCenter, float cellSize, std::int32_t rows, std::int32_t cols);

    engine::Vector3 GridToWorld(GridPos p) const;
    // The inverse, each axis rounded half away from zero; may lie outside the grid.
    GridPos WorldToGrid(const engine::Vector3& world) const;
    // One world unit beyond the middle of a grid side; the centre for any other value.
    engine::Vector3 OutsidePoint(Side side) const;

    static Vec3 ToVec3(const engine::Vector3& v) { return Vec3(v.x, v.y, v.z); }
    static engine::Vector3 ToVector3(const Vec3& v) { return engine::Vector3(v.X, v.Y, v.Z); }

    engine::Vector3 AreaCenter;
    float CellSize;
    std::int32_t Rows;
    std::int32_t Cols;

private:
    WorldGridMapper _math;
};
