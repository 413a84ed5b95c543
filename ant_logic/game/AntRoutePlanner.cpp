/*
 * Works out where each leg of an ant's walk ends and how it gets there: a polyline through the
 * corridor round the picture, a searched path across its cells, or just a target and a duration.
 * SetGeometry must come first; it also merges the cave cells into the blocked set that the
 * searches use. Plans read the ant without changing it and mostly start from its SegmentTarget,
 * the end of the leg before, so they have to be asked for in walking order.
 */
#include "ant_logic/game/AntRoutePlanner.h"

#include "ant_logic/ant/AntEntity.h"
#include "ant_logic/game/AntGameConfig.h"
#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/pathfinding/AStarPathfinder.h"
#include "ant_logic/pathfinding/ManhattanHeuristic.h"
#include "ant_logic/pixel/CaveTracker.h"
#include "ant_logic/pixel/PixelGrid.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using AntLogic::Format;

namespace {

// Adds a point unless it equals the last one exactly.
void AppendIfDistinct(std::vector<Vec3>& path, const Vec3& p)
{
    if (path.empty() || !(path.back() == p)) {
        path.push_back(p);
    }
}

WaypointList Share(std::vector<Vec3> points) { return std::make_shared<const std::vector<Vec3>>(std::move(points)); }

// A Top exit runs down the corridor on the side of the picture half its pixel lies in.
Side CorridorExitSideFor(Side exitSide, bool leftHalf)
{
    switch (exitSide) {
    case Side::Left:
    case Side::Right: return exitSide;
    case Side::Top: return leftHalf ? Side::Left : Side::Right;
    case Side::Bottom:
        throw AntLogic::ArgumentError(Format("CorridorExitSideFor 不接受 ExitSide={0}(Bottom 方向不走走廊)", exitSide));
    }
    return exitSide; // not an enumerator: the corner table below refuses it
}

} // namespace

AntRoutePlanner::AntRoutePlanner(const PixelGrid& grid, const AntGameConfig& config) : m_Grid(grid), m_Config(config) {}

// Only keeps the pointer, so the tracker must outlive its use here. Cave cells enter the blocked
// set at the next SetGeometry or SyncCaveBlocked.
void AntRoutePlanner::InjectCaves(const CaveTracker* caves) { m_Caves = caves; }

void AntRoutePlanner::SetGeometry(const GameGeometry& geo)
{
    m_Path = geo.Path();
    m_Mapper = geo.PixelMapper();
    // A copy, because SyncCaveBlocked adds and erases nodes in it.
    m_Blocked = *geo.BlockedNodes();
    // The new set holds no cave nodes yet, so none may be taken out of it as if they were.
    m_CaveBlocked.clear();
    m_HoleCenter = geo.Hole().Center();
    m_IslandHalfWidth = geo.Hole().HalfWidth();
    SyncCaveBlocked();
}

// Takes out the nodes that the last sync added, then adds the cells caves occupy now. It has to
// run again after the caves change, or searches go on using the old cells.
void AntRoutePlanner::SyncCaveBlocked()
{
    if (m_Caves == nullptr) {
        return;
    }
    for (const GridPos& node : m_CaveBlocked) {
        m_Blocked.erase(node);
    }
    m_CaveBlocked.clear();
    // Tested after the erasing, so that the nodes of the last cave are freed once no cave is left.
    if (!m_Caves->HasCaves()) {
        return;
    }
    m_CaveCellBuffer.clear();
    m_Caves->FillOccupiedCells(m_CaveCellBuffer);
    for (const PixelRef& cell : m_CaveCellBuffer) {
        const GridPos node(cell.c, cell.r);
        // Only nodes that were not blocked already are remembered as the caves' own. If the
        // geometry blocks (3,4) and a cave covers (3,4) and (3,5), just (3,5) is recorded, and the
        // next sync leaves (3,4) blocked.
        if (m_Blocked.insert(node).second) {
            m_CaveBlocked.insert(node);
        }
    }
}

// Every plan starts here, so that none reads a corridor, mapper or hole that was never set.
void AntRoutePlanner::RequireGeometry() const
{
    if (!m_Path || !m_Mapper) {
        throw AntLogic::InvalidOperationError("AntRoutePlanner: SetGeometry must be called before the first plan");
    }
}

const PathGeometry& AntRoutePlanner::Path() const
{
    RequireGeometry();
    return *m_Path;
}

const WorldGridMapper& AntRoutePlanner::Mapper() const
{
    RequireGeometry();
    return *m_Mapper;
}

