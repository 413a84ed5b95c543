/*
 * Checks how long an ant's walk lasts and how a walk under way is timed again after the speed
 * changes. Waypoints are turned into an AntPathSegment with one duration per leg, AntEntity begins
 * a segment and returns a ViewCommand for it, and retiming appends a new command for the rest of
 * the way. The expected walking times rest on the default config's speed of 5 and on 0.25 for a
 * path that has no length. Each segment starts where the previous one was headed, so the order of
 * the Begin calls matters.
 */
#include "ant_logic/ant/AntEntity.h"
#include "ant_logic/ant/AntPathSegment.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The list is shared and immutable, so comparing two of them with EXPECT_EQ compares pointers,
// while comparing the points themselves needs a dereference.
WaypointList Path(std::vector<Vec3> points) { return std::make_shared<const std::vector<Vec3>>(std::move(points)); }

} // namespace

TEST(AntMoveMath, ShortOrEmptyPathsLastOneSpawnInterval)
{
    const AntGameConfig cfg;
    const std::vector<Vec3> one = {Vec3(1, 1, 0)};
    const std::vector<Vec3> same = {Vec3(1, 1, 0), Vec3(1, 1, 0)};
    EXPECT_EQ(AntMoveMath::MoveDuration(nullptr, cfg), 0.25f);
    EXPECT_EQ(AntMoveMath::MoveDuration(&one, cfg), 0.25f);
    EXPECT_EQ(AntMoveMath::MoveDuration(&same, cfg), 0.25f);
}

TEST(AntPathSegment, TimesEachLegAtTheEffectiveSpeed)
{
    const AntGameConfig cfg;
    const auto segment = AntPathSegment::FromWaypoints(Path({Vec3(0, 0, 0), Vec3(3, 0, 0), Vec3(3, 4, 0)}), cfg);
    // At speed 5 the legs of 3 and 4 units take 0.6 and 0.8.
    EXPECT_EQ(segment->SegmentDurations(), (std::vector<float>{0.6f, 0.8f}));
    EXPECT_FLOAT_EQ(segment->TotalDuration(), 1.4f);
    const auto still = AntPathSegment::FromWaypoints(Path({Vec3(2, 2, 0), Vec3(2, 2, 0)}), cfg);
    EXPECT_EQ(still->SegmentDurations(), (std::vector<float>{0.25f}));
    const auto single = AntPathSegment::FromWaypoints(Path({Vec3(2, 2, 0)}), cfg);
    // A single waypoint has no leg, yet one duration is still produced, so the total does not drop
    // to zero.
    EXPECT_EQ(single->SegmentDurations(), (std::vector<float>{0.25f}));
}

TEST(AntEntity, MoveSegmentWithAndWithoutPath)
{
    const AntGameConfig cfg;
    AntEntity ant;
    ant.EntityId = 4;
    ant.Color = 2;
    ant.SlotIndex = 1;
    ant.SegmentTarget = Vec3(0, 0, 0);

    // An empty list counts as no path: the ant goes straight from its old SegmentTarget, 2 units
    // at speed 5, which gives 0.4 and an end time of 1.0 + 0.4.
    const ViewCommand straight = ant.BeginMoveSegment(AntState::ToEntry, Vec3(0, 2, 0), Path({}), 1.0f, cfg);
    EXPECT_EQ(straight.type, ViewCommand::Type::AntEnterState);
    EXPECT_EQ(straight.Path, nullptr);
    EXPECT_FLOAT_EQ(straight.StayDuration, 0.4f);
    EXPECT_FLOAT_EQ(ant.SegmentEndTime, 1.4f);
    EXPECT_EQ(ant.SegmentWaypoints, nullptr);

    // The previous call left SegmentTarget at (0, 2, 0), so this move covers no distance and gets
    // the minimum stay of 0.25.
    const ViewCommand stay = ant.BeginMoveSegment(AntState::ToEntryLine, Vec3(0, 2, 0), nullptr, 2.0f, cfg);
    EXPECT_EQ(stay.StayDuration, 0.25f);

    const WaypointList inbound = Path({Vec3(0, 2, 0), Vec3(3, 2, 0)});
    const ViewCommand walk = ant.BeginMoveSegment(AntState::ToPixel, Vec3(3, 2, 0), inbound, 3.0f, cfg);
    ASSERT_NE(walk.Path, nullptr);
    // The command and the ant hold the very list passed in, not a copy of its points.
    EXPECT_EQ(walk.Path->Waypoints(), inbound);
    // With a path the timing is carried by the path's own leg durations, so StayDuration stays
    // zero.
    EXPECT_EQ(walk.StayDuration, 0.0f);
    EXPECT_EQ(walk.EntityId, 4);
    EXPECT_EQ(walk.Color, 2);
    EXPECT_EQ(walk.SlotIndex, 1);
    EXPECT_EQ(walk.State, AntState::ToPixel);
    EXPECT_EQ(ant.InboundPath, inbound);
    EXPECT_EQ(ant.SegmentStart, Vec3(0, 2, 0));

    const ViewCommand pick = ant.BeginStaticSegment(AntState::PickingUp, Vec3(3, 2, 0), 0.005f, 4.0f);
    EXPECT_EQ(pick.StayDuration, 0.005f);
    EXPECT_EQ(ant.SegmentEndTime, 4.0f + 0.005f);
    EXPECT_FALSE(ant.IsInMoveSegment());
}

