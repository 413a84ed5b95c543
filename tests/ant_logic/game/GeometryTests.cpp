/*
 * Covers the value types that describe the scene and the screen-fit arithmetic. Small builders
 * supply valid edges and slot starts, which the tests then resize, alter or query. Rejected input
 * is checked by error type, parameter name and message, so changing an error text in the model
 * breaks these tests too.
 */
#include "ant_logic/game/AntHoleGeometry.h"
#include "ant_logic/game/AntScreenFit.h"
#include "ant_logic/game/GameGeometry.h"
#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/game/PathGeometry.h"

#include "tests/ant_logic/ExpectModelError.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<Vec3> Edges()
{
    // The order is Bottom, Left, Right, Top, and the code under test reads entries by that
    // position. The bottom edge alone has z 0.25, which lets a test tell whose z was used.
    return {Vec3(0, 0.5f, 0.25f), Vec3(-7.5f, 7.5f, 9), Vec3(7.5f, 7.5f, 9), Vec3(0, 14.5f, 9)};
}

std::vector<Vec3> Starts(int n)
{
    std::vector<Vec3> starts;
    for (int i = 0; i < n; ++i) {
        // Slots run left to right from x = -5 in steps of 2.5, so slot 4 sits at x = 5.
        starts.emplace_back(-5 + 2.5f * i, -6, 1);
    }
    return starts;
}

const char* const kSideEdgeMessage = "PathGeometry.SideEdges 需要长度 == 4 的数组(按 Side 枚举:Bottom/Left/Right/Top)";
const char* const kSlotStartMessage = "PathGeometry.OuterSlotStarts 需要长度在 1..6 之间的数组";

TEST(PathGeometryTest, ValidatesSideEdgesBeforeSlotStarts)
{
    struct Case {
        int edges, starts;
        const char* param;
        const char* message;
    };
    // Rows where both counts are wrong, such as 3/0 and 5/7, must name sideEdges, which fixes the
    // order of the two checks. A null message marks a pair that must be accepted.
    const Case cases[] = {
        {4, 1, nullptr, nullptr},
        {4, 6, nullptr, nullptr},
        {4, 7, "outerSlotStarts", kSlotStartMessage},
        {4, 0, "outerSlotStarts", kSlotStartMessage},
        {3, 5, "sideEdges", kSideEdgeMessage},
        {3, 0, "sideEdges", kSideEdgeMessage},
        {0, 5, "sideEdges", kSideEdgeMessage},
        {5, 7, "sideEdges", kSideEdgeMessage},
    };
    for (const Case& k : cases) {
        std::vector<Vec3> edges = Edges();
        // Shrinking drops edges from the end; growing to five pads with a default Vec3, so only
        // the length is at fault.
        edges.resize(static_cast<std::size_t>(k.edges), Vec3());
        const auto build = [&] { PathGeometry geometry(edges, Starts(k.starts)); };
        const std::string context = std::to_string(k.edges) + "/" + std::to_string(k.starts);
        if (k.message == nullptr) {
            EXPECT_NO_THROW(build()) << context;
        } else {
            modelerror::ExpectModelError(build, {typeid(AntLogic::ArgumentError), k.param, k.message, {}}, context);
        }
    }
}

TEST(PathGeometryTest, KeepsItsOwnCopies)
{
    std::vector<Vec3> edges = Edges();
    std::vector<Vec3> starts = Starts(2);
    const PathGeometry geometry(edges, starts);
    // Both source vectors change after construction; a geometry that merely referred to them would
    // return 99s below.
    edges[0] = Vec3(99, 99, 99);
    starts[1] = Vec3(99, 99, 99);
    EXPECT_EQ(geometry.SideEdges()[0], Vec3(0, 0.5f, 0.25f));
    EXPECT_EQ(geometry.OuterSlotStartFor(1), Vec3(-2.5f, -6, 1));
}

TEST(PathGeometryTest, SlotPointsFallBackToSlotZero)
{
    const PathGeometry geometry(Edges(), Starts(5));
    // An index outside the slots, below or above, yields slot 0 rather than an error, so callers
    // get no signal of a bad index.
    EXPECT_EQ(geometry.OuterSlotStartFor(-1), geometry.OuterSlotStartFor(0));
    EXPECT_EQ(geometry.OuterSlotStartFor(5), geometry.OuterSlotStartFor(0));
    EXPECT_EQ(geometry.OuterSlotStartFor(4), Vec3(5, -6, 1));
    // Above the slot on the bottom edge, at the slot start's Z.
    EXPECT_EQ(geometry.StagingPointFor(3), Vec3(2.5f, 0.5f, 1));
    // Slot 9 does not exist, so x comes from slot 0 while y still comes from the bottom edge.
    EXPECT_EQ(geometry.StagingPointFor(9), Vec3(-5, 0.5f, 1));
}

