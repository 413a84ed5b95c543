/*
 * Pins the exact arithmetic of small game values: grid positions, float vectors, the mapping
 * between cells and world points, and the walking speed. Floats are compared with exact equality,
 * so the sample numbers are mostly ones binary floats hold exactly. A change in rounding or in the
 * order of widening shows up here.
 */
#include "ant_logic/game/AntGameConfig.h"
#include "ant_logic/game/GridPos.h"
#include "ant_logic/game/Vec3.h"
#include "ant_logic/game/WorldGridMapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

TEST(GridPos, TextHashAndAccessors)
{
    const GridPos p(3, 7);
    EXPECT_EQ(p.ToString(), "(3,7)");
    // The row is added to 31 times the column: 7 + 31 * 3 = 100.
    EXPECT_EQ(p.GetHashCode(), 100);
    EXPECT_EQ(p.R(), 7);
    EXPECT_EQ(p.C(), 3);
    EXPECT_EQ(p, GridPos(3, 7));
    EXPECT_NE(p, GridPos(7, 3));
    // The hash wraps instead of overflowing.
    EXPECT_EQ(GridPos(INT32_MAX, 1).GetHashCode(), static_cast<std::int32_t>(1u + 31u * 0x7fffffffu));
    const std::unordered_set<GridPos> cells = {GridPos(1, 2), GridPos(1, 2), GridPos(2, 1)};
    EXPECT_EQ(cells.size(), 2u);
}

TEST(Vec3, EqualityIsExactFloatEquality)
{
    EXPECT_EQ(Vec3(0, 0, 0), Vec3(-0.0f, 0, 0));
    // The two zeros compare equal, so their hashes must agree or unordered containers would break.
    EXPECT_EQ(std::hash<Vec3>()(Vec3(0, 0, 0)), std::hash<Vec3>()(Vec3(-0.0f, 0, 0)));
    const Vec3 withNan(std::numeric_limits<float>::quiet_NaN(), 0, 0);
    EXPECT_FALSE(withNan == withNan);
    EXPECT_EQ(Vec3(1.5f, -2, 0.25f).ToString(), "(1.5,-2,0.25)");
}

TEST(Vec3, DistanceTakesFloatDifferencesAndDoubleRoot)
{
    EXPECT_EQ(Vec3::Distance(Vec3(0, 0, 0), Vec3(3, 4, 0)), 5.0f);
    const Vec3 a(0.1f, 0.2f, 0.3f);
    const Vec3 b(1.7f, -2.9f, 4.4f);
    const float dx = a.X - b.X, dy = a.Y - b.Y, dz = a.Z - b.Z;
    // Only the root is taken in double; widening the differences or the sum earlier could change
    // the last bit.
    const float sum = dx * dx + dy * dy + dz * dz;
    EXPECT_EQ(Vec3::Distance(a, b), static_cast<float>(std::sqrt(static_cast<double>(sum))));
}

TEST(WorldGridMapper, MapsCellsAndRoundsHalvesAwayFromZero)
{
    const WorldGridMapper m(Vec3(0, 0, 0), 0.5f, 4, 4);
    EXPECT_EQ(m.GridToWorld(GridPos(0, 0)), Vec3(-0.75f, -0.75f, 0));
    EXPECT_EQ(m.GridToWorld(GridPos(3, 3)), Vec3(0.75f, 0.75f, 0));
    // With cell centres starting at -0.75, x gives 0.25 / 0.5 = 0.5 and y gives 0.75 / 0.5 = 1.5,
    // which round to 1 and 2.
    EXPECT_EQ(m.WorldToGrid(Vec3(-0.5f, 0, 0)), GridPos(1, 2));
    EXPECT_EQ(m.WorldToGrid(Vec3(-1.0f, -1.0f, 0)), GridPos(-1, -1));
    // Nothing is clamped to the grid, and z plays no part: 9.75 / 0.5 = 19.5 becomes 20.
    EXPECT_EQ(m.WorldToGrid(Vec3(9, 9, 42)), GridPos(20, 20));
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(m.WorldToGrid(m.GridToWorld(GridPos(c, r))), GridPos(c, r));
        }
    }
}

TEST(WorldGridMapper, OutsidePointLiesOneUnitBeyondEachEdge)
{
    // Four rows and six columns of 0.5 give half extents of 1 upward and 1.5 sideways.
    const WorldGridMapper m(Vec3(1, 2, 3), 0.5f, 4, 6);
    EXPECT_EQ(m.OutsidePoint(Side::Bottom), Vec3(1, 2 - 1 - 1, 3));
    EXPECT_EQ(m.OutsidePoint(Side::Left), Vec3(1 - 1.5f - 1, 2, 3));
    EXPECT_EQ(m.OutsidePoint(Side::Right), Vec3(1 + 1.5f + 1, 2, 3));
    EXPECT_EQ(m.OutsidePoint(Side::Top), Vec3(1, 2 + 1 + 1, 3));
    EXPECT_EQ(m.OutsidePoint(static_cast<Side>(4)), Vec3(1, 2, 3));
}

TEST(AntGameConfig, FreshConfigWalksAtFive)
{
    AntGameConfig cfg;
    EXPECT_EQ(cfg.EffectiveMoveSpeed(), 5.0f);
    EXPECT_EQ(cfg.ReviveBoxCount, 3);
    cfg.MoveSpeedMultiplier = AntGameConfig::LateGameBoostMultiplier;
    EXPECT_EQ(cfg.EffectiveMoveSpeed(), 10.0f);
}
