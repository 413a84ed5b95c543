/*
 * Checks plane geometry whose results come back as a 3D vector: x and z hold the point, while y
 * tells what kind of hit it was. Callers have to read y as a code, not as a height.
 */
#include "foundation/tools/MathUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A ground-plane point (a, b) as a 3D vector.
engine::Vector3 G(float a, float b) { return {a, 7.0f, b}; }

TEST(MathUtils, SegmentIntersections)
{
    struct Case {
        engine::Vector3 s1, e1, s2, e2;
        engine::Vector3 expected;
        const char* what;
    };
    // A proper hit has y 1.1, and a miss is all zero. Overlapping parallel segments give a shared
    // point but y 0, so y alone does not tell them from a miss. In the fifth row the lines meet at
    // (1.5, 1.5), past the end (1, 1) of the first segment. The input height of 7 never shows in a
    // result.
    const Case cases[] = {
        {G(0, 0), G(2, 2), G(0, 2), G(2, 0), {1, 1.1f, 1}, "crossing"},
        {G(0, 0), G(1, 0), G(0, 1), G(1, 1), {0, 0, 0}, "parallel apart"},
        {G(0, 0), G(2, 0), G(1, 0), G(3, 0), {1, 0, 0}, "parallel overlapping"},
        {G(0, 0), G(2, 0), G(2, 0), G(2, 5), {2, 1.1f, 0}, "touching at an end point"},
        {G(0, 0), G(1, 1), G(3, 0), G(2, 1), {0, 0, 0}, "lines cross beyond the segments"},
        {G(0, 0), G(4, 0), G(-2, 0), G(-1, 0), {0, 0, 0}, "collinear apart"},
    };
    for (const auto& c : cases) {
        const engine::Vector3 hit = MathUtils::GetIntersection(c.s1, c.e1, c.s2, c.e2);
        EXPECT_NEAR(hit.x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(hit.y, c.expected.y, 1e-5f) << c.what;
        EXPECT_NEAR(hit.z, c.expected.z, 1e-5f) << c.what;
    }
}

TEST(MathUtils, RayLeavingOrEnteringARectangle)
{
    const engine::Vector2 min(-1, -1);
    const engine::Vector2 max(1, 1);
    // The y value names the side: 1.1 left, 2.1 right, 3.1 bottom, 4.1 top.
    EXPECT_EQ(MathUtils::GetIntersectionWithRectangle({0, 0}, {1, 0}, min, max), engine::Vector3(1, 2.1f, 0));
    // From outside, the ray crosses x = -1 after 2 units and x = 1 after 4; the nearer side is
    // returned.
    EXPECT_EQ(MathUtils::GetIntersectionWithRectangle({-3, 0}, {1, 0}, min, max), engine::Vector3(-1, 1.1f, 0));
    EXPECT_EQ(MathUtils::GetIntersectionWithRectangle({0, 0}, {0, -2}, min, max), engine::Vector3(0, 3.1f, -1));
    EXPECT_EQ(MathUtils::GetIntersectionWithRectangle({0, 0}, {0, 1}, min, max), engine::Vector3(0, 4.1f, 1));
    // A corner is reached through both sides at the same distance: the first side tried stays.
    EXPECT_EQ(MathUtils::GetIntersectionWithRectangle({0, 0}, {1, 1}, min, max), engine::Vector3(1, 2.1f, 1));

    // A zero direction and a ray that passes by both give positive infinity in x and z.
    for (const auto& [point, dir] : {std::pair<engine::Vector2, engine::Vector2>{{0, 0}, {0, 0}}, {{5, 5}, {1, 0}}}) {
        const engine::Vector3 miss = MathUtils::GetIntersectionWithRectangle(point, dir, min, max);
        EXPECT_TRUE(std::isinf(miss.x) && miss.x > 0);
        EXPECT_EQ(miss.y, 0.0f);
        EXPECT_TRUE(std::isinf(miss.z) && miss.z > 0);
    }
}

TEST(MathUtils, BoundingBoxTests)
{
    // The segment's ends may come in either order, and the ends themselves count as inside.
    EXPECT_TRUE(MathUtils::IsPointOnSegment({1, 1}, {2, 2}, {0, 0}));
    EXPECT_TRUE(MathUtils::IsPointOnSegment({2, 0}, {0, 0}, {2, 0}));
    EXPECT_FALSE(MathUtils::IsPointOnSegment({3, 0}, {0, 0}, {2, 0}));
    // Neither end of the second segment lies on the first, so testing only those two would miss
    // this overlap.
    EXPECT_TRUE(MathUtils::IsCollinearAndOverlap({0, 0}, {4, 0}, {-1, 0}, {5, 0})); // p1 inside p3-p4
    EXPECT_FALSE(MathUtils::IsCollinearAndOverlap({0, 0}, {1, 0}, {2, 0}, {3, 0}));
}

} // namespace
