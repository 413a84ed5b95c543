/*
 * Checks rotations, matrices, colours, float-to-int rounding, shapes and seeded random draws
 * against numbers worked out by hand. Rotations are compared by the vectors they produce or by
 * quaternion comparison, because one turn has several sets of Euler angles and two quaternions of
 * opposite sign. ExpectNear compares vectors component by component. Many cases sit on an edge
 * where a plain formula breaks down, such as parallel vectors, an empty range or a float too large
 * for an int.
 */
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <set>

namespace {

using engine::Quaternion;
using engine::Vector3;

// The tolerance is absolute, which suits the small vectors used here.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quaternion, EulerAppliesZThenXThenY)
{
    const Quaternion q = Quaternion::Euler(90, 90, 0);
    // x by 90 turns forward down... then y by 90: (0,0,1) -> x90 -> (0,-1,0) -> y90 -> (0,-1,0).
    ExpectNear(q * Vector3::Forward(), {0, -1, 0});
    // The order shows here: x by 90 leaves right alone and y then turns it to (0, 0, -1). With y
    // first the result would be (0, 1, 0).
    ExpectNear(q * Vector3::Right(), {0, 0, -1});
    const Quaternion zOnly = Quaternion::Euler(0, 0, 90);
    ExpectNear(zOnly * Vector3::Right(), {0, 1, 0});
    // The rightmost factor acts first, so z, x, y reads as Y * X * Z.
    const Quaternion composed = Quaternion::Euler(0, 30, 0) * Quaternion::Euler(20, 0, 0) * Quaternion::Euler(0, 0, 10);
    EXPECT_TRUE(Quaternion::Euler(20, 30, 10) == composed);
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360)
{
    // Several of these cannot be compared angle by angle: (100, 200, 210) is the same turn as (80,
    // 20, 30). At an x of 89.5 the y and z axes nearly coincide. The loop therefore rebuilds the
    // rotation and compares that.
    const Vector3 cases[] = {{60, -30, 15}, {100, 200, 210}, {-17, -16, 135}, {-4, -65, 185},
                             {0, 0, -30},   {45, 0, 0},      {89.5f, 10, 20}};
    for (const Vector3& euler : cases) {
        const Quaternion q = Quaternion::Euler(euler);
        const Vector3 back = q.EulerAngles();
        EXPECT_GE(back.x, 0.0f);
        EXPECT_LT(back.x, 360.0f);
        EXPECT_TRUE(Quaternion::Euler(back) == q) << euler.x << "," << euler.y << "," << euler.z;
    }
    ExpectNear(Quaternion::Euler(0, 0, -30).EulerAngles(), {0, 0, 330});
}

TEST(Quaternion, LookRotationAndFromTo)
{
    const Quaternion look = Quaternion::LookRotation({1, 0, 0});
    ExpectNear(look * Vector3::Forward(), {1, 0, 0});
    ExpectNear(look * Vector3::Up(), {0, 1, 0});
    const Quaternion down = Quaternion::LookRotation({0, -1, 0}); // up parallel to forward
    // Only forward is checked, because with a parallel up vector the roll about it is not
    // determined.
    ExpectNear(down * Vector3::Forward(), {0, -1, 0});
    // A zero vector has no direction to normalise, so identity is the defined answer instead of
    // NaN.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::Zero()) == Quaternion::Identity());
    const Quaternion turn = Quaternion::FromToRotation({1, 0, 0}, {0, 0, -1});
    ExpectNear(turn * Vector3(1, 0, 0), {0, 0, -1});
    // Opposite vectors have a zero cross product and so give no axis. Any perpendicular axis will
    // do, which is why only the end point is checked.
    ExpectNear(Quaternion::FromToRotation({0, 1, 0}, {0, -1, 0}) * Vector3(0, 1, 0), {0, -1, 0});
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    const Quaternion half = Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(Quaternion::Angle(half, Quaternion::Euler(0, 45, 0)), 0.0f, 1e-2f);
}

TEST(Vector3, SignedAngleTakesItsSignFromTheAxis)
{
    struct Row {
        Vector3 to;
        float degrees;
    };
    const Vector3 up = Vector3::Up();
    const Vector3 forward = Vector3::Forward();
    // About forward, up to left is +90, the same sense as Euler(0, 0, 90) turning right to up. The
    // opposite vector comes out as +180, not -180.
    for (const Row row : {Row{{0, 1, 0}, 0.0f}, Row{{-1, 0, 0}, 90.0f}, Row{{1, 0, 0}, -90.0f}, Row{{0, -1, 0}, 180.0f},
                          Row{{1, 1, 0}, -45.0f}}) {
        EXPECT_NEAR(Vector3::SignedAngle(up, row.to, forward), row.degrees, 1e-3f) << row.to.x << "," << row.to.y;
    }
    // Reversing the axis flips the sign: the same turn to the right was -90 above.
    EXPECT_NEAR(Vector3::SignedAngle(up, {1, 0, 0}, -forward), 90.0f, 1e-3f);
}

TEST(Matrix4x4, InverseUndoesTransforms)
{
    // The uneven scale matters: with it, transposing the rotation part is not enough to invert the
    // matrix.
    const engine::Matrix4x4 m = engine::Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(10, 70, -40), {2, 0.5f, 3});
    const engine::Matrix4x4 identity = m * m.Inverse();
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(identity.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f) << i << "," << j;
        }
    }
    const Vector3 p(0.3f, 4, -2);
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    // The determinant is the volume factor, 2 * 3 * 4 = 24.
    EXPECT_NEAR(engine::Matrix4x4::Scale({2, 3, 4}).Determinant(), 24.0f, 1e-5f);
}