Vec3 AntRoutePlanner::OuterSlotStartFor(int slotIdx) const { return Path().OuterSlotStartFor(slotIdx); }

// The division rounds down, so a middle column counts as right: of 9 columns, 0 to 3 are left and
// 4 to 8 right.
bool AntRoutePlanner::IsLeftHalf(GridPos pixel) const { return pixel.X < m_Grid.Cols() / 2; }

bool AntRoutePlanner::IsEdgeWalkable(int r, int c) const
{
    // Lets EntryPixelFor probe past either end of an edge without reading outside the grid.
    if (!m_Grid.InBounds(r, c)) {
        return false;
    }
    return m_Grid.GetCell(r, c).IsOpenSpace();
}

// Picks the cell by which an ant crosses the given side: the one in line with the target, else the
// nearest open one along that edge. Row 0 is the bottom row.
GridPos AntRoutePlanner::EntryPixelFor(Side side, GridPos target) const
{
    GridPos anchor;
    bool alongRow = false;
    switch (side) {
    case Side::Bottom:
        anchor = GridPos(target.X, 0);
        alongRow = true;
        break;
    case Side::Left: anchor = GridPos(0, target.Y); break;
    case Side::Right: anchor = GridPos(m_Grid.Cols() - 1, target.Y); break;
    case Side::Top:
        anchor = GridPos(target.X, m_Grid.Rows() - 1);
        alongRow = true;
        break;
    default: return target;
    }
    if (IsEdgeWalkable(anchor.Y, anchor.X)) {
        return anchor;
    }
    // Slide along the edge, the cell further on before the cell back at each distance.
    const int steps = alongRow ? m_Grid.Cols() - 1 : m_Grid.Rows() - 1;
    // With 5 columns and the anchor at column 3, the cells tried are 4, 2, 5, 1, 6, 0 and so on,
    // those outside being refused. A distance of one less than the edge's length reaches the far
    // end from any anchor.
    for (int i = 1; i <= steps; ++i) {
        for (const int offset : {i, -i}) {
            const GridPos p = alongRow ? GridPos(anchor.X + offset, anchor.Y) : GridPos(anchor.X, anchor.Y + offset);
            if (IsEdgeWalkable(p.Y, p.X)) {
                return p;
            }
        }
    }
    // No cell on this edge is open; the anchor comes back even though it is not walkable itself.
    return anchor;
}

// Moves p straight onto the corridor line of a side: Top and Bottom keep its X, Left and Right
// keep its Y. Z is taken from the bottom edge in every case, so corridor points share one depth.
// SideEdges must hold an entry at each Side's index.
Vec3 AntRoutePlanner::PointOnSideEdge(Side side, Vec3 p) const
{
    const std::vector<Vec3>& edges = Path().SideEdges();
    const Vec3& bottom = edges[static_cast<std::size_t>(Side::Bottom)];
    switch (side) {
    case Side::Bottom: return Vec3(p.X, bottom.Y, bottom.Z);
    case Side::Left: return Vec3(edges[static_cast<std::size_t>(Side::Left)].X, p.Y, bottom.Z);
    case Side::Right: return Vec3(edges[static_cast<std::size_t>(Side::Right)].X, p.Y, bottom.Z);
    case Side::Top: return Vec3(p.X, edges[static_cast<std::size_t>(Side::Top)].Y, bottom.Z);
    }
    throw AntLogic::ArgumentError(Format("CorridorExitOnEdge 不接受 side={0}(Side 是 byte 枚举,不应达此分支)", side));
}

// Lists the corridor corners between the bottom edge and a side, in the order met going up. Only
// Top looks at left, to choose which way round. Bottom gives an empty list, which is not the same
// as no list: that stands for a value outside the enumeration, and the callers throw on it.
std::optional<AntRoutePlanner::CornerList> AntRoutePlanner::CornersUpTo(Side side, bool left) const
{
    switch (side) {
    case Side::Bottom: return CornerList{};
    case Side::Left: return CornerList{{Corner(true, false)}, 1};
    case Side::Right: return CornerList{{Corner(false, false)}, 1};
    case Side::Top: return CornerList{{Corner(left, false), Corner(left, true)}, 2};
    }
    return std::nullopt;
}

Vec3 AntRoutePlanner::Corner(bool left, bool top) const
{
    const std::vector<Vec3>& edges = Path().SideEdges();
    const Vec3& bottom = edges[static_cast<std::size_t>(Side::Bottom)];
    return Vec3(left ? edges[static_cast<std::size_t>(Side::Left)].X : edges[static_cast<std::size_t>(Side::Right)].X,
                top ? edges[static_cast<std::size_t>(Side::Top)].Y : bottom.Y, bottom.Z);
}

