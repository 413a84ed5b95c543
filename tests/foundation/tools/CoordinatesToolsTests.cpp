/*
 * Checks conversions between world, screen, viewport and UI coordinates against points worked out
 * by hand. The fixture sets up the screen and one camera and runs a frame. The tests then pass
 * that camera, pass null for an overlay canvas, or give no camera and rely on the main one.
 */
#include "foundation/tools/CoordinatesTools.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/testing/Driver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

namespace CT = Kestrel::Tools::CoordinatesTools;

// Compares by coordinate with an absolute tolerance, because projecting through float matrices
// rarely lands on the exact value.
void ExpectNear(const engine::Vector2& actual, const engine::Vector2& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A 720 x 1280 screen seen by a main orthographic camera 10 units in front of the origin, showing
// 10 world units from bottom to top.
class CoordinatesTest : public ::testing::Test {
protected:
    CoordinatesTest()
    {
        m_Driver.SetScreenSize(720, 1280);
        engine::GameObject& eye = engine::GameObject::Create("Main Camera");
        eye.GetTransform().SetPosition({0, 0, -10});
        m_Camera = &eye.AddComponent<engine::Camera>();
        m_Camera->SetOrthographic(true);
        // The orthographic size is half the visible height, so 1280 pixels cover 10 units, or 128
        // pixels per unit.
        m_Camera->SetOrthographicSize(5);
        m_Camera->SetMainCamera(true);
        m_Driver.Step();
    }

    engine::testing::Driver m_Driver;
    // Borrowed from the camera object, so the fixture doesn't delete it.
    engine::Camera* m_Camera = nullptr;
};

TEST_F(CoordinatesTest, WorldScreenAndViewport)
{
    ExpectNear(CT::WorldToScreen({0, 0, 0}), {360, 640}, "origin on screen");
    ExpectNear(CT::WorldToScreen({0, 5, 0}, m_Camera), {360, 1280}, "top edge");
    // The third value is the distance from the camera: starting at z -10, a depth of 10 lands on z
    // 0.
    const engine::Vector3 world = CT::ScreenToWorld({360, 1280, 10});
    EXPECT_NEAR(world.y, 5.0f, 1e-3f);
    EXPECT_NEAR(world.z, 0.0f, 1e-3f);
    ExpectNear(CT::WorldToViewport({0, 0, 0}), {0.5f, 0.5f}, "origin in viewport");
    const engine::Vector3 fromViewport = CT::ViewportToWorld({0.5f, 1.0f, 10});
    EXPECT_NEAR(fromViewport.y, 5.0f, 1e-3f);
    ExpectNear(CT::ScreenToViewport({180, 320}), {0.25f, 0.25f}, "screen to viewport");
    ExpectNear(CT::ViewportToScreen({0.25f, 0.75f}), {180, 960}, "viewport to screen");
}

TEST_F(CoordinatesTest, ScreenAndUiOnAnOverlayCanvas)
{
    engine::RectTransform& canvas = engine::RectTransform::CreateObject("Canvas");
    canvas.GetGameObject().AddComponent<engine::Canvas>();
    engine::RectTransform& panel = engine::RectTransform::CreateObject("Panel", &canvas.GetGameObject());
    panel.SetSizeDelta({200, 100});
    m_Driver.Step();
    ExpectNear(CT::ScreenToUI({360, 640}, panel, nullptr), {0, 0}, "centre");
    // The result is measured from the panel's centre and isn't clamped: 150 and -80 lie beyond the
    // half sizes of 100 and 50.
    ExpectNear(CT::ScreenToUI({360 + 150, 640 - 80}, panel, nullptr), {150, -80}, "outside the rectangle");
    ExpectNear(CT::UIToScreen(panel.GetTransform().Position(), nullptr), {360, 640}, "UI to screen");
    // A scene point that the main camera shows in the middle of the screen lies at the panel's centre.
    ExpectNear(CT::WorldToUI(false, {0, 0, 0}, panel, nullptr), {0, 0}, "world to UI");
}

TEST_F(CoordinatesTest, APointThatCannotReachTheRectanglesPlaneGivesZero)
{
    engine::RectTransform& behind = engine::RectTransform::CreateObject("Behind");
    behind.SetSizeDelta({2, 2});
    behind.GetTransform().SetPosition({3, 3, -20}); // behind the camera, which looks towards +z
    // With the plane in front, this pixel would give about (-2.69, -2.53), so zero can only be the
    // fallback.
    ExpectNear(CT::ScreenToUI({400, 700}, behind, m_Camera), {0, 0}, "plane behind the camera");
    behind.GetTransform().SetPosition({3, 3, 0});
    // The middle pixel meets the plane at world (0, 0), which is (-3, -3) from a rectangle centred
    // on (3, 3).
    ExpectNear(CT::ScreenToUI({360, 640}, behind, m_Camera), {-3, -3}, "the same plane in front");
}

} // namespace