TEST(Matrix4x4, RotationOfTurnedScaledAndAxisSwappingMatrices)
{
    const Quaternion turn = Quaternion::Euler(20, -65, 130);
    const Quaternion back = engine::Matrix4x4::TRS({4, 5, 6}, turn, {2, 0.5f, 3}).Rotation();
    // q and -q are the same rotation, so the dot product may be 1 or -1. The scale has to be
    // divided out first, or the axes would not be of unit length.
    EXPECT_NEAR(std::abs(Quaternion::Dot(back, turn)), 1.0f, 1e-5f);

    // Rows picking axes (x <- z, y <- x, z <- y) form a proper rotation: each axis lands where the
    // matrix sends it.
    engine::Matrix4x4 swap;
    swap.m[0] = {0, 0, 1, 0};
    swap.m[1] = {1, 0, 0, 0};
    swap.m[2] = {0, 1, 0, 0};
    // The diagonal is all zeros, so the rotation comes entirely from the other entries: (1, 0, 0)
    // has to land on (0, 1, 0).
    const Quaternion q = swap.Rotation();
    for (const Vector3& axis : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)}) {
        ExpectNear(q * axis, swap.MultiplyVector(axis));
    }
    EXPECT_NEAR(engine::Matrix4x4::Identity().Rotation().w, 1.0f, 1e-6f);
}

TEST(Color, ParsesHtmlColours)
{
    // Short forms double each digit, so 8 becomes 0x88 = 136. "#FF00" is therefore a valid
    // four-digit colour with r = g = 255 and b = a = 0, while five digits fit no form. Names
    // ignore case, and hex digits need the leading #.
    const struct {
        const char* text;
        bool ok;
        engine::Color32 expected;
    } cases[] = {
        {"#FF8000", true, {255, 128, 0, 255}},
        {"#ff800080", true, {255, 128, 0, 128}},
        {"#F80", true, {255, 136, 0, 255}},
        {"#F808", true, {255, 136, 0, 136}},
        {"red", true, {255, 0, 0, 255}},
        {"Lime", true, {0, 255, 0, 255}},
        {"#GG0000", false, {}},
        {"FF0000", false, {}},
        {"#FF00", true, {255, 255, 0, 0}},
        {"#FF000", false, {}},
        {"", false, {}},
        {"#", false, {}},
    };
    for (const auto& c : cases) {
        engine::Color out = engine::Color::White();
        EXPECT_EQ(engine::ColorUtility::TryParseHtmlString(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(engine::Color32(out), c.expected) << c.text;
        } else {
            // Parsing started from white, so this shows that a failure leaves the output alone.
            EXPECT_EQ(out, engine::Color::White()) << c.text;
        }
    }
    // 0.5 * 255 = 127.5 is rounded up to 128, which is 80 in hex.
    EXPECT_EQ(engine::ColorUtility::ToHtmlStringRGBA({1, 0.5f, 0, 1}), "FF8000FF");
    // Channels are clamped to 0..1 before scaling, so 1.5 and -1 cannot wrap round in a byte.
    EXPECT_EQ(engine::Color32(engine::Color(1.5f, -1, 0.5f, 1)), engine::Color32(255, 0, 128, 255));
}

TEST(Mathf, IntRoundingsSaturate)
{
    // Converting NaN or an out-of-range float to int is undefined in C++, so the range has to be
    // tested before the cast. kMax itself is no float: it rounds to 2^31, so a test for "greater
    // than kMax" would let 2^31 through. The next float down is 128 lower, and -2^31 is exact and
    // still fits.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        int round, floor, ceil;
    } cases[] = {
        {nan, 0, 0, 0},
        {inf, kMax, kMax, kMax},
        {-inf, kMin, kMin, kMin},
        {3e9f, kMax, kMax, kMax},
        {-3e9f, kMin, kMin, kMin},
        {2147483648.0f, kMax, kMax, kMax},                   // 2^31, one past the top
        {2147483520.0f, 2147483520, 2147483520, 2147483520}, // the largest float below it
        {-2147483648.0f, kMin, kMin, kMin},
        {-1.5f, -2, -2, -1},
        {2.5f, 2, 2, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::Mathf::RoundToInt(c.value), c.round) << c.value;
        EXPECT_EQ(engine::Mathf::FloorToInt(c.value), c.floor) << c.value;
        EXPECT_EQ(engine::Mathf::CeilToInt(c.value), c.ceil) << c.value;
    }
}

