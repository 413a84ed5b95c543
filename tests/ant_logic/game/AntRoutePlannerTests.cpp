/*
 * Checks the waypoints, end points and durations that AntRoutePlanner gives for each leg of an
 * ant's trip from its slot to a pixel and back to the hole. Scene supplies a small picture with
 * round coordinates, so the expected paths can be worked out by hand, and Walker chains the legs
 * by feeding each plan into an AntEntity. The planner reads the live grid and config, so tests
 * change cells, speed or caves between calls and plan again. Most tests take a single leg through
 * a table of cases; two follow a whole trip, and the last ones cover errors and blocked nodes.
 */
#include "ant_logic/ant/AntEntity.h"
#include "ant_logic/ant/AntPathSegment.h"
#include "ant_logic/game/AntGameConfig.h"
#include "ant_logic/game/AntRoutePlanner.h"
#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/game/GameGeometry.h"
#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/pixel/CaveTracker.h"
#include "ant_logic/pixel/PixelGrid.h"

#include "tests/ant_logic/ExpectModelError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes a path as "(x,y)(x,y)" so that a table can hold it as a literal and a failure prints it
// readably. Z is left out, and a null path becomes "none", distinct from an empty one.
std::string Text(const WaypointList& path)
{
    if (!path) {
        return "none";
    }
    std::string s;
    for (const Vec3& p : *path) {
        s += "(" + AntLogic::FloatText(p.X) + "," + AntLogic::FloatText(p.Y) + ")";
    }
    return s;
}

// A picture of 4 x 4 cells of world size 1 centred at (0, 7.5): cell (c, r) lies at (c - 1.5, r + 6).
// The corridor runs at Y 0.5 and 14.5 and X -7.5 and 7.5; five slots at Y -6, X -5 to 5; the hole at
// (0, -2.5) with an island of half width 0.5.
struct Scene {
    // Members are initialised in the order they are declared, so Grid and Config must stay above
    // Planner, which is built from them. Later changes to either are seen by the planner without
    // setting it up again.
    PixelGrid Grid{4, 4};
    AntGameConfig Config;
    AntRoutePlanner Planner{Grid, Config};

    // Every cell starts solid, so a test opens exactly the cells it needs and anything it does not
    // carve is an obstacle.
    explicit Scene(float islandHalfWidth = 0.5f, std::shared_ptr<GameGeometry::NodeSet> blocked = nullptr)
    {
        Config.CellSize = 1;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                Grid.SetSolid(r, c, 1);
            }
        }
        Planner.SetGeometry(Geometry(islandHalfWidth, std::move(blocked)));
    }

    // Static so that a test can also build a second geometry and hand it to a planner already in
    // use.
    static GameGeometry Geometry(float islandHalfWidth, std::shared_ptr<GameGeometry::NodeSet> blocked)
    {
        std::vector<Vec3> starts;
        for (int i = 0; i < 5; ++i) {
            // Gives X -5, -2.5, 0, 2.5 and 5 for slots 0 to 4, so slot 2 lies straight below the
            // hole.
            starts.emplace_back(-5 + 2.5f * i, -6, 0);
        }
        // The four corridor points are passed as bottom, left, right and top; only one coordinate
        // of each fixes its line.
        const PathGeometry path({Vec3(0, 0.5f, 0), Vec3(-7.5f, 7.5f, 0), Vec3(7.5f, 7.5f, 0), Vec3(0, 14.5f, 0)},
                                starts);
        return GameGeometry(path, WorldGridMapper(Vec3(0, 7.5f, 0), 1, 4, 4), std::move(blocked),
                            AntHoleGeometry(Vec3(0, -2.5f, 0), islandHalfWidth));
    }

    // Takes row before column, whereas GridPos holds the column in X and the row in Y. Tables of
    // GridPos must therefore be carved with (p.Y, p.X).
    void Carve(int r, int c) { Grid.GetCell(r, c).State = CellState::Carried; }
};

