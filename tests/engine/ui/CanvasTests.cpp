/*
 * Checks how a canvas sizes itself from the screen and how screen points map into its rectangles.
 * A helper builds a root object with scaler and canvas, and tests then change the screen, render
 * mode or camera and read the resulting geometry. The expected numbers follow from a design size
 * of 720 by 1280 that the scaler has by default. Several checks read sizes straight after a setter
 * with no frame in between, so the fit has to be up to date when it is asked for. The last test
 * covers the screen's safe area alone.
 */
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Canvas;
using engine::CanvasScaler;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
namespace RTU = engine::RectTransformUtility;

// Plain pointers to parts of one canvas object. They own nothing, and the tests use them only
// while their driver is alive.
struct CanvasParts {
    RectTransform* rect;
    Canvas* canvas;
    CanvasScaler* scaler;
};

// Builds a canvas that scales with the screen and leaves the design size and match mode at their
// defaults. The callers construct a Driver first.
CanvasParts MakeCanvas()
{
    RectTransform& rect = RectTransform::CreateObject("Canvas");
    CanvasScaler& scaler = rect.GetGameObject().AddComponent<CanvasScaler>();
    scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    Canvas& canvas = rect.GetGameObject().AddComponent<Canvas>();
    return {&rect, &canvas, &scaler};
}

// One screen size and match setting with the scale it should give. The match value has no effect
// in Expand mode: at 1440 x 1920 a match of 0 would follow the width and give 2, but Expand gives
// 1.5.
struct ScaleCase {
    int width, height;
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float expected;
};

TEST(CanvasScaler, ScalesTheDesignToTheScreen)
{
    // Width and height each give a ratio to the design: 1080 / 720 = 1.5 and 2400 / 1280 = 1.875.
    // Match 0 takes the first and 1 the second. Half way is their geometric mean, about 1.677,
    // which the tolerance tells apart from the plain average of 1.6875. At 1440 x 1920 the ratios
    // are 2 and 1.5; Expand takes the smaller and Shrink the larger.
    const ScaleCase cases[] = {
        {1080, 1920, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.5f},
        {1080, 1920, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.5f},
        {1080, 2400, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.5f},
        {1080, 2400, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.875f},
        {1080, 2400, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(1.5f * 1.875f)},
        {1440, 1920, CanvasScaler::ScreenMatchMode::Expand, 0.0f, 1.5f},
        {1440, 1920, CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 2.0f},
    };
    engine::testing::Driver driver;
    const CanvasParts parts = MakeCanvas();
    for (const ScaleCase& c : cases) {
        driver.SetScreenSize(c.width, c.height);
        parts.scaler->SetScreenMatchMode(c.mode);
        parts.scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(parts.canvas->ScaleFactor(), c.expected, 1e-4f)
            << c.width << "x" << c.height << " match " << c.match;
    }
    // In this mode the screen size no longer matters and the factor is the one that was set.
    parts.scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    parts.scaler->SetScaleFactor(2.0f);
    EXPECT_FLOAT_EQ(parts.canvas->ScaleFactor(), 2.0f);
}

TEST(Canvas, AnOverlayCanvasCoversTheScreenInDesignUnits)
{
    engine::testing::Driver driver;
    const CanvasParts parts = MakeCanvas();
    driver.SetScreenSize(1080, 2400);
    // The scale follows the width here, 1080 / 720 = 1.5, so the height is 2400 / 1.5 = 1600
    // design units.
    EXPECT_NEAR(parts.rect->GetRect().width, 720.0f, 1e-3f);
    EXPECT_NEAR(parts.rect->GetRect().height, 1600.0f, 1e-3f);
    // World units of an overlay canvas are screen pixels, so the corners span the full 1080 x
    // 2400. Corner 0 is the lower left and corner 2 the upper right.
    const auto corners = parts.rect->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0.0f, 1e-2f);
    EXPECT_NEAR(corners[0].y, 0.0f, 1e-2f);
    EXPECT_NEAR(corners[2].x, 1080.0f, 1e-2f);
    EXPECT_NEAR(corners[2].y, 2400.0f, 1e-2f);

    // A full-screen child follows a later screen change.
    RectTransform& full = RectTransform::CreateObject("Full", &parts.rect->GetGameObject());
    // Anchors at opposite corners with no size delta make the child exactly as large as its
    // parent, 1920 / 1.5 = 1280 units high on the new screen.
    full.SetAnchorMin({0, 0});
    full.SetAnchorMax({1, 1});
    full.SetSizeDelta({0, 0});
    driver.SetScreenSize(1080, 1920);
    EXPECT_NEAR(full.GetRect().height, 1280.0f, 1e-3f);
}

