// Tapping a scene object where the player sees it: the main camera's ray decides what a press lands on
// when no UI element is on top, and UI elements above block the tap unless the game's rule lets them.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

// One screen point is taken while the scene is clear and asked again after the cover is added, so
// the change in what it hits comes from the cover alone. No object here is asserted through the UI
// first: the cube has just a collider, which the camera's ray finds.
TEST(DriverSceneTap, TapsLandThroughTheMainCameraUnlessAUiElementAboveKeepsThem)
{
    engine::testing::Driver driver(ANT_TEST_FIXTURES_DIR "/testing/fixtures");
    engine::GameObject& eye = engine::GameObject::Create("Eye");
    eye.GetTransform().SetPosition(engine::Vector3(0, 0, -10));
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5);
    camera.SetMainCamera(true);
    engine::GameObject& cube = engine::GameObject::Create("Cube");
    cube.AddComponent<engine::BoxCollider>();
    engine::GameObject& aside = engine::GameObject::Create("Aside");
    aside.GetTransform().SetPosition(engine::Vector3(2, 0, 0));
    aside.AddComponent<engine::BoxCollider>();
    engine::GameObject* canvas = engine::Instantiate("Prefab/DemoCanvas");
    ASSERT_NE(canvas, nullptr);
    driver.Step(1);

    const auto point = driver.ScreenPointOf(cube);
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(driver.ObjectAt(*point), &cube) << "no UI on top: the main camera's ray answers";
    EXPECT_TRUE(driver.Tap(cube));

    // The cover is given an Image and then a frame is stepped before the point is asked again, so
    // the answer reflects the new element.
    engine::RectTransform& cover = engine::RectTransform::CreateObject("Cover", canvas->Find("Root"));
    cover.SetSizeDelta(engine::Vector2(300, 300));
    cover.GetGameObject().AddComponent<engine::Image>();
    driver.Step(1);
    EXPECT_EQ(driver.ObjectAt(*point), &cover.GetGameObject());
    EXPECT_FALSE(driver.Tap(cube)) << "a UI element above keeps the tap";
    // The rule is handed the UI object on top and returns true to let the press through to the
    // scene. It matches by name, so renaming the cover breaks the next expectation.
    driver.SetSceneTapRule([](const engine::GameObject& ui) { return ui.Name() == "Cover"; });
    EXPECT_TRUE(driver.Tap(cube)) << "the game's rule lets that element's presses through";
    EXPECT_TRUE(driver.Tap(aside)) << "outside the cover";
    // The rule is still in force here, so the failed tap is due to the inactive cube and not to
    // the cover.
    cube.SetActive(false);
    EXPECT_FALSE(driver.Tap(cube));
}

} // namespace
