#pragma once

#include "ant_logic/game/GameGeometry.h"
#include "ant_logic/game/GridPos.h"
#include "ant_logic/game/PathGeometry.h"
#include "ant_logic/game/RoutePlan.h"
#include "ant_logic/game/Side.h"
#include "ant_logic/game/Vec3.h"
#include "ant_logic/game/WorldGridMapper.h"
#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/pathfinding/AStarPathfinder.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

class AntEntity;
class AntGameConfig;
class CaveTracker;
class PixelGrid;

// Plans every leg of an ant's circuit: from its slot up to the corridor, along the corridor to the side
// its target was scanned from, into the picture to the pixel, picking it up, back out, down the corridor
// to a bottom corner and into the hole. One per level, owned by the rules engine; keeps nothing per ant.
class AntRoutePlanner {
public:
    // No geometry yet: every plan before SetGeometry throws invalid-operation.
    AntRoutePlanner(const PixelGrid& grid, const AntGameConfig& config);

    // The level's cave tracker, or null without caves.
    void InjectCaves(const CaveTracker* caves);
    // Copies the corridor, the mapper, the blocked nodes and the hole, then re-adds the cave cells.
    void SetGeometry(const GameGeometry& geo);
    // Takes out the nodes added for caves and adds the cells the live caves occupy now; nodes the scene
    // blocked stay blocked.
    void SyncCaveBlocked();

    // The slot's start point, where its ants are placed.
    Vec3 OuterSlotStartFor(int slotIdx) const;

    // Each leg starts where the ant stands (its SegmentTarget; the slot start for the first).
    // Slot start up to the corridor's bottom edge, round the hole's island when it is in the way.
    RoutePlan PlanToEntry(const AntEntity& ant) const;
    // Along the corridor, turning its corners, to the entry cell on the ant's target side.
    RoutePlan PlanToEntryLine(const AntEntity& ant) const;
    // Grid search from the entry cell to the target pixel; the ant keeps it as its inbound path.
    RoutePlan PlanToPixel(const AntEntity& ant) const;
    // Standing still for PickupDuration.
    RoutePlan PlanPickingUp(const AntEntity& ant) const;
    // The inbound path walked backwards; a fresh exit search when it has one point or none.
    RoutePlan PlanRetraceExit(const AntEntity& ant) const;
    // Grid search to the entry cell of the exit side, recomputed against the current picture.
    RoutePlan PlanToExit(const AntEntity& ant) const;
    // From the exit cell out to the corridor and down to a bottom corner; not for a Bottom exit.
    RoutePlan PlanToCorridor(const AntEntity& ant) const;
    // Straight into the hole; its duration is the distance over the effective speed.
    RoutePlan PlanToHole(const AntEntity& ant) const;

    // The nodes no path may enter now (scene nodes plus cave cells).
    const std::unordered_set<GridPos>& BlockedNodes() const { return m_Blocked; }

private:
    // Throws invalid-operation until SetGeometry has run.
    void RequireGeometry() const;
    const PathGeometry& Path() const;
    const WorldGridMapper& Mapper() const;
    bool IsLeftHalf(GridPos pixel) const;
    bool IsEdgeWalkable(int r, int c) const;
    // The edge cell through which an ant enters (or leaves) for a target on that side.
    GridPos EntryPixelFor(Side side, GridPos target) const;
    Vec3 PointOnSideEdge(Side side, Vec3 p) const;
    Vec3 Corner(bool left, bool top) const;
    // The corridor's turn corners between the bottom edge and the side, bottom up: none for Bottom, one
    // for Left and Right, two on the given half for Top; none at all for a value outside the
    // enumeration, which each caller refuses in its own words.
    struct CornerList {
        std::array<Vec3, 2> Points;
        std::size_t Count = 0;
        Vec3* begin() { return Points.data(); }
        Vec3* end() { return Points.data() + Count; }
        const Vec3* begin() const { return Points.data(); }
        const Vec3* end() const { return Points.data() + Count; }
    };
    std::optional<CornerList> CornersUpTo(Side side, bool left) const;
    // Grid search from the node under `from` to goal, falling back to an L-shape; throws when both fail.
    WaypointList SearchPath(Vec3 from, GridPos goal, std::string_view context) const;
    WaypointList ToWorld(const std::vector<GridPos>& nodes) const;

    const PixelGrid& m_Grid;
    const AntGameConfig& m_Config;
    std::optional<PathGeometry> m_Path;
    std::optional<WorldGridMapper> m_Mapper;
    std::unordered_set<GridPos> m_Blocked;
    const CaveTracker* m_Caves = nullptr;
    std::unordered_set<GridPos> m_CaveBlocked;
    std::vector<PixelRef> m_CaveCellBuffer;
    Vec3 m_HoleCenter;
    float m_IslandHalfWidth = 0;
    // Reused by every grid search of this level's ants; plans stay const, as they change no plan state.
    mutable AStarPathfinder::SearchBuffers m_Search;
};
