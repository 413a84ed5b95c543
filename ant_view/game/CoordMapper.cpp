/*
 * Wraps the model's mapper, converting engine vectors to Vec3 and back around each call, so no
 * mapping arithmetic is repeated here.
 */
#include "ant_view/game/CoordMapper.h"

CoordMapper::CoordMapper(const engine::Vector3& areaCenter, float cellSize, std::int32_t rows, std::int32_t cols)
    : AreaCenter(areaCenter),
      CellSize(cellSize),
      Rows(rows),
      Cols(cols),
      _math(ToVec3(areaCenter), cellSize, rows, cols)
{}

engine::Vector3 CoordMapper::GridToWorld(GridPos p) const { return ToVector3(_math.GridToWorld(p)); }

GridPos CoordMapper::WorldToGrid(const engine::Vector3& world) const { return _math.WorldToGrid(ToVec3(world)); }

engine::Vector3 CoordMapper::OutsidePoint(Side side) const
{
    // Another value skips the switch and gets the area's centre.
    switch (side) {
    case Side::Bottom:
    case Side::Left:
    case Side::Right:
    case Side::Top: return ToVector3(_math.OutsidePoint(side));
    }
    return AreaCenter;
}