// Walks one ant through the circuit the way the engine does: each leg starts where the last one ended.
class Walker {
public:
    // Sets up the ant as it stands before its first leg. SegmentTarget is the slot's start because
    // the next plan begins wherever the last segment ended, and the target is marked pending, so
    // it does not count as open ground until it is exposed.
    Walker(Scene& scene, int slot, GridPos target, Side side) : m_Scene(scene)
    {
        m_Ant.SlotIndex = slot;
        m_Ant.TargetPixel = target;
        m_Ant.TargetSide = side;
        m_Ant.ExitSide = PixelGrid::NearestSide(target.Y, target.X, 4, 4);
        m_Ant.SegmentTarget = scene.Planner.OuterSlotStartFor(slot);
        scene.Grid.MarkPending(target.Y, target.X);
    }

    RoutePlan Move(AntState state, RoutePlan plan)
    {
        // The leg is timed from the current clock, and its end becomes the start of the next one.
        // Plans must therefore be asked for and walked in turn: a plan made before the previous
        // Move would start from an outdated position.
        m_Ant.BeginMoveSegment(state, plan.Target, plan.Path, m_Clock, m_Scene.Config);
        m_Clock = m_Ant.SegmentEndTime;
        return plan;
    }

    RoutePlan Stay(AntState state, RoutePlan plan)
    {
        // A standing leg has no path to derive a time from, so the plan's own Duration sets its
        // end.
        m_Ant.BeginStaticSegment(state, plan.Target, plan.Duration, m_Clock);
        m_Clock = m_Ant.SegmentEndTime;
        return plan;
    }

    // Returned for writing, because the tests set ExitSide themselves between picking up and
    // leaving.
    AntEntity& Ant() { return m_Ant; }
    float Clock() const { return m_Clock; }

private:
    // Held by reference, so the scene has to outlive the walker.
    Scene& m_Scene;
    AntEntity m_Ant;
    float m_Clock = 0;
};

TEST(AntRoutePlannerTest, EveryPlanBeforeSetGeometryThrows)
{
    PixelGrid grid(3, 3);
    AntGameConfig config;
    AntRoutePlanner planner(grid, config);
    AntEntity ant;
    // Left is a side that PlanToCorridor accepts, so the error here can only come from the missing
    // geometry.
    ant.ExitSide = Side::Left;
    EXPECT_THROW(planner.OuterSlotStartFor(0), AntLogic::InvalidOperationError);
    EXPECT_THROW(planner.PlanToEntry(ant), AntLogic::InvalidOperationError);
    EXPECT_THROW(planner.PlanToEntryLine(ant), AntLogic::InvalidOperationError);
    EXPECT_THROW(planner.PlanToPixel(ant), AntLogic::InvalidOperationError);
    EXPECT_THROW(planner.PlanPickingUp(ant), AntLogic::InvalidOperationError);
    EXPECT_THROW(planner.PlanRetraceExit(ant), AntLogic::InvalidOperationError);
    EXPECT_THROW(planner.PlanToExit(ant), AntLogic::InvalidOperationError);
    EXPECT_THROW(planner.PlanToCorridor(ant), AntLogic::InvalidOperationError);
    // Bottom is refused with an ArgumentError once a geometry is set. Getting
    // InvalidOperationError here shows that the geometry is checked before the side.
    ant.ExitSide = Side::Bottom;
    EXPECT_THROW(planner.PlanToCorridor(ant), AntLogic::InvalidOperationError);
    EXPECT_THROW(planner.PlanToHole(ant), AntLogic::InvalidOperationError);
}

TEST(AntRoutePlannerTest, SlotLegSkirtsTheIsland)
{
    struct Case {
        const char* name;
        float island;
        int slot;
        GridPos target;
        const char* path;
        Vec3 end;
    };
    // The island's lower edge is at -2.5 - 0.5 = -3, and the detour runs one cell below it at Y
    // -4. It then moves 0.5 + 1 = 1.5 sideways, to the left for target columns 0 and 1 and to the
    // right for 2 and 3, before going up to the corridor at Y 0.5.
    const Case cases[] = {
        {"beside the island: straight up", 0.5f, 1, {0, 0}, "(-2.5,-6)(-2.5,0.5)", Vec3(-2.5f, 0.5f, 0)},
        {"above the hole, left half", 0.5f, 2, {1, 2}, "(0,-6)(0,-4)(-1.5,-4)(-1.5,0.5)", Vec3(-1.5f, 0.5f, 0)},
        {"above the hole, right half", 0.5f, 2, {2, 2}, "(0,-6)(0,-4)(1.5,-4)(1.5,0.5)", Vec3(1.5f, 0.5f, 0)},
        {"no island", 0, 2, {1, 2}, "(0,-6)(0,0.5)", Vec3(0, 0.5f, 0)},
    };
    for (const Case& k : cases) {
        Scene scene(k.island);
        AntEntity ant;
        ant.SlotIndex = k.slot;
        ant.TargetPixel = k.target;
        const RoutePlan plan = scene.Planner.PlanToEntry(ant);
        EXPECT_EQ(Text(plan.Path), k.path) << k.name;
        EXPECT_EQ(plan.Target, k.end) << k.name;
        // A plan with a path leaves Duration at 0; the time comes from the length of the
        // waypoints.
        EXPECT_EQ(plan.Duration, 0) << k.name;
    }
}

