// The board's small effects in a running scene: the arc flight, the collider outline, the blink and the
// helicopter rotor.

#include "car_playtest/CarPlaytestComponents.h"
#include "car_playtest/pieces/BlinkEffect.h"
#include "car_playtest/pieces/BoxColliderOutline.h"
#include "car_playtest/pieces/ParabolicMovement.h"
#include "car_playtest/pieces/ZhishengJi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The tests put single effect components on bare objects made in code, run them with the fixture's
// driver, and compare the resulting transforms, line points or colours with values worked out by
// hand. GoogleTest builds a new fixture for each test, so every one gets its own driver. Pure
// calculations are called directly, while behaviour over time is read after stepping. Most checks
// on a component's fields come right after the call that sets them, before a frame can change
// them.
class Effects : public ::testing::Test {
protected:
    engine::testing::Driver driver{ANT_RESOURCES_DIR};
};

void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(Effects, AnArcBulgesTowardsTheCameraAndSidewaysByDirection)
{
    engine::GameObject* object = &engine::GameObject::Create("Flyer", nullptr);
    ParabolicMovement& flight = object->AddComponent<ParabolicMovement>();
    // The control point is the midpoint (2, 0, 0) moved by the height of 6 to z = -6 and by 10
    // sideways. Flying towards +x adds the 10, giving 12, and flying back subtracts it, giving -8.
    // Without the path offset, x stays at 2.
    ExpectNear(flight.CalculateControlPointWithOffset({0, 0, 0}, {4, 0, 0}), {12, 0, -6});
    ExpectNear(flight.CalculateControlPointWithOffset({4, 0, 0}, {0, 0, 0}), {-8, 0, -6});
    flight.DisablePathOffset();
    ExpectNear(flight.CalculateControlPointWithOffset({4, 0, 0}, {0, 0, 0}), {2, 0, -6});
    // At t = 0.5 the weights are 0.25, 0.5 and 0.25, so x is 1 + 1 = 2 and y is 0.5 * 2 = 1.
    ExpectNear(ParabolicMovement::CalculateBezierPoint(0.5f, {0, 0, 0}, {2, 2, 0}, {4, 0, 0}), {2, 1, 0});
    // The peak is where the slope of y is zero, t = (p0 - p1) / (p0 - 2 * p1 + p2). Here that is
    // -2 / -4 = 0.5. The flat arc would divide by zero and gets 0.5 instead, and the last case
    // gives -1 / 2 = -0.5, which is clamped to 0.
    EXPECT_FLOAT_EQ(flight.GetPeakT({0, 0, 0}, {2, 2, 0}, {4, 0, 0}), 0.5f);
    EXPECT_FLOAT_EQ(flight.GetPeakT({0, 0, 0}, {1, 0, 0}, {4, 0, 0}), 0.5f) << "a flat arc";
    EXPECT_FLOAT_EQ(flight.GetPeakT({0, 0, 0}, {1, 1, 0}, {4, 4, 0}), 0.0f) << "clamped to the start";
}

TEST_F(Effects, AFlightGrowsToMaxScaleInTheMiddleAndEndsOnItsEndPoint)
{
    engine::GameObject* object = &engine::GameObject::Create("Flyer", nullptr);
    ParabolicMovement& flight = object->AddComponent<ParabolicMovement>();
    int finished = 0;
    flight.MoveFinished = [&finished] { ++finished; };
    driver.Step(1);
    engine::ScopedLogCapture capture;
    flight.StartParabolicMovement({0, 0, 0}, {4, 0, 0}, 0.5f, 0.0f);
    EXPECT_TRUE(flight.IsMoving());
    EXPECT_FLOAT_EQ(flight.height, 6.0f) << "a height of 0 keeps the previous one";
    EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, flight.minScale);

    // A second start during the flight changes nothing.
    flight.StartParabolicMovement({9, 9, 9}, {-9, 0, 0}, 3.0f, 1.0f);
    ExpectNear(flight.endPosition, {4, 0, 0});
    EXPECT_FLOAT_EQ(flight.duration, 0.5f);

    std::vector<float> scales;
    // The limit of 100 samples ends the loop even if the flight never finishes, so a fault shows
    // as a failed check and not as a hang.
    while (flight.IsMoving() && scales.size() < 100) {
        driver.Step(1);
        scales.push_back(object->GetTransform().LocalScale().x);
    }
    // A flight of 0.5 seconds has to spread over at least 29 frames, about 17 ms each at most.
    // Stopping here on fewer samples also keeps the size() - 2 index below in range.
    ASSERT_GE(scales.size(), 29u);
    EXPECT_NEAR(*std::max_element(scales.begin(), scales.end()), flight.maxScale, 1e-3f);
    // The last sample is taken after the frame that ended the flight, so the one before it is the
    // last taken in the air.
    EXPECT_NEAR(scales[scales.size() - 2], flight.minScale, 0.01f) << "back at minScale at the end";
    ExpectNear(object->GetTransform().Position(), {4, 0, 0});
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(capture.Contains("Flyer 抛物线运动完成"));

    // A zero duration keeps the previous one.
    flight.StartParabolicMovement({4, 0, 0}, {0, 0, 0}, 0.0f, 2.0f);
    EXPECT_FLOAT_EQ(flight.duration, 0.5f);
    EXPECT_FLOAT_EQ(flight.height, 2.0f);
    flight.StopMovement();
    EXPECT_FALSE(flight.IsMoving());
    driver.Step(60);
    EXPECT_EQ(finished, 1) << "a stopped flight does not finish";
}