TEST(Mathf, RoundingAndHelpers)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, not always up.
    EXPECT_EQ(engine::Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(engine::Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(engine::Mathf::RoundToInt(-2.5f), -2);
    // Zero counts as positive, so the result can be used as a factor without wiping out the
    // product.
    EXPECT_EQ(engine::Mathf::Sign(0.0f), 1.0f);
    // -1 wraps to -1 + 3 = 2, where fmod would keep -1.
    EXPECT_FLOAT_EQ(engine::Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    // 4 runs up to 3 and then one back, to 2.
    EXPECT_FLOAT_EQ(engine::Mathf::PingPong(4.0f, 3.0f), 2.0f);
    // The short way from 350 to 10 passes through 0, giving +20 and not -340.
    EXPECT_FLOAT_EQ(engine::Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    // An empty span gives 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(engine::Mathf::InverseLerp(2, 2, 5), 0.0f);
    EXPECT_TRUE(engine::Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(engine::Mathf::Approximately(1.0f, 1.001f));
}

TEST(Shapes, BoundsAndRects)
{
    // The arguments are centre and size, so the box reaches from -1 to 1 on each axis. The ray
    // from z = -5 meets it at z = -1, a distance of 4.
    engine::Bounds box({0, 0, 0}, {2, 2, 2});
    float distance = 0;
    EXPECT_TRUE(box.IntersectRay(engine::Ray({0, 0, -5}, {0, 0, 1}), distance));
    EXPECT_FLOAT_EQ(distance, 4.0f);
    EXPECT_FALSE(box.IntersectRay(engine::Ray({0, 3, -5}, {0, 0, 1})));
    EXPECT_FALSE(box.IntersectRay(engine::Ray({0, 0, 5}, {0, 0, 1}))); // behind the origin
    // Each component is clamped on its own: 5 to 1, 0.5 stays, -3 to -1.
    ExpectNear(box.ClosestPoint({5, 0.5f, -3}), {1, 0.5f, -1});
    box.Encapsulate(Vector3(3, 0, 0));
    ExpectNear(box.Max(), {3, 1, 1});
    // The lower edges belong to the rectangle and the upper ones do not, so rectangles side by
    // side do not both claim a point on their shared edge.
    const engine::Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_FALSE(r.Contains({10, 2}));
    EXPECT_TRUE(r.Overlaps({9, 4, 5, 5}));
    // Fitting to an aspect shrinks the longer side about the pivot.
    EXPECT_EQ(engine::Rect(0, 0, 200, 100).FittedToAspect(4.0f, {0.5f, 0.5f}), engine::Rect(0, 25, 200, 50));
    // An aspect of 1 cuts the width from 200 to 100. The pivot places the spare 100: at x = 0 the
    // left edge stays, and at x = 1 it moves to 100.
    EXPECT_EQ(engine::Rect(0, 0, 200, 100).FittedToAspect(1.0f, {0.0f, 0.0f}), engine::Rect(0, 0, 100, 100));
    EXPECT_EQ(engine::Rect(0, 0, 200, 100).FittedToAspect(1.0f, {1.0f, 0.0f}), engine::Rect(100, 0, 100, 100));
    // The plane passes through y = -1, so a ray going down from y = 1 travels 2.
    engine::Plane ground(Vector3::Up(), Vector3(0, -1, 0));
    float enter = 0;
    EXPECT_TRUE(ground.Raycast(engine::Ray({0, 1, 0}, {0, -1, 0}), enter));
    EXPECT_FLOAT_EQ(enter, 2.0f);
}

TEST(Random, SeededDrawsRepeatAndStayInRange)
{
    engine::RandomGenerator a(7);
    engine::RandomGenerator b(7);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int x = a.Range(3, 7);
        EXPECT_EQ(x, b.Range(3, 7));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 7);
        seen.insert(x);
        const float f = a.Range(-0.4f, 0.4f);
        // The value is dropped, but b must draw it as well to stay in step with a for the next
        // comparison.
        b.Range(-0.4f, 0.4f);
        EXPECT_GE(f, -0.4f);
        EXPECT_LE(f, 0.4f);
    }
    // The int range excludes its upper bound, so 3, 4, 5 and 6 are the four values. The float
    // check above allows the upper bound.
    EXPECT_EQ(seen.size(), 4u);
    // An empty range returns its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    const int swapped = a.Range(7, 3); // bounds swapped: [3, 7)
    EXPECT_GE(swapped, 3);
    EXPECT_LT(swapped, 7);
}

} // namespace