TEST(AntRoutePlannerTest, DetourPointOnTheSlotStartIsNotRepeated)
{
    // Built without Scene because it needs a slot start of its own. The path must hold (0,-4)
    // once: repeating it would add a leg of length zero.
    PixelGrid grid(4, 4);
    AntGameConfig config;
    config.CellSize = 1;
    AntRoutePlanner planner(grid, config);
    // The slot starts exactly one cell below the island: its first detour point.
    const PathGeometry path({Vec3(0, 0.5f, 0), Vec3(-7.5f, 7.5f, 0), Vec3(7.5f, 7.5f, 0), Vec3(0, 14.5f, 0)},
                            {Vec3(0, -4, 0)});
    planner.SetGeometry(GameGeometry(path, WorldGridMapper(Vec3(0, 7.5f, 0), 1, 4, 4), nullptr,
                                     AntHoleGeometry(Vec3(0, -2.5f, 0), 0.5f)));
    // A default ant is enough: it uses slot 0, the only one here, and its target lies in the left
    // half.
    AntEntity ant;
    EXPECT_EQ(Text(planner.PlanToEntry(ant).Path), "(0,-4)(-1.5,-4)(-1.5,0.5)");
}

TEST(AntRoutePlannerTest, SlotLegDurationsFollowTheWaypoints)
{
    Scene scene;
    AntEntity ant;
    ant.SlotIndex = 2;
    // Column 0 is in the left half, so the leg takes the detour on the left and has four
    // waypoints, hence three durations.
    ant.TargetPixel = GridPos(0, 1);
    const RoutePlan plan = scene.Planner.PlanToEntry(ant);
    // Legs of 2, 1.5 and 4.5 world units at speed 5.
    const auto segment = AntPathSegment::FromWaypoints(plan.Path, scene.Config);
    ASSERT_EQ(segment->SegmentDurations().size(), 3u);
    EXPECT_FLOAT_EQ(segment->SegmentDurations()[0], 0.4f);
    EXPECT_FLOAT_EQ(segment->SegmentDurations()[1], 0.3f);
    EXPECT_FLOAT_EQ(segment->SegmentDurations()[2], 0.9f);
    EXPECT_FLOAT_EQ(segment->TotalDuration(), 1.6f);
    // At double speed every leg takes half as long.
    scene.Config.MoveSpeedMultiplier = 2;
    // The plan is not made again: the multiplier is read when the segment is built from the
    // waypoints.
    EXPECT_FLOAT_EQ(AntPathSegment::FromWaypoints(plan.Path, scene.Config)->TotalDuration(), 0.8f);
}