WaypointList AntRoutePlanner::ToWorld(const std::vector<GridPos>& nodes) const
{
    if (nodes.empty()) {
        return nullptr;
    }
    std::vector<Vec3> points;
    points.reserve(nodes.size());
    for (const GridPos& node : nodes) {
        points.push_back(Mapper().GridToWorld(node));
    }
    return Share(std::move(points));
}

// Tries A* first, then an L-shaped connection, both against the same blocked set, and throws if
// neither reaches the goal. The start is snapped to its grid node, so the path is made of node
// positions and need not contain the exact point passed in.
WaypointList AntRoutePlanner::SearchPath(Vec3 from, GridPos goal, std::string_view context) const
{
    const GridPos start = Mapper().WorldToGrid(from);
    const ManhattanHeuristic manhattan;
    if (auto found = AStarPathfinder::FindPath(m_Grid, start, goal, manhattan, &m_Blocked, m_Search)) {
        return ToWorld(*found);
    }
    if (auto lShape = AStarPathfinder::TryLShapeConnect(m_Grid, start, goal, &m_Blocked)) {
        return ToWorld(*lShape);
    }
    throw AntLogic::InvalidOperationError(
        Format("{0} A* 返回 null 且两条 L 形兜底都穿障:start={1} goal={2} 几何不可达。", context, start, goal) +
        "正常关卡下 RingScanner 已保证目标像素渗流可达,本异常表明 ScanRing/A*/几何不一致(不变量破坏)。");
}

RoutePlan AntRoutePlanner::PlanToEntry(const AntEntity& ant) const
{
    RequireGeometry();
    const PathGeometry& path = Path();
    const Vec3 start = path.OuterSlotStartFor(ant.SlotIndex);
    const Vec3 staging = path.StagingPointFor(ant.SlotIndex);
    const float w = m_IslandHalfWidth;
    RoutePlan plan;
    // With the hole at X 0, w 1 and a cell of 0.5, a staging point at X 0.8 takes the detour: to X
    // 0 at 1.5 below the hole's centre, sideways to X -1.5 or 1.5, then up to the bottom edge. A
    // staging point at X 1.2 is clear of the island and is walked to directly.
    if (w > 0 && std::fabs(staging.X - m_HoleCenter.X) <= w) {
        // Straight up would cross the hole's island: go one cell below it, then round it.
        const float cell = m_Config.CellSize;
        const float y0 = m_HoleCenter.Y - w - cell;
        // The target's half decides the side, as it does for a Top entry in PlanToEntryLine, so
        // the ant rounds the hole on the side it will go on along.
        const float x1 = IsLeftHalf(ant.TargetPixel) ? m_HoleCenter.X - (cell + w) : m_HoleCenter.X + (cell + w);
        const float bottomY = path.SideEdges()[static_cast<std::size_t>(Side::Bottom)].Y;
        std::vector<Vec3> points;
        points.reserve(4);
        points.push_back(start);
        AppendIfDistinct(points, Vec3(m_HoleCenter.X, y0, start.Z));
        AppendIfDistinct(points, Vec3(x1, y0, start.Z));
        AppendIfDistinct(points, Vec3(x1, bottomY, start.Z));
        plan.Target = Vec3(x1, bottomY, start.Z);
        plan.Path = Share(std::move(points));
    } else {
        plan.Target = staging;
        plan.Path = Share({start, staging});
    }
    return plan;
}

// Leads the ant through the corridor to its entry cell. For a Top target in the left half the
// points are where it stands, the bottom left corner, the top left corner, the top edge in line
// with the entry cell, and the cell itself.
RoutePlan AntRoutePlanner::PlanToEntryLine(const AntEntity& ant) const
{
    RequireGeometry();
    const Side side = ant.TargetSide;
    const GridPos entry = EntryPixelFor(side, ant.TargetPixel);
    const Vec3 e = Mapper().GridToWorld(entry);
    // Judged by the target and not by the entry cell, which may have slid into the other half;
    // PlanToEntry and PlanToCorridor use the same test, so the legs agree on a side.
    const std::optional<CornerList> corners = CornersUpTo(side, IsLeftHalf(ant.TargetPixel));
    if (!corners) {
        throw AntLogic::ArgumentError(
            Format("EntryLineTurnCorners 不接受 side={0}(Side 是 byte 枚举,不应达此分支)", side));
    }
    std::vector<Vec3> points;
    points.reserve(corners->Count + 3);
    points.push_back(ant.SegmentTarget);
    for (const Vec3& corner : *corners) {
        AppendIfDistinct(points, corner);
    }
    // Lines the ant up with the entry cell's column or row, so that the last stretch goes straight
    // in.
    AppendIfDistinct(points, PointOnSideEdge(side, e));
    AppendIfDistinct(points, e);
    RoutePlan plan;
    plan.Target = e;
    plan.Path = Share(std::move(points));
    return plan;
}