TEST(Canvas, ACameraCanvasFillsItsCamerasViewAtThePlaneDistance)
{
    engine::testing::Driver driver;
    driver.SetScreenSize(1080, 1920);
    engine::GameObject& cameraObject = engine::GameObject::Create("UICamera");
    cameraObject.GetTransform().SetPosition({0, 0, -50});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5.0f);
    const CanvasParts parts = MakeCanvas();
    parts.canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    parts.canvas->SetWorldCamera(&camera);
    // The camera stands at z -50 and the canvas at 50, so the default plane distance is 100.
    EXPECT_NEAR(parts.rect->Position().z, 50.0f, 1e-3f);
    // The view is 10 world units high, twice the orthographic size, but the rectangle stays 1280
    // design units high; the canvas makes up the difference with its own scale.
    EXPECT_NEAR(parts.rect->GetRect().height, 1280.0f, 1e-3f);
    EXPECT_EQ(parts.canvas->EventCamera(), &camera);
    const auto corners = parts.rect->GetWorldCorners();
    const Vector2 low = RTU::WorldToScreenPoint(&camera, corners[0]);
    const Vector2 high = RTU::WorldToScreenPoint(&camera, corners[2]);
    EXPECT_NEAR(low.x, 0.0f, 1e-2f);
    EXPECT_NEAR(low.y, 0.0f, 1e-2f);
    EXPECT_NEAR(high.x, 1080.0f, 1e-2f);
    EXPECT_NEAR(high.y, 1920.0f, 1e-2f);

    // A screen point lands at the matching design-unit place in a child rectangle.
    RectTransform& panel = RectTransform::CreateObject("Panel", &parts.rect->GetGameObject());
    panel.SetSizeDelta({200, 200});
    Vector2 local;
    // The panel's centre is at pixel (540, 960) and one unit is 1.5 pixels, so an offset of (150,
    // -75) pixels becomes (100, -50) units.
    ASSERT_TRUE(RTU::ScreenPointToLocalPointInRectangle(panel, {540.0f + 150.0f, 960.0f - 75.0f}, &camera, local));
    EXPECT_NEAR(local.x, 100.0f, 1e-2f);
    EXPECT_NEAR(local.y, -50.0f, 1e-2f);
    // The panel reaches 100 units from its centre, which is 150 pixels: 149 lies inside and 151
    // outside.
    EXPECT_TRUE(RTU::RectangleContainsScreenPoint(panel, {540.0f + 149.0f, 960.0f}, &camera));
    EXPECT_FALSE(RTU::RectangleContainsScreenPoint(panel, {540.0f + 151.0f, 960.0f}, &camera));
}

