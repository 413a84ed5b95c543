// The editor camera: drag threshold, vertical-only moves, elastic bounds and pull-back, glide, zoom
// clamps, pinch, and presses that must not start a drag.

#include "car_editor/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// Orthographic size is half the view height, so 20 shows 40 world units. InitController also takes
// it as the start zoom, which puts the upper zoom limit at 20 + 20 = 40.
constexpr float kStartSize = 20;

// Scene shared by the tests below: one orthographic camera, an initialised controller and a driver
// that feeds input and runs frames. Googletest builds a new fixture for each test, so no drag,
// glide or zoom carries over.
class EditorCamera : public ::testing::Test {
protected:
    // The camera gets its position and size before InitController, which records both as the
    // origin and derives the zoom limit from the size. Set afterwards, they would not match what
    // the controller holds.
    EditorCamera()
    {
        driver.SetScreenSize(540, 960);
        engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(kStartSize);
        camera->SetMainCamera(true);
        board = &engine::GameObject::Create("GameNode");
        controller = &board->AddComponent<CameraController>();
        controller->InitController(camera, 20, 20);
        driver.Step();
    }

    Vector3 CameraPosition() const { return camera->GetTransform().Position(); }
    /// World units of one screen pixel at the start size (960 pixels show twice the size).
    static float WorldPerPixel() { return 2 * kStartSize / 960; }

    /// Press, move in steps to the end point and release, with the mouse.
    void MouseDrag(const Vector2& from, const Vector2& to, int steps = 5)
    {
        driver.PointerDown(from);
        for (int i = 1; i <= steps; ++i) {
            // The cast keeps the division out of integers, where i / steps would be 0 until the
            // last step. From y 480 to 489 the moves go to 481.8, 483.6, 485.4, 487.2 and 489, so
            // the release adds no distance.
            driver.PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
        }
        driver.PointerUp(to);
    }

    // Enough frames for a glide or pull-back to finish; tests that compare the final position
    // exactly rely on it.
    void Settle() { driver.Step(240); }

    engine::testing::Driver driver;
    engine::Camera* camera = nullptr;
    engine::GameObject* board = nullptr;
    CameraController* controller = nullptr;
};

// Builds its own scene because the fixture has already called InitController, and the defaults can
// only be seen before that call.
TEST(EditorCameraFields, NewComponentAndInitialisedBounds)
{
    engine::testing::Driver driver;
    engine::GameObject& object = engine::GameObject::Create("GameNode");
    CameraController& fresh = object.AddComponent<CameraController>();
    EXPECT_FALSE(fresh.isControlEnabled);
    EXPECT_FLOAT_EQ(fresh.moveSpeed, 2);
    EXPECT_FLOAT_EQ(fresh.minZoom, 2);
    EXPECT_FLOAT_EQ(fresh.maxZoom, 10);
    EXPECT_FLOAT_EQ(fresh.dragThreshold, 10);
    EXPECT_FLOAT_EQ(fresh.elasticRange, 3);
    EXPECT_EQ(fresh.blockingLayerMask, engine::LayerMask::kAll);

    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.GetTransform().SetPosition({1, 2, -10});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(16);
    fresh.InitController(&camera, 20, 20);
    EXPECT_TRUE(fresh.isControlEnabled);
    // The limits do not shift with the camera's start at (1, 2): the pull-back test starts at y 0
    // and meets the same top limit of 5.
    EXPECT_EQ(fresh.minBounds, Vector2(-15, -25));
    EXPECT_EQ(fresh.maxBounds, Vector2(15, 5));
    // InitController replaces the default zoom limits of 2 and 10. The upper one follows the start
    // size, 16 + 20 = 36; the lower one is 10 for a start size of 20 as well.
    EXPECT_FLOAT_EQ(fresh.minZoom, 10);
    EXPECT_FLOAT_EQ(fresh.maxZoom, 36);
    EXPECT_FLOAT_EQ(fresh.currentZoom, 16);
    EXPECT_FLOAT_EQ(fresh.originZoom, 16);
    EXPECT_EQ(fresh.originPosition, Vector3(1, 2, -10));
    EXPECT_EQ(fresh.validPosition, Vector3(1, 2, -10));
}

