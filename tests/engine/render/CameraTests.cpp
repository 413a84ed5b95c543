/*
 * Checks the camera's conversions between world, viewport and screen space, the rays it casts, its
 * aspect ratio and the choice of the main camera. Each test owns a Driver and sets the screen size
 * where pixels or aspect matter, because the expected numbers are worked out from that size and
 * the camera's geometry. Points are mostly sent one way and back, then compared within a tolerance
 * suited to the unit: world units, pixels or viewport fractions.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Camera;
using engine::Vector2;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The ant scene's kind of camera: orthographic, pitched down by 30 degrees, on a tall phone screen.
class PitchedCameraTest : public ::testing::Test {
protected:
    PitchedCameraTest()
    {
        // The expected values below rest on this size: an aspect of 1080 / 1920 = 0.5625 and, with
        // a half height of 15 units, 1920 / 30 = 64 pixels per unit.
        driver.SetScreenSize(1080, 1920);
        engine::GameObject& object = engine::GameObject::Create("Main Camera");
        object.GetTransform().SetPosition({0.0f, -12.0f, -20.0f});
        object.GetTransform().SetEulerAngles({30.0f, 0.0f, 0.0f});
        camera = &object.AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(15.0f);
        camera->SetMainCamera(true);
    }

    // Members are built before the constructor body runs, so the driver exists by the time the
    // camera's object is created.
    engine::testing::Driver driver;
    Camera* camera = nullptr;
};

TEST_F(PitchedCameraTest, WorldToScreenAndBackRoundTrips)
{
    // The last point lies off the screen: x = -13 gives 540 - 13 * 64 = -292 pixels. The
    // conversions must not clamp, or it would not come back.
    const Vector3 points[] = {{0, 0, 0}, {7.5f, 14.5f, 0}, {-5, -6, 1}, {3, 2, -1.2f}, {0, 7.5f, 0.5f}, {-13, 20, 4}};
    for (const Vector3& p : points) {
        const Vector3 screen = camera->WorldToScreenPoint(p);
        ExpectNear(camera->ScreenToWorldPoint(screen), p, 1e-3f, "screen round trip");
        const Vector3 viewport = camera->WorldToViewportPoint(p);
        ExpectNear(camera->ViewportToWorldPoint(viewport), p, 1e-3f, "viewport round trip");
        ExpectNear(camera->ViewportToScreenPoint(viewport), screen, 1e-2f, "viewport to screen");
        // The tolerance is in viewport fractions: 1e-5 of the 1920 pixel height is about 0.02
        // pixels, close to the 1e-2 pixels allowed the other way.
        ExpectNear(camera->ScreenToViewportPoint(screen), viewport, 1e-5f, "screen to viewport");
    }
}

TEST_F(PitchedCameraTest, ThePointAheadIsTheScreenCentreAndTheViewSpansTheOrthographicSize)
{
    const engine::Transform& t = camera->GetTransform();
    // The third screen coordinate is the distance along the camera's forward, so 25 units ahead
    // must come out as z = 25 at the centre (540, 960).
    const Vector3 ahead = t.Position() + t.Forward() * 25.0f;
    ExpectNear(camera->WorldToScreenPoint(ahead), {540.0f, 960.0f, 25.0f}, 1e-2f, "centre");
    // Half the height is 15 units along the camera's up: the top edge of the screen.
    ExpectNear(camera->WorldToScreenPoint(ahead + t.Up() * 15.0f), {540.0f, 1920.0f, 25.0f}, 1e-2f, "top edge");
    // Half the width is 15 x 1080 / 1920 units along its right.
    ExpectNear(camera->WorldToScreenPoint(ahead + t.Right() * (15.0f * 0.5625f)), {1080.0f, 960.0f, 25.0f}, 1e-2f,
               "right edge");
    EXPECT_NEAR(camera->Aspect(), 0.5625f, 1e-6f);
}

TEST_F(PitchedCameraTest, AScreenRayPassesThroughThePointShownThere)
{
    const Vector3 target{2.0f, 5.0f, 0.5f};
    const Vector3 screen = camera->WorldToScreenPoint(target);
    // Only x and y go in, so the depth of the target is lost and the ray has to be searched for it
    // below.
    const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    ExpectNear(ray.direction, camera->GetTransform().Forward(), 1e-5f, "orthographic rays run along forward");
    // With a direction of length one, the dot product is the distance along the ray to the point
    // nearest the target. The target is on the ray if that point is the target itself.
    const float along = Vector3::Dot(target - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), target, 1e-3f, "on the ray");
    // The ray starts on the near plane, not at the camera: its origin is ahead of the camera by
    // exactly the near distance.
    EXPECT_NEAR(Vector3::Dot(ray.origin - camera->GetTransform().Position(), ray.direction), camera->NearClipPlane(),
                1e-4f);
}

TEST(Camera, PerspectiveViewsSpreadWithDistanceAndRoundTrip)
{
    engine::testing::Driver driver;
    driver.SetScreenSize(800, 600);
    Camera& camera = engine::GameObject::Create("Camera").AddComponent<Camera>();
    camera.SetFieldOfView(60.0f);
    // The field of view is vertical, so half of 60 degrees gives the top edge: tan(30) * 10 is
    // about 5.77 units at depth 10. The right edge is that times 800 / 600, about 7.70.
    const float halfHeight = std::tan(30.0f * 3.14159265f / 180.0f) * 10.0f;
    ExpectNear(camera.WorldToViewportPoint({0.0f, halfHeight, 10.0f}), {0.5f, 1.0f, 10.0f}, 1e-4f, "top at depth 10");
    ExpectNear(camera.WorldToViewportPoint({halfHeight * 800.0f / 600.0f, 0.0f, 10.0f}), {1.0f, 0.5f, 10.0f}, 1e-4f,
               "right at depth 10");
    const Vector3 p{1.5f, -2.0f, 7.0f};
    ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(p)), p, 1e-3f, "round trip");
    const engine::Ray ray = camera.ScreenPointToRay(Vector2(camera.WorldToScreenPoint(p)));
    const float along = Vector3::Dot(p - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), p, 1e-3f, "ray through the point");
}

TEST(Camera, AViewportRectPlacesTheViewOnPartOfTheScreen)
{
    engine::testing::Driver driver;
    driver.SetScreenSize(1000, 500);
    Camera& camera = engine::GameObject::Create("Camera").AddComponent<Camera>();
    // On 1000 x 500 pixels this rect covers x from 500 to 1000 and the full height. Screen x = 750
    // is therefore (750 - 500) / 500 = 0.5 in the viewport, and the aspect is 500 / 500 = 1.
    camera.SetRect({0.5f, 0.0f, 0.5f, 1.0f});
    ExpectNear(camera.ViewportToScreenPoint({0.0f, 0.0f, 1.0f}), {500.0f, 0.0f, 1.0f}, 1e-4f, "left of the right half");
    ExpectNear(camera.ScreenToViewportPoint({750.0f, 250.0f, 0.0f}), {0.5f, 0.5f, 0.0f}, 1e-5f, "centre");
    EXPECT_NEAR(camera.Aspect(), 1.0f, 1e-6f);
    // A set aspect replaces the one derived from the rect until ResetAspect brings the derived one
    // back.
    camera.SetAspect(2.0f);
    EXPECT_NEAR(camera.Aspect(), 2.0f, 1e-6f);
    camera.ResetAspect();
    EXPECT_NEAR(camera.Aspect(), 1.0f, 1e-6f);
}

TEST(Camera, MainIsTheFirstEnabledCameraMarkedMain)
{
    engine::testing::Driver driver;
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& plain = engine::GameObject::Create("UICamera").AddComponent<Camera>();
    Camera& first = engine::GameObject::Create("Main Camera").AddComponent<Camera>();
    Camera& second = engine::GameObject::Create("Other Camera").AddComponent<Camera>();
    first.SetMainCamera(true);
    second.SetMainCamera(true);
    EXPECT_EQ(Camera::Main(), &first);
    // Deactivating the object and disabling the component, as done to the second camera below,
    // both take a camera out of the choice.
    first.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Only enabled cameras are listed. The one left was never marked main, which is why Main() is
    // null although a camera is still running.
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
    EXPECT_EQ(Camera::AllCameras().front(), &plain);
}

} // namespace