TEST(Canvas, ACameraUnderItsOwnCanvasStaysAndTheCanvasDoesNotCreepAway)
{
    // The game's UI root keeps its camera as a child: each fit moves the canvas to the camera's plane,
    // which must not carry the camera along (the canvas once crept a plane's distance every frame, so a
    // world point read one frame was behind the camera a few frames later).
    engine::testing::Driver driver;
    const CanvasParts parts = MakeCanvas();
    engine::GameObject& cameraObject = engine::GameObject::Create("UICamera", &parts.rect->GetGameObject());
    cameraObject.GetTransform().SetLocalPosition({0, 0, -100});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(6.4f);
    parts.canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    parts.canvas->SetWorldCamera(&camera);
    // One frame lets the canvas settle before its place is noted. The 30 frames that follow would
    // add up even a small drift per frame.
    driver.Step(1);
    const Vector3 canvasAt = parts.rect->Position();
    const Vector3 cameraAt = camera.GetTransform().Position();
    EXPECT_NEAR(canvasAt.z - cameraAt.z, 100.0f, 1e-3f) << "the canvas stands at the plane distance";
    driver.Step(30);
    EXPECT_NEAR(parts.rect->Position().z, canvasAt.z, 1e-3f);
    EXPECT_NEAR(camera.GetTransform().Position().z, cameraAt.z, 1e-3f);
    RectTransform& panel = RectTransform::CreateObject("Panel", &parts.rect->GetGameObject());
    panel.SetSizeDelta({200, 200});
    driver.Step(1);
    // The screen keeps the driver's default size, whose centre is (360, 640) at scale 1, so 99
    // pixels lie just inside the panel's half width of 100. A drifting canvas or camera could fail
    // here even if their distance stayed right.
    EXPECT_TRUE(RTU::RectangleContainsScreenPoint(panel, {360.0f + 99.0f, 640.0f}, &camera));
}

TEST(RectTransformUtility, APointOffTheRectanglesPlaneIsReported)
{
    engine::testing::Driver driver;
    const CanvasParts parts = MakeCanvas();
    RectTransform& panel = RectTransform::CreateObject("Panel", &parts.rect->GetGameObject());
    Vector2 local;
    // A null camera stands for the overlay case, where screen points are used as they are.
    ASSERT_TRUE(RTU::ScreenPointToLocalPointInRectangle(panel, {360.0f + 500.0f, 640.0f}, nullptr, local));
    EXPECT_NEAR(local.x, 500.0f, 1e-3f);   // outside the rectangle: still its local coordinates
    panel.SetLocalEulerAngles({0, 90, 0}); // edge-on: the ray runs along its plane
    EXPECT_FALSE(RTU::ScreenPointToLocalPointInRectangle(panel, {360.0f, 640.0f}, nullptr, local));
    // The result is cleared on failure, so the 500 from the earlier call does not linger in it.
    EXPECT_TRUE(local == Vector2::Zero());
    EXPECT_FALSE(RTU::RectangleContainsScreenPoint(panel, {360.0f, 640.0f}, nullptr));
    // Turned back to face the screen first, so that the zero scale alone accounts for the next
    // result.
    panel.SetLocalEulerAngles({0, 0, 0});
    panel.SetLocalScale({0, 0, 1}); // scaled to nothing: no point lies on it, not even its centre
    EXPECT_FALSE(RTU::RectangleContainsScreenPoint(panel, {360.0f, 640.0f}, nullptr));
    // With a usable scale the centre is found again, so the failed queries left nothing behind.
    panel.SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_TRUE(RTU::RectangleContainsScreenPoint(panel, {360.0f, 640.0f}, nullptr));
}

TEST(Screen, TheSafeAreaStaysOnTheScreen)
{
    engine::testing::Driver driver;
    driver.SetScreenSize(1080, 2400);
    driver.SetSafeArea({0.0f, 0.0f, 1080.0f, 2300.0f});
    EXPECT_EQ(engine::Screen::SafeArea(), engine::Rect(0.0f, 0.0f, 1080.0f, 2300.0f));
    // Clipped to the screen edge by edge: x from -10..1990 to 0..1080, and y from 50..5050 to
    // 50..2400, which leaves a height of 2350.
    engine::Screen::SetSafeArea({-10.0f, 50.0f, 2000.0f, 5000.0f});
    EXPECT_EQ(engine::Screen::SafeArea(), engine::Rect(0.0f, 50.0f, 1080.0f, 2350.0f));
    driver.SetScreenSize(720, 1280);
    // A new screen size resets the area to the whole screen. Clipping the old one would have kept
    // its lower edge at 50.
    EXPECT_EQ(engine::Screen::SafeArea(), engine::Rect(0.0f, 0.0f, 720.0f, 1280.0f));
}

} // namespace