TEST_F(EditorCamera, ThresholdCarriesTheWholeWayAndOnlyVerticalMovesCount)
{
    // 9 pixels up and back: never past the threshold, the camera stays.
    MouseDrag({270, 480}, {270, 489});
    Settle();
    EXPECT_EQ(CameraPosition(), Vector3(0, 0, -10));

    // 10 pixels: the first move carries all 10 at once (pointer up, view down by twice the world distance).
    driver.PointerDown({270, 480});
    driver.PointerMove({270, 485});
    // Distance is measured from the press point, not from the previous event: 5 pixels leave the
    // target alone, and 5 more make 10, which already meets the threshold.
    EXPECT_EQ(controller->targetPosition, Vector3(0, 0, -10));
    driver.PointerMove({270, 490});
    EXPECT_TRUE(controller->isDragThresholdMet);
    // One pixel is 40 / 960 = 0.0417 units, so 10 pixels at moveSpeed 2 put the target at about
    // -0.833.
    EXPECT_NEAR(controller->targetPosition.y, -10 * WorldPerPixel() * 2, 1e-4);
    driver.PointerUp({270, 490});
    Settle();
    EXPECT_NEAR(CameraPosition().y, -10 * WorldPerPixel() * 2, 1e-4);

    // A horizontal drag does nothing.
    const Vector3 before = CameraPosition();
    MouseDrag({100, 300}, {400, 300});
    Settle();
    EXPECT_EQ(CameraPosition(), before);
}

TEST_F(EditorCamera, OvershootStopsAtTheElasticMarginAndPullsBack)
{
    // The pointer moving down moves the camera up: far enough to hit 5 + 3.
    driver.PointerDown({270, 800});
    // 35 moves cover 700 pixels, which would be about 58 units without a limit, so the target is
    // sure to be held at the margin.
    for (int y = 780; y >= 100; y -= 20) {
        driver.PointerMove({270, static_cast<float>(y)});
    }
    EXPECT_FLOAT_EQ(controller->targetPosition.y, 8);
    // The pointer stays down while the camera glides to the margin, so the release finds it
    // outside the bounds and the return has the full 3 units to cover.
    driver.Step(120);
    EXPECT_NEAR(CameraPosition().y, 8, 0.011);
    driver.PointerUp({270, 100});
    EXPECT_TRUE(controller->isReturningToBounds);
    EXPECT_FALSE(controller->isMovingToTarget);

    std::vector<float> steps;
    float last = CameraPosition().y;
    // The cap of 600 frames keeps a return that never ends from hanging the test; the check after
    // the loop then fails instead.
    while (controller->isReturningToBounds && steps.size() < 600) {
        driver.Step();
        steps.push_back(last - CameraPosition().y);
        last = CameraPosition().y;
    }
    EXPECT_FALSE(controller->isReturningToBounds);
    EXPECT_FLOAT_EQ(CameraPosition().y, 5);
    EXPECT_EQ(controller->validPosition, CameraPosition());
    // With fewer than two steps, size() - 2 would wrap round, and with exactly two it would
    // compare the first step with itself. The final step is left out because it lands exactly on
    // the bound.
    ASSERT_GE(steps.size(), 3u);
    EXPECT_GT(steps[0], steps[steps.size() - 2]) << "slows as it nears";
}

TEST_F(EditorCamera, WheelZoomsPastTheDeadZoneWithinClamps)
{
    driver.Scroll({270, 480}, 0.005f);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), kStartSize);
    // Scrolling up shrinks the size by twice the scroll value: 0.1 takes off 0.2.
    driver.Scroll({270, 480}, 0.1f);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), kStartSize - 0.2f);
    for (int i = 0; i < 10; ++i) {
        driver.Scroll({270, 480}, 10.0f);
    }
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 10);
    for (int i = 0; i < 10; ++i) {
        driver.Scroll({270, 480}, -10.0f);
    }
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), kStartSize + 20);

    // A size set elsewhere is not where the next zoom starts: currentZoom is.
    camera->SetOrthographicSize(15);
    // The scroll takes 1 from currentZoom, still 40 from the clamp above, and gives 39; starting
    // from the camera's 15 would give 14.
    driver.Scroll({270, 480}, 0.5f);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), kStartSize + 20 - 1);
}