TEST(AntRoutePlannerTest, CorridorCornersOfTheEntryLine)
{
    struct Case {
        const char* name;
        Side side;
        GridPos target;
        std::vector<GridPos> carved; // (c, r)
        const char* path;
    };
    // Every leg starts at slot 0's staging point (-5, 0.5).
    const Case cases[] = {
        {"bottom: no corner", Side::Bottom, {1, 1}, {{1, 0}}, "(-5,0.5)(-0.5,0.5)(-0.5,6)"},
        {"left: bottom-left corner", Side::Left, {1, 1}, {{0, 1}}, "(-5,0.5)(-7.5,0.5)(-7.5,7)(-1.5,7)"},
        {"right: bottom-right corner", Side::Right, {2, 2}, {{3, 2}}, "(-5,0.5)(7.5,0.5)(7.5,8)(1.5,8)"},
        {"top, left half: up the left side",
         Side::Top,
         {1, 2},
         {{1, 3}},
         "(-5,0.5)(-7.5,0.5)(-7.5,14.5)(-0.5,14.5)(-0.5,9)"},
        {"top, right half: up the right side",
         Side::Top,
         {2, 2},
         {{2, 3}},
         "(-5,0.5)(7.5,0.5)(7.5,14.5)(0.5,14.5)(0.5,9)"},
    };
    for (const Case& k : cases) {
        Scene scene;
        for (const GridPos& p : k.carved) {
            scene.Carve(p.Y, p.X);
        }
        AntEntity ant;
        ant.TargetPixel = k.target;
        ant.TargetSide = k.side;
        // Stands in for the leg from the slot, which would have ended at this point.
        ant.SegmentTarget = Vec3(-5, 0.5f, 0);
        const RoutePlan plan = scene.Planner.PlanToEntryLine(ant);
        EXPECT_EQ(Text(plan.Path), k.path) << k.name;
        EXPECT_EQ(plan.Target, plan.Path->back()) << k.name;
    }
    Scene scene;
    AntEntity ant;
    // A value outside the enumeration has no corners to turn at and must raise an error instead of
    // giving a path without them.
    ant.TargetSide = static_cast<Side>(4);
    ant.SegmentTarget = Vec3(-5, 0.5f, 0);
    modelerror::ExpectModelError([&] { scene.Planner.PlanToEntryLine(ant); },
                                 {typeid(AntLogic::ArgumentError),
                                  {},
                                  "EntryLineTurnCorners 不接受 side=4(Side 是 byte 枚举,不应达此分支)",
                                  {}});
}

TEST(AntRoutePlannerTest, EntrySlidesToTheNearestOpenEdgeCell)
{
    struct Case {
        const char* name;
        Side side;
        GridPos target;
        std::vector<GridPos> carved; // (c, r)
        Vec3 entry;
    };
    // The anchor is the edge cell in line with the target. If it is closed, the search widens
    // along the edge and prefers the higher index at equal distance: for a target in column 2 with
    // columns 1 and 3 open, column 3 wins and the entry is at X 1.5. With nothing open the anchor
    // itself is returned.
    const Case cases[] = {
        {"anchor open", Side::Bottom, {2, 2}, {{2, 0}, {1, 0}}, Vec3(0.5f, 6, 0)},
        {"equal distance: higher column", Side::Bottom, {2, 2}, {{1, 0}, {3, 0}}, Vec3(1.5f, 6, 0)},
        {"nearer lower column", Side::Bottom, {2, 2}, {{1, 0}}, Vec3(-0.5f, 6, 0)},
        {"equal distance: higher row", Side::Left, {2, 1}, {{0, 0}, {0, 2}}, Vec3(-1.5f, 8, 0)},
        {"far along the edge", Side::Right, {2, 0}, {{3, 3}}, Vec3(1.5f, 9, 0)},
        {"whole edge solid: the anchor", Side::Top, {1, 1}, {}, Vec3(-0.5f, 9, 0)},
    };
    for (const Case& k : cases) {
        Scene scene;
        for (const GridPos& p : k.carved) {
            scene.Carve(p.Y, p.X);
        }
        AntEntity ant;
        ant.TargetPixel = k.target;
        ant.TargetSide = k.side;
        // Only the end of the leg is compared, so any start on the bottom corridor would do.
        ant.SegmentTarget = Vec3(0, 0.5f, 0);
        EXPECT_EQ(scene.Planner.PlanToEntryLine(ant).Target, k.entry) << k.name;
    }
}

TEST(AntRoutePlannerTest, PendingEdgeCellCountsOnlyOnceExposed)
{
    Scene scene;
    // The pending cell is the anchor itself, in row 0 below the target. The three checks change
    // one thing at a time: nothing else open, then column 0 open two cells away, then the anchor
    // exposed, which makes it the nearest open cell again.
    scene.Grid.MarkPending(0, 2);
    AntEntity ant;
    ant.TargetPixel = GridPos(2, 2);
    ant.TargetSide = Side::Bottom;
    EXPECT_EQ(scene.Planner.PlanToEntryLine(ant).Target, Vec3(0.5f, 6, 0)) << "anchor used for lack of any other";
    scene.Carve(0, 0);
    EXPECT_EQ(scene.Planner.PlanToEntryLine(ant).Target, Vec3(-1.5f, 6, 0)) << "the pending anchor is not open";
    scene.Grid.MarkExposed(0, 2);
    EXPECT_EQ(scene.Planner.PlanToEntryLine(ant).Target, Vec3(0.5f, 6, 0));
}