TEST_F(Effects, TheOutlineFollowsAPolygonOverABox)
{
    engine::GameObject* object = &engine::GameObject::Create("Piece", nullptr);
    object->GetTransform().SetPosition({10, 0, 0});
    engine::BoxCollider2D& box = object->AddComponent<engine::BoxCollider2D>();
    box.SetSize({2, 4});
    BoxColliderOutline& outline = object->AddComponent<BoxColliderOutline>();
    outline.ToggleVisibility(true);
    ASSERT_TRUE(outline.lineRenderer) << "the line is made at once";
    EXPECT_EQ(outline.lineObj->Name(), "ColliderOutlineLine");
    EXPECT_TRUE(outline.lineRenderer->Loop());
    driver.Step(1);
    const engine::LineRenderer& boxLine = *outline.lineRenderer;
    // A box gives its four corners plus the first one again. With the object at x = 10 and a size
    // of 2 by 4, the corners span x from 9 to 11 and y from -2 to 2, starting at the top left.
    ASSERT_EQ(boxLine.PositionCount(), 5);
    ExpectNear(boxLine.GetPosition(0), {9, 2, -2});
    ExpectNear(boxLine.GetPosition(2), {11, -2, -2});
    ExpectNear(boxLine.GetPosition(4), {9, 2, -2});

    engine::PolygonCollider2D& polygon = object->AddComponent<engine::PolygonCollider2D>();
    polygon.SetPoints({{0, 0}, {1, 0}, {0, 1}});
    // The box stays on the object, so this shows that an assigned polygon takes precedence. Its
    // three points become four with the first repeated, each shifted by the object's position: (1,
    // 0) turns into (11, 0).
    outline.polygonCollider2D = engine::Ref<engine::PolygonCollider2D>(&polygon);
    driver.Step(2);
    ASSERT_TRUE(outline.lineRenderer);
    ASSERT_EQ(outline.lineRenderer->PositionCount(), 4);
    ExpectNear(outline.lineRenderer->GetPosition(1), {11, 0, -1});
    ExpectNear(outline.lineRenderer->GetPosition(3), {10, 0, -1});

    outline.SetColor(engine::Color(0, 1, 0, 1));
    outline.SetLineWidth(0.1f);
    EXPECT_FLOAT_EQ(outline.lineRenderer->StartWidth(), 0.1f);
    EXPECT_EQ(outline.lineRenderer->EndColor(), engine::Color(0, 1, 0, 1));
    outline.ToggleVisibility(false);
    EXPECT_FALSE(outline.lineObj->ActiveSelf());

    // The reference is copied first because the outline's own field cannot be read once the
    // outline is destroyed. The copy tests false when the line object is gone.
    engine::Ref<engine::GameObject> line = outline.lineObj;
    engine::Destroy(outline);
    driver.Step(2);
    EXPECT_FALSE(line) << "the line goes with the outline";
}

TEST_F(Effects, ClosingABlinkRestoresTheColourExactly)
{
    engine::GameObject* object = &engine::GameObject::Create("Blinker", nullptr);
    engine::GameObject* model = &engine::GameObject::Create("Model", object);
    engine::MeshRenderer& renderer = model->AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Standard")));
    const engine::Color own(0.2f, 0.4f, 0.6f, 1.0f);
    renderer.GetMaterial()->SetColor(own);
    BlinkEffect& blink = object->AddComponent<BlinkEffect>();
    blink.flashColor = engine::Color(1, 1, 1, 1);
    driver.Step(1);
    blink.SetBlinkOpen(true);
    // The moment has to fall where the pulse differs from the car's own colour, so a change to the
    // blink's timing may call for another value here.
    driver.StepSeconds(0.37f);
    EXPECT_NE(renderer.GetMaterial()->GetColor(), own) << "pulsing";
    blink.SetBlinkOpen(false);
    // The comparison has no tolerance and comes before any step, so closing has to put back the
    // stored colour at once. The ten frames after it show that no late pulse overwrites it.
    EXPECT_EQ(renderer.GetMaterial()->GetColor(), own);
    driver.Step(10);
    EXPECT_EQ(renderer.GetMaterial()->GetColor(), own);
}

TEST_F(Effects, TheRotorTurnsUntilTheHelicopterLands)
{
    engine::GameObject* helicopter = &engine::GameObject::Create("Helicopter", nullptr);
    engine::GameObject* rotor = &engine::GameObject::Create("M_ZhiShengJi_2", helicopter);
    // The tilt gives the landing something to undo, as the last check expects the helicopter
    // itself to be level again.
    helicopter->GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, 0, 10));
    // The rotor child has to exist before this call, since RotorWing is expected to be set
    // straight after it without a step.
    ZhishengJi& prop = helicopter->AddComponent<ZhishengJi>();
    ASSERT_TRUE(prop.RotorWing);
    driver.StepSeconds(0.25f);
    // A quarter turn in 0.25 seconds means 360 degrees a second. The tolerance of 2 degrees allows
    // for the frames not adding up to exactly that time.
    EXPECT_NEAR(rotor->GetTransform().LocalEulerAngles().y, 90.0f, 2.0f);
    prop.FallGround();
    driver.Step(10);
    EXPECT_EQ(rotor->GetTransform().LocalRotation(), engine::Quaternion::Identity());
    EXPECT_EQ(helicopter->GetTransform().LocalRotation(), engine::Quaternion::Identity());
}

} // namespace