TEST_F(EditorCamera, TouchesDragPinchAndThreeFingersDoNothing)
{
    // Three fingers: neither drag nor zoom.
    for (int finger = 0; finger < 3; ++finger) {
        engine::Input::QueueTouch(finger, TouchPhase::Began, {100.0f + 100 * finger, 400});
    }
    driver.Step();
    for (int finger = 0; finger < 3; ++finger) {
        // The fingers both spread and drop by 100 pixels, so a drag or a pinch would show if
        // either were taken from three touches.
        engine::Input::QueueTouch(finger, TouchPhase::Moved, {100.0f + 150 * finger, 300});
    }
    driver.Step();
    EXPECT_FALSE(controller->isDragging);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), kStartSize);
    for (int finger = 0; finger < 3; ++finger) {
        engine::Input::QueueTouch(finger, TouchPhase::Ended, {100.0f + 150 * finger, 300});
    }
    driver.Step(2);

    // Two fingers: a change of 0.1 pixel or less does nothing; moving apart by 50 zooms in.
    engine::Input::QueueTouch(0, TouchPhase::Began, {200, 480});
    engine::Input::QueueTouch(1, TouchPhase::Began, {300, 480});
    driver.Step();
    engine::Input::QueueTouch(1, TouchPhase::Moved, {300.05f, 480});
    driver.Step();
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), kStartSize);
    // The gap grows from 100.05 to 150.05 pixels: 50 * 0.01 * 2 takes 1 off the size and leaves
    // 19.
    engine::Input::QueueTouch(1, TouchPhase::Moved, {350.05f, 480});
    driver.Step();
    EXPECT_NEAR(camera->OrthographicSize(), kStartSize - 2 * 50 * 0.01f, 1e-3);
    engine::Input::QueueTouch(0, TouchPhase::Ended, {200, 480});
    engine::Input::QueueTouch(1, TouchPhase::Ended, {350.05f, 480});
    driver.Step(2);

    // One finger drags like the mouse.
    engine::Input::QueueTouch(0, TouchPhase::Began, {270, 480});
    driver.Step();
    // At size 19 a pixel is 38 / 960 units, so the target goes to about -1.9, not the -2 of the
    // start size: drags follow the current zoom.
    engine::Input::QueueTouch(0, TouchPhase::Moved, {270, 504});
    driver.Step();
    // 24 pixels at the pinched size, twice over (moveSpeed).
    EXPECT_NEAR(controller->targetPosition.y, -24 * (2 * camera->OrthographicSize() / 960) * 2, 1e-3);
    engine::Input::QueueTouch(0, TouchPhase::Ended, {270, 504});
    driver.Step();
    EXPECT_FALSE(controller->isDragging);
}

TEST_F(EditorCamera, PressOverAColliderOrWithDetectionOffStartsNoDrag)
{
    engine::GameObject& piece = engine::GameObject::Create("BlockDragItem");
    piece.SetLayer(engine::LayerMask::NameToLayer("Water"));
    piece.AddComponent<engine::BoxCollider2D>().SetSize({4, 4});
    driver.Step();
    {
        engine::ScopedLogCapture log;
        // Without the block these 120 pixels would carry the camera 10 units down, so a camera
        // still at its start shows that no drag began.
        MouseDrag({270, 480}, {270, 600});
        EXPECT_TRUE(log.Contains("检测到2D物体: BlockDragItem, Layer: Water", engine::LogLevel::Info));
    }
    Settle();
    EXPECT_EQ(CameraPosition(), Vector3(0, 0, -10));

    // Outside the blocking mask the same press drags.
    controller->SetBlockingLayerMask(0);
    driver.PointerDown({270, 480});
    // The drag flag is set by the press itself; passing the threshold is tracked apart, in
    // isDragThresholdMet.
    EXPECT_TRUE(controller->isDragging);
    driver.PointerUp({270, 480});

    // Turning detection off refuses every press rather than letting all through. This press is
    // also far from the piece, and the mask is still 0, so no collider can be the cause.
    controller->SetObjectDetectionEnabled(false);
    driver.PointerDown({100, 100});
    EXPECT_FALSE(controller->isDragging);
    driver.PointerUp({100, 100});
}

TEST_F(EditorCamera, ResetLeavesAGlideUnderWay)
{
    driver.PointerDown({270, 480});
    driver.PointerMove({270, 504});
    const Vector3 target = controller->targetPosition;
    ASSERT_TRUE(controller->isMovingToTarget);
    camera->SetOrthographicSize(30);
    controller->ResetCamera();
    EXPECT_EQ(CameraPosition(), Vector3(0, 0, -10));
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), kStartSize);
    // The reset restores position and size but keeps the glide's target and flag, so the camera
    // sets off again from its origin and ends 2 units down, at the target taken before the reset.
    EXPECT_TRUE(controller->isMovingToTarget);
    driver.PointerUp({270, 504});
    Settle();
    EXPECT_EQ(CameraPosition(), target);
}

} // namespace