TEST(AntRoutePlannerTest, RouteToTheHoleFromABottomEdgePixel)
{
    Scene scene;
    // The target is in the bottom row, so edge cell and target coincide and the walk inside the
    // picture shrinks to a single point.
    Walker walker(scene, 0, GridPos(1, 0), Side::Bottom);

    const RoutePlan entry = walker.Move(AntState::ToEntry, scene.Planner.PlanToEntry(walker.Ant()));
    EXPECT_EQ(Text(entry.Path), "(-5,-6)(-5,0.5)");
    // From Y -6 to 0.5 is 6.5 units, which takes 1.3 at speed 5.
    EXPECT_FLOAT_EQ(walker.Clock(), 1.3f);

    const RoutePlan line = walker.Move(AntState::ToEntryLine, scene.Planner.PlanToEntryLine(walker.Ant()));
    // The edge cell in line with the target is the target itself; no other bottom cell is open.
    EXPECT_EQ(Text(line.Path), "(-5,0.5)(-0.5,0.5)(-0.5,6)");
    // 4.5 units along the corridor and 5.5 up to the cell make 10, so the leg adds 2.
    EXPECT_FLOAT_EQ(walker.Clock(), 1.3f + 2.0f);

    // A search from the target to itself: one point, which lasts a spawn interval.
    const RoutePlan toPixel = walker.Move(AntState::ToPixel, scene.Planner.PlanToPixel(walker.Ant()));
    EXPECT_EQ(Text(toPixel.Path), "(-0.5,6)");
    // The way in is kept on the ant, since the way out is made from it when it has more than one
    // point.
    EXPECT_EQ(walker.Ant().InboundPath, toPixel.Path);
    EXPECT_FLOAT_EQ(walker.Clock(), 3.3f + 0.25f);

    const RoutePlan pick = walker.Stay(AntState::PickingUp, scene.Planner.PlanPickingUp(walker.Ant()));
    EXPECT_EQ(pick.Path, nullptr);
    EXPECT_EQ(pick.Target, Vec3(-0.5f, 6, 0));
    EXPECT_FLOAT_EQ(pick.Duration, 0.005f);
    // No engine runs here, so the test exposes the picked cell itself; until then it would still
    // be pending and not count as an open exit.
    scene.Grid.MarkExposed(0, 1);

    // One inbound point: a fresh search out to the entry cell, which is the now exposed target.
    walker.Ant().ExitSide = walker.Ant().TargetSide;
    const RoutePlan exit = walker.Move(AntState::ToExit, scene.Planner.PlanRetraceExit(walker.Ant()));
    EXPECT_EQ(Text(exit.Path), "(-0.5,6)");
    EXPECT_EQ(exit.Target, Vec3(-0.5f, 6, 0));

    const RoutePlan hole = scene.Planner.PlanToHole(walker.Ant());
    EXPECT_EQ(hole.Path, nullptr);
    EXPECT_EQ(hole.Target, Vec3(0, -2.5f, 0));
    // From (-0.5, 6) to (0, -2.5) the squares are 0.25 + 72.25 = 72.5. A bottom exit goes to the
    // hole directly, with no corridor leg between.
    EXPECT_FLOAT_EQ(hole.Duration, static_cast<float>(std::sqrt(72.5)) / 5);
}

