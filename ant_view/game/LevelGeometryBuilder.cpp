/*
 * Turns scene objects into the geometry the model plans paths with. Build comes first: it samples
 * the hole's collider into blocked cells and a half width. BuildGameGeometry then joins that data
 * with the corridor's edges, the slot positions and the picture mapping. The corridor frame is
 * measured as it stands at that moment, so ApplyCorridorFrameHeight has to run before it.
 */
#include "ant_view/game/LevelGeometryBuilder.h"

#include "ant_logic/game/AntGameConfig.h"
#include "ant_logic/game/AntHoleGeometry.h"
#include "ant_logic/game/PathGeometry.h"
#include "ant_logic/game/WorldGridMapper.h"
#include "ant_logic/level/AntLevelConfig.h"
#include "ant_view/game/CoordMapper.h"
#include "ant_view/game/PixelAreaFrameView.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"

#include <memory>

void LevelGeometryBuilder::ApplyCorridorFrameHeight(engine::RectTransform* corridorFrame,
                                                    const engine::RectTransform* pixelAreaFrame)
{
    if (corridorFrame == nullptr || pixelAreaFrame == nullptr) {
        return;
    }
    // One unit taller than the picture frame: a height of 20 gives 21. The width is left as it is.
    corridorFrame->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                             pixelAreaFrame->GetRect().height + 1.0f);
}

LevelGeometryData LevelGeometryBuilder::Build(const engine::Collider* holeCollider, const CoordMapper* mapper) const
{
    // A disabled collider gives back the queried point itself as the closest one, so every sampled
    // cell would count as blocked. It is therefore treated as no hole at all.
    if (holeCollider != nullptr && (!holeCollider->Enabled() || !holeCollider->GetGameObject().ActiveInHierarchy())) {
        engine::Log::Warning(
            "[Ant] AntHole Collider 已禁用(或其物体未激活)——按「无洞障碍」处理(空 blocked + 孤岛半宽 0,关卡仍可玩)。"
            "若非有意,请在 AntGameScene 的 AntNest/AntHole 上重新启用 BoxCollider;误禁会让 ClosestPoint "
            "把全图标成洞障碍,蚂蚁进画即抛「PlanToPixel 几何不可达」。");
        holeCollider = nullptr;
    }
    LevelGeometryData data;
    if (holeCollider == nullptr) {
        return data;
    }
    if (mapper != nullptr) {
        // The scan goes beyond the picture on all sides, furthest below it. For 30 rows and 20
        // columns y runs from -20 to 37 and x from -8 to 27; cells outside that range are never
        // marked.
        for (std::int32_t y = -20; y <= mapper->Rows + 7; ++y) {
            for (std::int32_t x = -8; x <= mapper->Cols + 7; ++x) {
                const engine::Vector3 p = mapper->GridToWorld(GridPos(x, y));
                const engine::Vector3 q = holeCollider->ClosestPoint(p);
                const engine::Vector3 d = q - p;
                // The closest point to a cell inside the collider is the cell's own point. The
                // limit is on the squared distance, so a cell within 0.01 units of the collider
                // counts as blocked too.
                if (d.x * d.x + d.y * d.y + d.z * d.z < 0.0001f) {
                    data.BlockedNodes.insert(GridPos(x, y));
                }
            }
        }
    }
    // Extents are half sizes: bounds 3 wide give 1.5. This is set even without a mapper.
    data.IslandHalfWidth = holeCollider->GetBounds().extents.x;
    return data;
}

std::vector<Vec3> LevelGeometryBuilder::ReadCorridorFrameWorldEdges(const engine::RectTransform* corridorFrame,
                                                                    const engine::Vector3& areaCenter,
                                                                    const CoordMapper& mapper)
{
    if (corridorFrame != nullptr) {
        const engine::Vector3 size = PixelAreaFrameView::RectTransformWorldSize(*corridorFrame);
        const engine::Vector3 c = corridorFrame->Position();
        const float w = size.x;
        const float h = size.y;
        // Midpoints in the order bottom, left, right, top, which the fallback below keeps. A frame
        // 15 by 20 centred on (0, 2) gives bottom y = -8, left x = -7.5, right x = 7.5 and top y =
        // 12.
        return {Vec3(c.x, c.y - h / 2, c.z), Vec3(c.x - w / 2, c.y, c.z), Vec3(c.x + w / 2, c.y, c.z),
                Vec3(c.x, c.y + h / 2, c.z)};
    }
    engine::Log::Warning(
        "[Ant/ADR 0022] _corridorFrame 未配置,走廊边回退到像素图边派生。请在 AntField 下配 "
        "CorridorFrame 节点(Width=15,挂 CorridorFrameView)并在 AntGameNode 挂引用,否则走廊不贴背景画板边。");
    const engine::Vector3 c = areaCenter;
    // The fallback takes the points of the outermost cells, so it needs at least one row and one
    // column.
    const engine::Vector3 first = mapper.GridToWorld(GridPos(0, 0));
    const engine::Vector3 right = mapper.GridToWorld(GridPos(mapper.Cols - 1, 0));
    const engine::Vector3 top = mapper.GridToWorld(GridPos(0, mapper.Rows - 1));
    return {Vec3(c.x, first.y, c.z), Vec3(first.x, c.y, c.z), Vec3(right.x, c.y, c.z), Vec3(c.x, top.y, c.z)};
}

GameGeometry LevelGeometryBuilder::BuildGameGeometry(const engine::Vector3& areaCenter, const AntLevelConfig& level,
                                                     const std::vector<engine::Vector3>& slotPositions,
                                                     const engine::Vector3& holePosition, const LevelGeometryData& data,
                                                     const AntGameConfig& config,
                                                     const engine::RectTransform* corridorFrame,
                                                     const CoordMapper& mapper) const
{
    std::vector<Vec3> edges = ReadCorridorFrameWorldEdges(corridorFrame, areaCenter, mapper);
    std::vector<Vec3> starts;
    for (const engine::Vector3& slot : slotPositions) {
        starts.push_back(CoordMapper::ToVec3(slot));
    }
    // Without slots the origin stands in, so that PathGeometry gets at least one start.
    if (starts.empty()) {
        starts.emplace_back(0.0f, 0.0f, 0.0f);
    }
    PathGeometry path(std::move(edges), std::move(starts));
    // Built from the config and the level, not from mapper. Both must have the same centre, cell
    // size and grid size, or the blocked cells would not line up with the picture.
    const WorldGridMapper picture(CoordMapper::ToVec3(areaCenter), config.CellSize, level.pixelRows, level.pixelCols);
    const AntHoleGeometry hole(CoordMapper::ToVec3(holePosition), data.IslandHalfWidth);
    // The blocked set is copied, so the result does not depend on data staying alive.
    return GameGeometry(std::move(path), picture, std::make_shared<GameGeometry::NodeSet>(data.BlockedNodes), hole);
}
