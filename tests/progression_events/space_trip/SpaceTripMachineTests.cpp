// The authored pinball machine played by the simulation: a ball dropped over the x10 gap lands in it,
// and shots of every pull, over several seeds, leave the lane before the flap closes and end on the
// bottom.
#include "tests/progression_events/space_trip/SpaceTripFixture.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

namespace {

using space_trip_test::SpaceTripTest;

// Plays real shots through the physics, unlike the panel tests, which feed contacts by hand. The
// guides are set as done so they neither add balls nor hold up a shot, and 100 balls cover the
// nine shots of the longer test.
class SpaceTripMachineTest : public SpaceTripTest {
protected:
    SpaceTripMachineTest()
    {
        Store();
        MakeTripReady();
        Trip().SpaceTripData().guideStep = 2;
        Player().ballCount = 100;
        Trip().Save();
    }
    // The panel hides the ball at the landing and shows it again at the reset, so this holds just
    // between the two.
    bool Landed(SpaceTripPanel& panel) const { return !panel.rig_ball->GetGameObject().ActiveSelf(); }
};

TEST_F(SpaceTripMachineTest, ABallDroppedOverTheTenSlotLandsThere)
{
    SpaceTripPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    QuietShot(*panel);
    // One frame lets the shot's own force go while the ball is hidden; otherwise it would be added
    // to the drop.
    driver->Step(1);
    engine::Rigidbody2D& ball = *panel->rig_ball;
    ball.GetGameObject().SetActive(true);
    // The x lies between the third and fourth dividers, which the last two checks read from the
    // panel itself.
    ball.GetTransform().SetLocalPosition({-41, -150, 0});
    ball.SetVelocity({});
    ASSERT_TRUE(driver->StepUntil([&] { return Landed(*panel); }, 300)) << "within 5 s";
    EXPECT_TRUE(panel->boom_red->ActiveSelf()) << "the x10 slot's effect";
    const float x = ball.GetTransform().LocalPosition().x;
    EXPECT_GT(x, panel->Colliders[2]->LocalPosition().x);
    EXPECT_LT(x, panel->Colliders[3]->LocalPosition().x);
}

TEST_F(SpaceTripMachineTest, EveryPullEndsOnTheBottom)
{
    SpaceTripPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    // No pull, half a pull and a full one. The fixed seeds make each of the nine shots repeatable.
    for (const float pull : {0.0f, 55.0f, 110.0f}) {
        for (const int seed : {1, 7, 42}) {
            engine::Random::InitState(seed);
            panel->DragEnd(pull);
            float highest = -1000.0f;
            bool left = false;
            const bool landed = driver->StepUntil(
                [&] {
                    const engine::Vector3 at = panel->rig_ball->GetTransform().LocalPosition();
                    highest = std::max(highest, at.y);
                    // The ball waits at x 235, so below 200 it is out of the lane. The flag stays
                    // set even if the ball should come back.
                    left = left || at.x < 200.0f;
                    return Landed(*panel);
                },
                60 * 40);
            EXPECT_TRUE(landed) << "pull " << pull << " seed " << seed << ", highest " << highest;
            EXPECT_TRUE(left) << "pull " << pull << " seed " << seed << ": the ball never left the lane";
            // The next DragEnd needs a machine that has finished its reset, which comes after the
            // landing.
            ASSERT_TRUE(driver->StepUntil([&] { return !panel->IsPlaying(); }, 600));
        }
    }
}

} // namespace