TEST(AntRoutePlannerTest, RouteToTheHoleThroughTheLeftCorridor)
{
    Scene scene;
    // Opens row 1 from the left edge up to the cell beside the target. The target itself is
    // pending and still has to be accepted as the goal of the search.
    scene.Carve(1, 0);
    scene.Carve(1, 1);
    Walker walker(scene, 0, GridPos(2, 1), Side::Left);

    walker.Move(AntState::ToEntry, scene.Planner.PlanToEntry(walker.Ant()));
    const RoutePlan line = walker.Move(AntState::ToEntryLine, scene.Planner.PlanToEntryLine(walker.Ant()));
    EXPECT_EQ(Text(line.Path), "(-5,0.5)(-7.5,0.5)(-7.5,7)(-1.5,7)");
    const RoutePlan toPixel = walker.Move(AntState::ToPixel, scene.Planner.PlanToPixel(walker.Ant()));
    // The cell between, (1, 1), lies on a straight line and does not appear as a waypoint.
    EXPECT_EQ(Text(toPixel.Path), "(-1.5,7)(0.5,7)");
    EXPECT_EQ(toPixel.Target, Vec3(0.5f, 7, 0));
    walker.Stay(AntState::PickingUp, scene.Planner.PlanPickingUp(walker.Ant()));

    walker.Ant().ExitSide = walker.Ant().TargetSide;
    const RoutePlan exit = walker.Move(AntState::ToExit, scene.Planner.PlanRetraceExit(walker.Ant()));
    EXPECT_EQ(Text(exit.Path), "(0.5,7)(-1.5,7)") << "the inbound path reversed";
    EXPECT_EQ(exit.Target, Vec3(-1.5f, 7, 0));

    const RoutePlan corridor = walker.Move(AntState::ToCorridor, scene.Planner.PlanToCorridor(walker.Ant()));
    // The leg runs out to the corridor at X -7.5 and down to its lower corner, from where the ant
    // leaves for the hole.
    EXPECT_EQ(Text(corridor.Path), "(-1.5,7)(-7.5,7)(-7.5,0.5)") << "the corner exit is not repeated";
    EXPECT_EQ(corridor.Target, Vec3(-7.5f, 0.5f, 0));
    const auto segment = AntPathSegment::FromWaypoints(corridor.Path, scene.Config);
    // 6 units out and 6.5 down, together 12.5, or 2.5 at speed 5.
    EXPECT_EQ(segment->SegmentDurations(), (std::vector<float>{6.0f / 5, 6.5f / 5}));
    EXPECT_FLOAT_EQ(segment->TotalDuration(), 2.5f);

    // From the corner (-7.5, 0.5) to the hole the squares are 56.25 + 9 = 65.25.
    EXPECT_FLOAT_EQ(scene.Planner.PlanToHole(walker.Ant()).Duration, static_cast<float>(std::sqrt(65.25)) / 5);
}

TEST(AntRoutePlannerTest, ExitCorridorByExitSide)
{
    struct Case {
        const char* name;
        Side exitSide;
        GridPos target;
        Vec3 at;
        const char* path;
    };
    // Left and right exits go straight out and then down to Y 0.5. A top exit first rises to 14.5
    // and picks its side by the target's column, 0 and 1 left, 2 and 3 right. An ant already at X
    // -7.5 gets no extra point for the way out.
    const Case cases[] = {
        {"left exit", Side::Left, {0, 2}, Vec3(-1.5f, 8, 0), "(-1.5,8)(-7.5,8)(-7.5,0.5)"},
        {"right exit", Side::Right, {3, 2}, Vec3(1.5f, 8, 0), "(1.5,8)(7.5,8)(7.5,0.5)"},
        {"top exit, left half", Side::Top, {1, 3}, Vec3(-0.5f, 9, 0), "(-0.5,9)(-0.5,14.5)(-7.5,14.5)(-7.5,0.5)"},
        {"top exit, right half", Side::Top, {2, 3}, Vec3(0.5f, 9, 0), "(0.5,9)(0.5,14.5)(7.5,14.5)(7.5,0.5)"},
        {"already on the edge", Side::Left, {0, 2}, Vec3(-7.5f, 8, 0), "(-7.5,8)(-7.5,0.5)"},
    };
    for (const Case& k : cases) {
        // Nothing is carved: this leg lies outside the picture, so the solid cells play no part in
        // it.
        Scene scene;
        AntEntity ant;
        ant.ExitSide = k.exitSide;
        ant.TargetPixel = k.target;
        ant.SegmentTarget = k.at;
        const RoutePlan plan = scene.Planner.PlanToCorridor(ant);
        EXPECT_EQ(Text(plan.Path), k.path) << k.name;
        EXPECT_EQ(plan.Target, plan.Path->back()) << k.name;
    }

    Scene scene;
    AntEntity ant;
    // A bottom exit has no corridor to walk, so asking for one is a caller's error. It is refused
    // while the corridor side is being chosen.
    ant.ExitSide = Side::Bottom;
    modelerror::ExpectModelError(
        [&] { scene.Planner.PlanToCorridor(ant); },
        {typeid(AntLogic::ArgumentError), {}, "CorridorExitSideFor 不接受 ExitSide=Bottom(Bottom 方向不走走廊)", {}},
        "Bottom");
    // An unknown side gets past that choice and fails later, at the corners, so it carries a
    // different message.
    ant.ExitSide = static_cast<Side>(9);
    modelerror::ExpectModelError([&] { scene.Planner.PlanToCorridor(ant); },
                                 {typeid(AntLogic::ArgumentError),
                                  {},
                                  "CorridorTurnCorners 不接受 side=9(Bottom 方向不走走廊,Side 是 byte 枚举)",
                                  {}},
                                 "side 9");
}