RoutePlan AntRoutePlanner::PlanToPixel(const AntEntity& ant) const
{
    RequireGeometry();
    RoutePlan plan;
    plan.Path = SearchPath(ant.SegmentTarget, ant.TargetPixel, "PlanToPixel");
    plan.Target = Mapper().GridToWorld(ant.TargetPixel);
    return plan;
}

RoutePlan AntRoutePlanner::PlanPickingUp(const AntEntity& ant) const
{
    RequireGeometry();
    RoutePlan plan;
    plan.Target = ant.SegmentTarget;
    plan.Duration = m_Config.PickupDuration;
    return plan;
}

// Walks the inbound path backwards, which needs no new search and ends at the point where that
// path began. Without an inbound path of at least two points there is nothing to retrace, and
// PlanToExit searches for a way out instead.
RoutePlan AntRoutePlanner::PlanRetraceExit(const AntEntity& ant) const
{
    RequireGeometry();
    if (!ant.InboundPath || ant.InboundPath->size() <= 1) {
        return PlanToExit(ant);
    }
    // Reversed into a new list, since the inbound one is shared and constant.
    std::vector<Vec3> back(ant.InboundPath->rbegin(), ant.InboundPath->rend());
    RoutePlan plan;
    plan.Target = ant.InboundPath->front();
    plan.Path = Share(std::move(back));
    return plan;
}

RoutePlan AntRoutePlanner::PlanToExit(const AntEntity& ant) const
{
    RequireGeometry();
    // Found afresh from the exit side and the target, so it can be another edge cell than the one
    // the ant came in by.
    const GridPos goal = EntryPixelFor(ant.ExitSide, ant.TargetPixel);
    RoutePlan plan;
    plan.Path = SearchPath(ant.SegmentTarget, goal, "PlanToExit");
    plan.Target = Mapper().GridToWorld(goal);
    return plan;
}

// Takes the ant from the edge cell out to the corridor and down to the exit at its foot. For Top
// in the left half that is the top edge, the top left corner, the bottom left corner and the Left
// exit.
RoutePlan AntRoutePlanner::PlanToCorridor(const AntEntity& ant) const
{
    RequireGeometry();
    const bool left = IsLeftHalf(ant.TargetPixel);
    const Side corridorSide = CorridorExitSideFor(ant.ExitSide, left);
    // The way out runs the corridor's corners top down.
    std::optional<CornerList> corners = CornersUpTo(ant.ExitSide, left);
    if (!corners || ant.ExitSide == Side::Bottom) {
        throw AntLogic::ArgumentError(
            Format("CorridorTurnCorners 不接受 side={0}(Bottom 方向不走走廊,Side 是 byte 枚举)", ant.ExitSide));
    }
    std::reverse(corners->begin(), corners->end());
    const Vec3 exit = Path().CornerExitFor(corridorSide);
    std::vector<Vec3> points;
    points.reserve(corners->Count + 3);
    points.push_back(ant.SegmentTarget);
    AppendIfDistinct(points, PointOnSideEdge(ant.ExitSide, ant.SegmentTarget));
    for (const Vec3& corner : *corners) {
        AppendIfDistinct(points, corner);
    }
    AppendIfDistinct(points, exit);
    RoutePlan plan;
    plan.Target = exit;
    plan.Path = Share(std::move(points));
    return plan;
}

// Gives no path, only the hole's centre and the time a straight walk there would take: a distance
// of 6 at speed 2 with multiplier 1.5 lasts 2. Both speed factors must be above zero for the
// duration to mean anything.
RoutePlan AntRoutePlanner::PlanToHole(const AntEntity& ant) const
{
    RequireGeometry();
    RoutePlan plan;
    plan.Target = m_HoleCenter;
    plan.Duration =
        Vec3::Distance(ant.SegmentTarget, m_HoleCenter) / (m_Config.AntMoveSpeed * m_Config.MoveSpeedMultiplier);
    return plan;
}
