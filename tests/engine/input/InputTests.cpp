/*
 * Checks how mouse, key, touch and wheel events turn into state that is read once per frame.
 * Events queued through Input take effect at the next stepped frame, while the Driver's pointer
 * and key helpers run a frame themselves. Down, up, movement and wheel readings last for that one
 * frame; held state lasts until the release. Each test creates its own Driver before it touches
 * Input.
 */
#include "engine/input/Input.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

// Reads the primary pointer in every frame's update, as the scene's tap polling does.
class PointerProbe : public engine::Component {
public:
    std::vector<char> frames; // 'D' down this frame, 'H' held, 'U' up this frame, '-' nothing

protected:
    void Update() override
    {
        // Down and up are tested before held, so a frame in which more than one is true is
        // recorded as the change. Each update adds exactly one character, which makes the string a
        // frame count too.
        if (Input::PrimaryPointerDown()) {
            frames.push_back('D');
        } else if (Input::PrimaryPointerUp()) {
            frames.push_back('U');
        } else if (Input::PrimaryPointerHeld()) {
            frames.push_back('H');
        } else {
            frames.push_back('-');
        }
    }
};

TEST(Input, APressIsDownForExactlyOneFrame)
{
    engine::testing::Driver driver;
    auto& probe = engine::GameObject::Create("Probe").AddComponent<PointerProbe>();
    driver.Step(1);
    driver.PointerDown({100, 200});
    driver.Step(2);
    driver.PointerUp({100, 200});
    driver.Step(1);
    // Six frames: Step(1) gives '-', PointerDown runs the 'D' frame, Step(2) gives "HH", PointerUp
    // runs the 'U' frame and the last step gives '-'.
    EXPECT_EQ(std::string(probe.frames.begin(), probe.frames.end()), "-DHHU-");
    // The position stays readable after the release, with z at 0.
    EXPECT_TRUE(Input::MousePosition() == engine::Vector3(100, 200, 0));
}

TEST(Input, DownAndUpQueuedForOneFrameAreBothSeenInIt)
{
    engine::testing::Driver driver;
    // Both events wait for the same step. The frame must report both changes, although the button
    // already ends it released, so a quick click is not lost.
    Input::QueueMouseButton(0, true);
    Input::QueueMouseButton(0, false);
    driver.Step(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    driver.Step(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST(Input, KeysGoDownAreHeldAndComeUp)
{
    engine::testing::Driver driver;
    driver.KeyDown(KeyCode::LeftShift);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
    // Unlike KeyDown above, this waits for the next step. In that frame LeftShift is merely held
    // while Alpha3 has just gone down.
    Input::QueueKey(KeyCode::Alpha3, true);
    driver.Step(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha3));
    EXPECT_TRUE(Input::AnyKeyDown());
    driver.KeyUp(KeyCode::LeftShift);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
    // Releasing one key must leave the other held.
    EXPECT_TRUE(Input::GetKey(KeyCode::Alpha3));
    EXPECT_EQ(engine::KeyCodeFromName("Alpha3"), KeyCode::Alpha3);
    EXPECT_EQ(engine::KeyCodeName(KeyCode::RightArrow), "RightArrow");
}

TEST(Input, TouchesMoveThroughTheirPhasesAndTheFirstDrivesTheMouse)
{
    engine::testing::Driver driver;
    Input::QueueTouch(0, TouchPhase::Began, {10, 10});
    driver.Step(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    Input::QueueTouch(0, TouchPhase::Moved, {15, 30});
    Input::QueueTouch(1, TouchPhase::Began, {100, 100});
    driver.Step(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The movement is measured from the previous frame: (15, 30) - (10, 10) = (5, 20).
    EXPECT_TRUE(Input::GetTouch(0).deltaPosition == Vector2(5, 20));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // The second finger at (100, 100) must not pull the mouse away from the first.
    EXPECT_TRUE(Input::MousePosition() == engine::Vector3(15, 30, 0));

    // No event is queued, so the moved touch becomes stationary with no movement.
    driver.Step(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::GetTouch(0).deltaPosition == Vector2::Zero());

    Input::QueueTouch(0, TouchPhase::Ended, {15, 30});
    driver.Step(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // An ended touch stays listed for the frame it ends in and is gone in the next. Finger 1 then
    // moves up to index 0, so an index is not a finger id.
    driver.Step(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "a bad index reads a default touch";
}

TEST(Input, TheWheelIsReadForOneFrame)
{
    engine::testing::Driver driver;
    Input::QueueScroll(0.1f);
    driver.Step(1);
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.1f, 1e-6f);
    // The same wheel turn reads ten times larger here than on the axis: 0.1 becomes 1.0.
    EXPECT_NEAR(Input::MouseScrollDelta().y, 1.0f, 1e-6f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // With nothing new queued, the wheel falls back to exactly zero.
    driver.Step(1);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

} // namespace