TEST(AntRoutePlannerTest, FreshExitSearchWithoutAnInboundPath)
{
    Scene scene;
    scene.Carve(0, 2);
    scene.Carve(1, 2);
    AntEntity ant;
    ant.TargetPixel = GridPos(2, 2);
    ant.ExitSide = Side::Bottom;
    ant.SegmentTarget = Vec3(0.5f, 8, 0);
    // A missing inbound path and one with a single point give nothing to walk back along. Both
    // must lead to a new search, here down the open column 2 to the bottom edge.
    for (const WaypointList& inbound :
         {WaypointList(), std::make_shared<const std::vector<Vec3>>(std::vector<Vec3>{Vec3(0.5f, 8, 0)})}) {
        ant.InboundPath = inbound;
        const RoutePlan plan = scene.Planner.PlanRetraceExit(ant);
        EXPECT_EQ(Text(plan.Path), "(0.5,8)(0.5,6)");
        EXPECT_EQ(plan.Target, Vec3(0.5f, 6, 0));
    }
}

TEST(AntRoutePlannerTest, UnreachableTargetThrowsWithBothNodes)
{
    Scene scene;
    AntEntity ant;
    ant.TargetPixel = GridPos(2, 2);
    // The ant is placed over a corner cell while the whole grid is solid, so neither the search
    // nor an L-shaped path can get to (2, 2). The message has to name both nodes as (column,row).
    ant.SegmentTarget = Vec3(-1.5f, 6, 0); // over cell (0, 0)
    modelerror::ExpectModelError(
        [&] { scene.Planner.PlanToPixel(ant); },
        {typeid(AntLogic::InvalidOperationError),
         {},
         "PlanToPixel A* 返回 null 且两条 L 形兜底都穿障:start=(0,0) goal=(2,2) 几何不可达。"
         "正常关卡下 RingScanner 已保证目标像素渗流可达,本异常表明 ScanRing/A*/几何不一致(不变量破坏)。",
         {}},
        "PlanToPixel");
    // A side outside the enumeration makes the target its own exit cell, enclosed as it is.
    ant.ExitSide = static_cast<Side>(5);
    // Only the start of the message is compared, so the exception is caught by hand; FAIL covers
    // the case where nothing is thrown.
    try {
        scene.Planner.PlanToExit(ant);
        FAIL();
    } catch (const AntLogic::InvalidOperationError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("PlanToExit A* 返回 null", 0), 0u) << e.what();
    }
}

TEST(AntRoutePlannerTest, HoleLegLastsDistanceOverEffectiveSpeed)
{
    Scene scene;
    AntEntity ant;
    // The offsets are 3 and 4, so the distance is 5 and the leg lasts 5 / 5 = 1. Doubling the
    // speed to 10 halves it, and the planner picks that up on the next call.
    ant.SegmentTarget = Vec3(3, -6.5f, 0); // 5 units from the hole
    EXPECT_FLOAT_EQ(scene.Planner.PlanToHole(ant).Duration, 1.0f);
    scene.Config.MoveSpeedMultiplier = 2;
    EXPECT_FLOAT_EQ(scene.Planner.PlanToHole(ant).Duration, 0.5f);
}