TEST(PathGeometryTest, CornerExitsAreTheBottomCorners)
{
    const PathGeometry geometry(Edges(), Starts(1));
    // Only x comes from the side's own edge; y and z come from the bottom edge, hence 0.25 and not
    // 9.
    EXPECT_EQ(geometry.CornerExitFor(Side::Left), Vec3(-7.5f, 0.5f, 0.25f));
    EXPECT_EQ(geometry.CornerExitFor(Side::Right), Vec3(7.5f, 0.5f, 0.25f));
    // The cast adds a value outside the enum, which must be refused like Bottom and Top.
    for (Side side : {Side::Bottom, Side::Top, static_cast<Side>(7)}) {
        modelerror::ExpectModelError(
            [&] { geometry.CornerExitFor(side); },
            {typeid(AntLogic::ArgumentOutOfRangeError), "side",
             "CornerExitFor 只接受 Left/Right。Bottom 方向不走走廊,Top 方向应先经 CorridorExitSideFor 分流。",
             ToString(side)},
            ToString(side));
    }
}

TEST(AntHoleGeometryTest, RejectsANegativeHalfWidth)
{
    EXPECT_EQ(AntHoleGeometry(Vec3(1, 2, 3), 0).HalfWidth(), 0);
    modelerror::ExpectModelError(
        [] { AntHoleGeometry hole(Vec3(), -0.01f); },
        {typeid(AntLogic::ArgumentError), "halfWidth", "AntHoleGeometry.HalfWidth 必须 >= 0(负值无物理意义)", {}});
}

TEST(GameGeometryTest, BlockedSetIsSharedOrFresh)
{
    const PathGeometry path(Edges(), Starts(1));
    const GameGeometry without(path, WorldGridMapper(Vec3(), 0.5f, 4, 4), nullptr, AntHoleGeometry());
    ASSERT_NE(without.BlockedNodes(), nullptr);
    EXPECT_TRUE(without.BlockedNodes()->empty());
    // The set can be changed through a const geometry, since constness does not reach the nodes it
    // points to.
    without.BlockedNodes()->insert(GridPos(1, 1));
    EXPECT_EQ(without.BlockedNodes()->size(), 1u);

    auto nodes = std::make_shared<GameGeometry::NodeSet>();
    const GameGeometry with(path, WorldGridMapper(), nodes, AntHoleGeometry());
    // Inserting after construction is what separates a shared set from a copy taken at
    // construction.
    nodes->insert(GridPos(2, 3));
    EXPECT_TRUE(with.BlockedNodes()->contains(GridPos(2, 3))) << "the geometry keeps the caller's set itself";
}

TEST(AntScreenFitTest, OrthoSize)
{
    // The margin of 3 makes the branches differ: the narrow-screen formula would give 10.5 /
    // 0.5625, about 18.67, instead of 15.
    EXPECT_EQ(AntScreenFit::OrthoSize(0.5625f, 7.5f, 3, 15, 0.5625f), 15) << "the aspect test is inclusive";
    EXPECT_EQ(AntScreenFit::OrthoSize(0.8f, 7.5f, 0.5f, 15, 0.5625f), 15);
    EXPECT_FLOAT_EQ(AntScreenFit::OrthoSize(0.45f, 7.5f, 0.5f, 15, 0.5625f), 8.0f / 0.45f);
}

// The last two arguments are the plane's width and height, and the larger need decides. In the
// wide case width needs (20 + 0.5) / 5 = 4.1 and height only 10.5 / 50 = 0.21.
TEST(AntScreenFitTest, BgPlaneUniformScale)
{
    // Flat plane: height need (10 + 0.5) / 5 = 2.1, width need (10 * 0.5 + 0.5) / 5 = 1.1.
    EXPECT_FLOAT_EQ(AntScreenFit::BgPlaneUniformScale(10, 0.5f, 0, 0.5f, 5, 5), 2.1f);
    // Tilted by 60 degrees the slant height doubles: (20 + 0.5) / 5.
    EXPECT_NEAR(AntScreenFit::BgPlaneUniformScale(10, 0.5f, 60, 0.5f, 5, 5), 4.1f, 1e-5f);
    // Wide screen: the width need wins.
    EXPECT_FLOAT_EQ(AntScreenFit::BgPlaneUniformScale(10, 2, 0, 0.5f, 5, 50), 4.1f);
    // Never below 1, even for a plane far larger than the view.
    EXPECT_EQ(AntScreenFit::BgPlaneUniformScale(10, 0.5f, 30, 0.5f, 1000, 1000), 1.0f);
}

} // namespace