TEST(AntEntity, RetimingRestartsFromThePresentPosition)
{
    AntGameConfig cfg;
    AntEntity ant;
    ant.SegmentTarget = Vec3(0, 0, 0);
    ant.BeginMoveSegment(AntState::ToPixel, Vec3(3, 4, 0), Path({Vec3(0, 0, 0), Vec3(3, 0, 0), Vec3(3, 4, 0)}), 0.0f,
                         cfg);
    ASSERT_FLOAT_EQ(ant.SegmentEndTime, 1.4f);
    cfg.MoveSpeedMultiplier = 2;
    std::vector<ViewCommand> out;
    // At 0.7 the ant is 0.1 into the second leg, which began at 0.6, so it stands 0.5 units up
    // that leg at (3, 0.5, 0). The remaining 3.5 units at the doubled speed of 10 take 0.35.
    ant.RecomputeRemainingSegment(0.7f, cfg, out);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_NE(out[0].Path, nullptr);
    EXPECT_EQ(*out[0].Path->Waypoints(), (std::vector<Vec3>{Vec3(3, 0.5f, 0), Vec3(3, 4, 0)}));
    EXPECT_FLOAT_EQ(out[0].Path->TotalDuration(), 0.35f);
    EXPECT_EQ(ant.SegmentStart, Vec3(3, 0.5f, 0));
    EXPECT_FLOAT_EQ(ant.SegmentEndTime, 0.7f + 0.35f);
}

TEST(AntEntity, RetimingAtTheEndsOfAPath)
{
    const AntGameConfig cfg;
    const WaypointList path = Path({Vec3(0, 0, 0), Vec3(3, 0, 0), Vec3(3, 4, 0)});
    AntEntity atStart;
    atStart.BeginMoveSegment(AntState::ToExit, Vec3(3, 4, 0), path, 0.0f, cfg);
    std::vector<ViewCommand> out;
    // No time has passed, so all three waypoints remain and the start point is not doubled.
    atStart.RecomputeRemainingSegment(0.0f, cfg, out);
    EXPECT_EQ(*out.back().Path->Waypoints(), (std::vector<Vec3>{Vec3(0, 0, 0), Vec3(3, 0, 0), Vec3(3, 4, 0)}));

    AntEntity atEnd;
    atEnd.BeginMoveSegment(AntState::ToExit, Vec3(3, 4, 0), path, 0.0f, cfg);
    // The walk ended at 1.4, so nothing is left at 5.0. The last point is then given twice, which
    // keeps a valid path of one leg lasting 0.25. The vector still holds the first ant's command,
    // hence the reads through back().
    atEnd.RecomputeRemainingSegment(5.0f, cfg, out);
    EXPECT_EQ(*out.back().Path->Waypoints(), (std::vector<Vec3>{Vec3(3, 4, 0), Vec3(3, 4, 0)}));
    EXPECT_EQ(out.back().Path->TotalDuration(), 0.25f);
    EXPECT_EQ(out.back().Path->SegmentDurations(), (std::vector<float>{0.25f}));
    EXPECT_EQ(atEnd.SegmentEndTime, 5.25f);
}

TEST(AntEntity, RetimingAStraightWalkOrAStandingAnt)
{
    AntGameConfig cfg;
    AntEntity ant;
    ant.SegmentTarget = Vec3(0, 0, 0);
    ant.BeginStaticSegment(AntState::ToHole, Vec3(0, -4, 0), 0.8f, 1.0f);
    cfg.MoveSpeedMultiplier = 2;
    std::vector<ViewCommand> out;
    // At 1.4 half of the 0.8 has passed, so the ant is halfway at (0, -2, 0), and the last 2 units
    // at speed 10 take 0.2. A static segment with distinct ends is thus retimed like a walk.
    ant.RecomputeRemainingSegment(1.4f, cfg, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Path, nullptr);
    EXPECT_EQ(ant.SegmentStart, Vec3(0, -2, 0));
    EXPECT_FLOAT_EQ(out[0].StayDuration, 0.2f);

    AntEntity standing;
    standing.SegmentTarget = Vec3(1, 1, 0);
    standing.BeginStaticSegment(AntState::ToHole, Vec3(1, 1, 0), 0.5f, 0.0f);
    out.clear();
    // Start and target coincide, so there is no distance to retime and no command is sent.
    standing.RecomputeRemainingSegment(0.2f, cfg, out);
    EXPECT_TRUE(out.empty());
}