TEST(AntRoutePlannerTest, BlockedNodesComeFromTheSceneAndTheLiveCaves)
{
    // A blocked node may lie outside the picture, as (0, -3) does. The node (2, 1) is also a cave
    // cell below, which shows later whose block is lifted.
    auto sceneBlocked = std::make_shared<GameGeometry::NodeSet>(GameGeometry::NodeSet{GridPos(2, 1), GridPos(0, -3)});
    Scene scene(0.5f, sceneBlocked);
    // Without a cave tracker the scene's set is used as it was given.
    EXPECT_EQ(scene.Planner.BlockedNodes(), *sceneBlocked);

    CaveConfig record;
    record.id = 4;
    // These records give row before column, so {1, 2} is the node (2, 1) that the scene already
    // blocks. The cell {9, 9} is outside the 4 by 4 grid and must not turn up among the nodes.
    record.cells = std::vector<PixelRef>{{1, 1}, {1, 2}, {9, 9}};
    record.items = std::vector<std::optional<CaveItemConfig>>{CaveItemConfig{5, 1}};
    CaveTracker caves(std::vector<std::optional<CaveConfig>>{record}, 4, 4);
    scene.Planner.InjectCaves(&caves);
    // The cave nodes are brought in by this call. It has to be repeated whenever a cave may have
    // closed, or the planner would keep its old set.
    scene.Planner.SyncCaveBlocked();
    EXPECT_EQ(scene.Planner.BlockedNodes(), (GameGeometry::NodeSet{GridPos(2, 1), GridPos(0, -3), GridPos(1, 1)}));

    // The planner copied the scene's set: a later change to it does not reach the planner.
    sceneBlocked->insert(GridPos(3, 3));
    EXPECT_FALSE(scene.Planner.BlockedNodes().contains(GridPos(3, 3)));

    // The cave's last pixel goes out: its area opens, the scene's node at (2, 1) stays blocked.
    scene.Grid.GetCell(0, 0) = PixelGrid::Cell{5, CellState::Pending, true};
    std::vector<ViewCommand> commands;
    ASSERT_TRUE(caves.PushIntoCell(scene.Grid, 0, 0, commands));
    ASSERT_FALSE(caves.Caves()[0].Alive);
    scene.Planner.SyncCaveBlocked();
    // Had the sync simply erased the cave's cells, (2, 1) would be gone too. The result has to be
    // the scene's own set plus the cells of caves still alive.
    EXPECT_EQ(scene.Planner.BlockedNodes(), (GameGeometry::NodeSet{GridPos(2, 1), GridPos(0, -3)}));

    // A new geometry starts from its own set and re-reads the caves.
    scene.Planner.SetGeometry(Scene::Geometry(0.5f, nullptr));
    EXPECT_TRUE(scene.Planner.BlockedNodes().empty());
}

TEST(AntRoutePlannerTest, SearchAvoidsCaveCells)
{
    Scene scene;
    // Row 1 is open from end to end and (3, 0) joins it, so by the grid alone the ant could go
    // along the row to column 0 and up to its target.
    for (int c = 0; c < 4; ++c) {
        scene.Carve(1, c);
    }
    scene.Carve(0, 3);
    CaveConfig record;
    record.id = 1;
    record.cells = std::vector<PixelRef>{{1, 1}};
    // The cave still has two pixels, so it is alive and its cell stays blocked, even though the
    // grid shows that cell as carried.
    record.items = std::vector<std::optional<CaveItemConfig>>{CaveItemConfig{5, 2}};
    CaveTracker caves(std::vector<std::optional<CaveConfig>>{record}, 4, 4);
    scene.Planner.InjectCaves(&caves);
    scene.Planner.SyncCaveBlocked();

    AntEntity ant;
    ant.TargetPixel = GridPos(0, 2);
    ant.SegmentTarget = Vec3(1.5f, 6, 0); // over cell (3, 0)
    // Along row 1 the cave cell (1, 1) is in the way, so the L-shapes fail and the search goes round
    // through the margin below the picture.
    EXPECT_EQ(Text(scene.Planner.PlanToPixel(ant).Path), "(1.5,6)(1.5,5)(-2.5,5)(-2.5,8)(-1.5,8)");
}

} // namespace
