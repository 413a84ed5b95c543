/*
 * Checks 2D colliders in two ways: by asking a shape whether it covers a point, and by asking
 * Physics2D which collider a point, a ray in the plane or a camera ray meets. Each test places a
 * few shapes at known positions and then disables them or masks them out one after another, so
 * that the next candidate has to appear. The order of these steps matters, since later
 * expectations rely on what was switched off before.
 */
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector2;
using engine::Vector3;

// The object is placed before the collider is added; the returned reference belongs to the
// component on that object.
template <class T>
T& Make(const char* name, Vector3 position)
{
    engine::GameObject& object = engine::GameObject::Create(name);
    object.GetTransform().SetPosition(position);
    return object.AddComponent<T>();
}

class Collider2DTest : public ::testing::Test {
protected:
    engine::testing::Driver driver;
};

// One point with the expected answer of each of the three shapes, so a hit on one also checks for
// misses on the others.
struct OverlapCase {
    Vector2 point;
    bool box, circle, polygon;
};

TEST_F(Collider2DTest, PointsInsideOrOnEachShape)
{
    // Scale applies to size and offset alike: the width is 2 * 2 = 4 and the centre lies at 1 * 2
    // = 2, which gives x 0..4.
    auto& box = Make<engine::BoxCollider2D>("box", {0, 0, 0});
    box.SetSize({2, 1});
    box.SetOffset({1, 0});
    box.GetTransform().SetLocalScale({2, 1, 1}); // covers x 0..4, y -0.5..0.5
    auto& circle = Make<engine::CircleCollider2D>("circle", {10, 0, 0});
    circle.SetRadius(1);
    circle.GetTransform().SetLocalScale({1, 3, 1}); // radius grows with the larger scale: 3
    auto& polygon = Make<engine::PolygonCollider2D>("polygon", {0, 10, 0});
    // With the object at y 10 the outer square covers x -2..2, y 8..12 and the hole x -1..1, y
    // 9..11. So (1.5, 11.5) is in the ring, (0, 10) in the hole, and the corner (2, 12) counts as
    // inside.
    polygon.SetPath(0, {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}});
    polygon.SetPath(1, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}); // a hole
    const OverlapCase cases[] = {
        {{3.9f, 0.4f}, true, false, false},  {{4.0f, 0.5f}, true, false, false}, {{-0.1f, 0}, false, false, false},
        {{12.9f, 0}, false, true, false},    {{10, -3}, false, true, false},     {{13.1f, 0}, false, false, false},
        {{1.5f, 11.5f}, false, false, true}, {{0, 10}, false, false, false},     {{2, 12}, false, false, true},
    };
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(box.OverlapPoint(c.point), c.box) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(circle.OverlapPoint(c.point), c.circle) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(polygon.OverlapPoint(c.point), c.polygon) << c.point.x << ", " << c.point.y;
    }
    box.SetEnabled(false);
    // (2, 0) is the middle of the box, so only the disabling can make it miss.
    EXPECT_FALSE(box.OverlapPoint({2, 0}));
}

TEST_F(Collider2DTest, OverlapPointPicksTheNearestToTheCameraInTheMask)
{
    engine::LayerMask::SetLayerName(8, "Car");
    // All three boxes cover the tested point and differ in z alone; the lowest z wins.
    auto& cell = Make<engine::BoxCollider2D>("cell", {0, 0, 0});
    auto& car = Make<engine::BoxCollider2D>("car", {0, 0, -0.1f});
    car.GetGameObject().SetLayer(engine::LayerMask::NameToLayer("Water"));
    auto& passenger = Make<engine::BoxCollider2D>("passenger", {0, 0, -1});
    passenger.GetGameObject().SetLayer(8);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0.2f, 0.2f}), &passenger);
    // The mask leaves out layer 8, so the passenger at z -1 drops out and the car at -0.1 is next.
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0.2f, 0.2f}, engine::LayerMask::GetMask({"Water", "Default"})), &car);
    car.SetEnabled(false);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0.2f, 0.2f}, engine::LayerMask::GetMask({"Water", "Default"})), &cell);
    // Without a mask the passenger counts again; with the car disabled, that makes two.
    EXPECT_EQ(engine::Physics2D::OverlapPointAll({0.2f, 0.2f}).size(), 2u);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({5, 5}), nullptr);
}

TEST_F(Collider2DTest, RayCastsHitTheFirstEdgeOrStartInside)
{
    auto& box = Make<engine::BoxCollider2D>("box", {5, 0, 0});
    // The box spans x 4..6 and the circle 9..11, so a ray from the origin along x meets them at 4
    // and 9.
    box.SetSize({2, 2});
    auto& circle = Make<engine::CircleCollider2D>("circle", {10, 0, 0});
    circle.SetRadius(1);

    engine::RaycastHit2D hit = engine::Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider.Get(), &box);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_TRUE(hit.normal == Vector2(-1, 0));

    hit = engine::Physics2D::Raycast({0, 0}, {1, 0}, 100.0f, engine::LayerMask::kAll);
    // The fraction is the distance over the ray's length: 4 / 100 = 0.04.
    EXPECT_NEAR(hit.fraction, 0.04f, 1e-5f);

    box.SetEnabled(false);
    hit = engine::Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider.Get(), &circle);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    // A length of 8 ends before the circle's edge at 9, and the box is off.
    EXPECT_FALSE(engine::Physics2D::Raycast({0, 0}, {1, 0}, 8.0f));

    hit = engine::Physics2D::Raycast({10, 0.5f}, {0, 1});
    ASSERT_TRUE(hit) << "a ray that starts inside hits at once";
    EXPECT_FLOAT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(engine::Physics2D::RaycastAll({0, 0}, {1, 0}).size(), 1u);
}

TEST_F(Collider2DTest, ACameraRayMeetsColliderPlanesAtTheirDepth)
{
    auto& near = Make<engine::BoxCollider2D>("near", {0, 0, -1});
    auto& far = Make<engine::BoxCollider2D>("far", {0, 0, 2});
    // The ray starts at z -10, so it meets the near plane at -1 after 9 units and the far one at 2
    // after 12.
    const engine::Ray ray({0.2f, 0.1f, -10}, Vector3::Forward());
    engine::RaycastHit2D hit = engine::Physics2D::GetRayIntersection(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider.Get(), &near);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    near.GetGameObject().SetActive(false);
    hit = engine::Physics2D::GetRayIntersection(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider.Get(), &far);
    // 5 units reach only z -5, short of the far box.
    EXPECT_FALSE(engine::Physics2D::GetRayIntersection(ray, 5.0f));
    EXPECT_TRUE(far.GetBounds().center == Vector3(0, 0, 2));
}

} // namespace
