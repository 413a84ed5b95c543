/*
 * Checks the pure angle maths behind a ring-shaped slider, without building a scene. One step
 * turns a point into an angle in radians, counter-clockwise from the positive x axis, and the next
 * turns that angle into a percentage of the arc for a fill origin and direction. The other way, an
 * arc angle in degrees becomes a handle direction, and a round trip ties the two together. Input
 * with no answer is expected to give an empty optional.
 */
#include "foundation/components/AnnularSliderMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace AnnularSliderMath;

constexpr double kPi = std::numbers::pi;

TEST(AnnularSliderMath, PointDirectionCoversTheWholeTurn)
{
    struct Case {
        engine::Vector2 point;
        double expected;
    };
    const Case cases[] = {
        {{1, 0}, 0.0},  {{1, 1}, kPi / 4},       {{0, 1}, kPi / 2},      {{-1, 1}, 3 * kPi / 4},
        {{-1, 0}, kPi}, {{-1, -1}, 5 * kPi / 4}, {{0, -1}, 3 * kPi / 2}, {{1, -1}, 7 * kPi / 4},
    };
    for (const Case& c : cases) {
        const auto alpha = PointDirection(c.point);
        ASSERT_TRUE(alpha.has_value()) << c.point.x << ", " << c.point.y;
        EXPECT_NEAR(*alpha, c.expected, 1e-9) << c.point.x << ", " << c.point.y;
    }
    // The centre itself has no direction, so callers must test the result before reading it.
    EXPECT_FALSE(PointDirection({0, 0}).has_value());
}

TEST(AnnularSliderMath, ArcPercentFromEachOrigin)
{
    struct Case {
        FillOrigin origin;
        bool clockwise;
        double alpha;
        double expected;
    };
    const Case cases[] = {
        {FillOrigin::Bottom, false, 0.0, 25.0},        // right of the centre, counter-clockwise from below
        {FillOrigin::Bottom, false, 3 * kPi / 2, 0.0}, // at the start
        {FillOrigin::Bottom, false, 7 * kPi / 4, 12.5},
        {FillOrigin::Bottom, true, 0.0, 75.0},
        {FillOrigin::Right, false, kPi / 2, 25.0},
        {FillOrigin::Right, true, kPi / 2, 75.0},
        {FillOrigin::Top, false, kPi, 25.0},
        {FillOrigin::Top, false, 0.0, 75.0},
        {FillOrigin::Left, false, 3 * kPi / 2, 25.0},
        {FillOrigin::Left, true, kPi / 2, 25.0},
    };
    for (const Case& c : cases) {
        // For Bottom, counter-clockwise, 7 * kPi / 4 is 315 degrees, 45 past the start at 270, and
        // 45 / 360 gives 12.5.
        const auto p = ArcPercent(c.alpha, static_cast<int>(c.origin), c.clockwise, 360.0f);
        ASSERT_TRUE(p.has_value());
        EXPECT_NEAR(*p, c.expected, 1e-9) << "origin " << static_cast<int>(c.origin) << " alpha " << c.alpha;
    }
    // A half-ring arc doubles the share.
    EXPECT_NEAR(*ArcPercent(0.0, 0, false, 180.0f), 50.0, 1e-9);
    EXPECT_FALSE(ArcPercent(0.0, 4, false, 360.0f).has_value());
}

TEST(AnnularSliderMath, HandleDirectionPerOrigin)
{
    struct Case {
        int origin;
        bool clockwise;
        float expected;
    };
    // A quarter of the arc (90 degrees).
    const Case cases[] = {
        {0, false, 0.0f},   {0, true, 180.0f}, {1, false, 90.0f},  {1, true, -90.0f},
        {2, false, 180.0f}, {2, true, 0.0f},   {3, false, 270.0f}, {3, true, 90.0f},
    };
    for (const Case& c : cases) {
        // Results are not folded into one turn: origin 1 clockwise gives 0 - 90 = -90, not 270.
        EXPECT_FLOAT_EQ(*HandleDirection(90.0f, c.origin, c.clockwise), c.expected) << c.origin << c.clockwise;
    }
    EXPECT_FALSE(HandleDirection(90.0f, -1, false).has_value());
    EXPECT_FALSE(HandleDirection(90.0f, 4, true).has_value());
}

TEST(AnnularSliderMath, AngleFromFillOriginInvertsTheHandleDirection)
{
    for (int origin = 0; origin < 4; ++origin) {
        for (const bool clockwise : {false, true}) {
            const float theta = *HandleDirection(60.0f, origin, clockwise) * std::numbers::pi_v<float> / 180.0f;
            const float back = *AngleFromFillOrigin({std::cos(theta), std::sin(theta)}, origin, clockwise);
            // The inverse may come back a whole turn off, so it is folded first: -300 + 720 = 420,
            // which leaves 60.
            EXPECT_NEAR(std::fmod(back + 720.0f, 360.0f), 60.0f, 1e-3f) << origin << clockwise;
        }
    }
    EXPECT_FALSE(AngleFromFillOrigin({1, 0}, 7, false).has_value());
}

} // namespace
