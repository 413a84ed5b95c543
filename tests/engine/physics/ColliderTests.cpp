/*
 * Checks 3D box colliders: ray hits, layer masks, closest points, bounds, and the list of enabled
 * colliders. Tests build boxes with MakeBox and send rays whose hit distances can be worked out by
 * hand. They then disable colliders, deactivate objects or narrow the mask to see which box
 * answers next. State carries on from step to step within a test, so the expectations depend on
 * the order of the lines.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::BoxCollider;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;

// A marker a view component would be, found from the collider that was hit.
class BoxView : public engine::Component {};

// The parent is set when the object is created and the position afterwards, so the position is
// applied to an object already in its place in the hierarchy. The default size is a unit cube.
BoxCollider& MakeBox(const char* name, Vector3 position, Vector3 size = Vector3::One(),
                     engine::GameObject* parent = nullptr)
{
    engine::GameObject& object = engine::GameObject::Create(name, parent);
    object.GetTransform().SetPosition(position);
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    return box;
}

class ColliderTest : public ::testing::Test {
protected:
    engine::testing::Driver driver;
};

TEST_F(ColliderTest, TheNearestEnabledColliderOnAnActiveObjectIsHit)
{
    // The unit boxes have their near faces at z 0.5, 2.5 and 4.5, which is 10.5, 12.5 and 14.5
    // from a ray that starts at z -10.
    BoxCollider& front = MakeBox("front", {0, 0, 1});
    BoxCollider& middle = MakeBox("middle", {0, 0, 3});
    BoxCollider& back = MakeBox("back", {0, 0, 5});
    const Ray ray({0, 0, -10}, Vector3::Forward());

    RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider.Get(), &front);
    EXPECT_NEAR(hit.distance, 10.5f, 1e-4f);
    EXPECT_TRUE(hit.point == Vector3(0, 0, 0.5f));
    EXPECT_TRUE(hit.normal == Vector3::Back());

    front.SetEnabled(false);
    ASSERT_TRUE(engine::Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider.Get(), &middle) << "a disabled collider is not hit; the next one is";

    middle.GetGameObject().SetActive(false);
    ASSERT_TRUE(engine::Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider.Get(), &back) << "a collider on an inactive object is not hit";

    // Only back is left to hit, and its face at 14.5 lies past the limit of 14.
    EXPECT_FALSE(engine::Physics::Raycast(ray, hit, 14.0f)) << "beyond the distance limit";
    front.SetEnabled(true);
    // Front is on again and back was never off, while the object of middle is still inactive: two
    // hits.
    EXPECT_EQ(engine::Physics::RaycastAll(ray).size(), 2u);
}

TEST_F(ColliderTest, RaysMeetTurnedAndScaledBoxesInWorldUnits)
{
    // Scaled to 4 x 1 x 2 and then turned a quarter about y, the box measures 2 along world x, 1
    // along y and 4 along z. Its faces therefore lie at x 1 and z 2 on either side of the origin.
    BoxCollider& box = MakeBox("box", {0, 0, 0}, {1, 1, 1});
    box.GetTransform().SetLocalScale({4, 1, 2});
    box.GetTransform().SetEulerAngles({0, 90, 0}); // local x now runs along world -z
    RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(Ray({0, 0, -10}, Vector3::Forward()), hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f); // half of 4 along world z
    EXPECT_TRUE(hit.normal == Vector3::Back());
    ASSERT_TRUE(engine::Physics::Raycast(Ray({-10, 0, 0}, Vector3::Right()), hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f); // half of 2 along world x
    // The turn about y leaves the height alone: the top is at 0.5, so a ray at 0.6 passes over it.
    EXPECT_FALSE(engine::Physics::Raycast(Ray({0, 0.6f, -10}, Vector3::Forward()), hit));
    EXPECT_FALSE(engine::Physics::Raycast(Ray({0, 0, 0}, Vector3::Forward()), hit)) << "a ray starting inside misses";
}

TEST_F(ColliderTest, LayerMasksChooseWhatARayCanHit)
{
    // The name has to be registered before NameToLayer("Car") and GetMask can find it.
    engine::LayerMask::SetLayerName(8, "Car");
    BoxCollider& water = MakeBox("water", {0, 0, 1});
    water.GetGameObject().SetLayer(engine::LayerMask::NameToLayer("Water"));
    BoxCollider& car = MakeBox("car", {0, 0, 3});
    car.GetGameObject().SetLayer(engine::LayerMask::NameToLayer("Car"));
    // This box is the nearest of the three on the ray, so it would be hit first if its layer were
    // part of the default mask.
    MakeBox("ignored", {0, 0, 0}).GetGameObject().SetLayer(engine::LayerMask::NameToLayer("Ignore Raycast"));
    const Ray ray({0, 0, -10}, Vector3::Forward());
    RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider.Get(), &water) << "Ignore Raycast is left out by default";
    ASSERT_TRUE(engine::Physics::Raycast(ray, hit, engine::Mathf::Infinity, engine::LayerMask::GetMask({"Car"})));
    EXPECT_EQ(hit.collider.Get(), &car);
    // A name without a layer adds no bit: Water is layer 4 and Car layer 8, so the mask is 16 +
    // 256 = 272.
    EXPECT_EQ(engine::LayerMask::GetMask({"Water", "Car", "Nope"}), (1 << 4) | (1 << 8));
    EXPECT_EQ(engine::LayerMask::LayerToName(8), "Car");
}

TEST_F(ColliderTest, AHitFindsTheViewOnTheColliderOrAParent)
{
    // The view sits two levels above the collider (Head, Model, Collider), so the search has to
    // climb past a parent that has none.
    engine::GameObject& head = engine::GameObject::Create("Head");
    head.AddComponent<BoxView>();
    engine::GameObject& model = engine::GameObject::Create("Model", &head);
    BoxCollider& box = MakeBox("Collider", {0, 0, 2}, Vector3::One(), &model);
    RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(Ray({0, 0, -5}, Vector3::Forward()), hit));
    ASSERT_EQ(hit.collider.Get(), &box);
    EXPECT_EQ(hit.collider->GetGameObject().GetComponentInParent<BoxView>(), head.GetComponent<BoxView>());
}

TEST_F(ColliderTest, ClosestPointAndWorldBounds)
{
    // The centre is -2.5 + 0.5 = -2 in y and the width 1 * 2 = 2, so the box covers x -1..1, y
    // -2.5..-1.5 and z -0.5..0.5.
    BoxCollider& hole = MakeBox("hole", {0, -2.5f, 0}, {1, 1, 1});
    hole.SetCenter({0, 0.5f, 0});
    hole.GetTransform().SetLocalScale({2, 1, 1});
    EXPECT_TRUE(hole.ClosestPoint({0.5f, -2.0f, 0}) == Vector3(0.5f, -2.0f, 0)) << "inside: the point itself";
    // Each coordinate is limited to the box by itself: x 5 becomes 1 while y and z, already in
    // range, stay. In the next line only y changes, from 3 to -1.5.
    EXPECT_TRUE(hole.ClosestPoint({5, -2, 0}) == Vector3(1, -2, 0));
    EXPECT_TRUE(hole.ClosestPoint({0, 3, 0.2f}) == Vector3(0, -1.5f, 0.2f));
    const engine::Bounds bounds = hole.GetBounds();
    EXPECT_TRUE(bounds.center == Vector3(0, -2.0f, 0));
    EXPECT_TRUE(bounds.Size() == Vector3(2, 1, 1));

    // After this turn the box covers x -1..0 and y -3.5..-1.5, which is where the closest points
    // below come from.
    hole.GetTransform().SetEulerAngles({0, 0, 90});
    EXPECT_TRUE(hole.GetBounds().Size() == Vector3(1, 2, 1));
    // Turned a quarter, the centre offset moves to (-0.5, -2.5) and the long side stands upright.
    EXPECT_TRUE(hole.ClosestPoint({0, 10, 0}) == Vector3(0, -1.5f, 0));
    EXPECT_TRUE(hole.ClosestPoint({-5, -2.5f, 0}) == Vector3(-1.0f, -2.5f, 0));

    hole.SetEnabled(false);
    EXPECT_TRUE(hole.ClosestPoint({5, 5, 5}) == Vector3(5, 5, 5)) << "a disabled collider answers the point itself";
}

TEST_F(ColliderTest, ACameraRayThroughAScreenPointHitsWhatIsShownThere)
{
    // The screen size is set before a point is projected, so the projection and the ray back use
    // the same pixels.
    driver.SetScreenSize(1080, 1920);
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.GetTransform().SetPosition({0, -12, -20});
    cameraObject.GetTransform().SetEulerAngles({30, 0, 0});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(15);
    // A lifted head box in front of a queued box behind it on the same line of sight.
    BoxCollider& lifted = MakeBox("lifted", {2, 1, 0.5f}, {1, 1, 0.2f});
    // Shifted along the camera's own forward direction, this box appears at the same screen point,
    // and only depth decides between the two.
    MakeBox("queued", lifted.GetTransform().Position() + camera.GetTransform().Forward() * 3.0f, {1, 1, 0.2f});
    // A round trip: the world point goes to the screen and back as a ray, which must meet the box
    // it came from.
    const Vector3 screen = camera.WorldToScreenPoint({2, 1, 0.5f});
    RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(camera.ScreenPointToRay({screen.x, screen.y}), hit));
    EXPECT_EQ(hit.collider.Get(), &lifted);
}

// The registry of enabled colliders keeps enable order through disables, re-enables, destruction and
// copies, however many holes the disabled ones leave.
TEST_F(ColliderTest, TheEnabledListKeepsEnableOrderThroughDisablesDestroysAndCopies)
{
    // Plain pointers to components that their objects own. boxes[1] is destroyed below and must
    // not be used after that.
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 200; ++i) {
        boxes.push_back(&MakeBox(("box" + std::to_string(i)).c_str(), {static_cast<float>(i), 0, 0}));
    }
    // Every other one off: enough holes for the list to close them in between.
    for (std::size_t i = 0; i < boxes.size(); i += 2) {
        boxes[i]->SetEnabled(false);
    }
    boxes[0]->SetEnabled(true); // now last in enable order
    engine::Destroy(boxes[1]->GetGameObject());
    driver.Step();
    // The original is enabled, so the copy is too and registers itself at the end of the list.
    engine::GameObject* copy = engine::Instantiate(boxes[3]->GetGameObject());
    ASSERT_NE(copy, nullptr);
    BoxCollider* copied = copy->GetComponent<BoxCollider>();
    ASSERT_NE(copied, nullptr);

    std::vector<engine::Collider*> expected;
    // Starts at 3 because 1 was destroyed: the odd boxes 3 to 199 make 99 entries, and boxes[0]
    // and the copy bring the list to 101.
    for (std::size_t i = 3; i < boxes.size(); i += 2) {
        expected.push_back(boxes[i]);
    }
    expected.push_back(boxes[0]);
    expected.push_back(copied);
    EXPECT_EQ(engine::Collider::EnabledColliders(), expected);

    // Enabling twice registers once; a disabled copy's original stays.
    copied->SetEnabled(true);
    copied->SetEnabled(false);
    // The copy was the last entry, so removing it leaves 100, with its original boxes[3] still at
    // the front.
    expected.pop_back();
    EXPECT_EQ(engine::Collider::EnabledColliders(), expected);
}

} // namespace
