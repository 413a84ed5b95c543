/*
 * Runs tweens on real game objects by stepping a testing driver a fixed number of frames, then
 * checks where the values ended and which callbacks ran, in what order. Callbacks append names to
 * a shared list, so a missing, repeated or late call shows up as a different list. A step without
 * a given time counts as one sixtieth of a second, so 30 steps take a 1 s tween half way. Tests
 * built on the fixture share its driver, while the last one makes two drivers in turn to separate
 * their tweens.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/testing/Driver.h"
#include "engine/tween/TweenHandle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Calls = std::vector<std::string>;

class TweensTests : public ::testing::Test {
protected:
    TweensTests() : driver(testing::DriverOptions{}) {}

    // Builds a callback that appends the given name to calls when it runs. The name is moved into
    // the closure, but the list is reached through this, so the callback must not run after the
    // fixture is gone.
    std::function<void()> Mark(std::string name)
    {
        return [this, name = std::move(name)] { calls.push_back(name); };
    }

    testing::Driver driver;
    Calls calls;
};

// The object is destroyed after 30 of the tween's 60 frames, and the next 60 frames run well past
// its planned end. Neither OnComplete nor OnKill may be called, yet the handle must turn inactive
// and the manager must drop the tween.
TEST_F(TweensTests, ATweenOnADestroyedObjectEndsQuietly)
{
    GameObject& box = GameObject::Create("Box");
    TweenHandle move = Tweens::Move(box.GetTransform(), {10, 0, 0}, 1.f)
                           .SetEase(Ease::Linear)
                           .OnComplete(Mark("complete"))
                           .OnKill(Mark("end of life"));
    driver.Step(30);
    EXPECT_TRUE(move.IsActive());
    Destroy(box);
    driver.Step(60);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(Tweens::Manager().ActiveCount(), 0);
}

TEST_F(TweensTests, TweensRunInTheFramesAnimationStepWithThatFramesTime)
{
    // Made in an Update, a 0.3 s tween at 0.1 s frames ends in the third frame, like a 0.3 s wait.
    struct Starter : Component {
        std::vector<std::string>* calls = nullptr;
        void Start() override
        {
            // Start runs during the first stepped frame and the tween receives that frame's 0.1 s
            // too, so it stands at 0.1, 0.2 and 0.3 s after frames 1, 2 and 3. If it first
            // advanced a frame later, the list would say frame 4.
            Tweens::Scale(GetTransform(), 2.f, 0.3f).OnComplete([this] {
                calls->push_back("done at frame " + std::to_string(Time::FrameCount()));
            });
        }
    };
    GameObject& object = GameObject::Create("Starter");
    object.AddComponent<Starter>().calls = &calls;
    driver.Step(5, 0.1f);
    EXPECT_EQ(calls, (Calls{"done at frame 3"}));
    EXPECT_EQ(object.GetTransform().LocalScale(), Vector3(2, 2, 2));
}

TEST_F(TweensTests, KillByTargetStopsOnlyThatObjectsTweensWithOrWithoutCompleting)
{
    GameObject& frame = GameObject::Create("Frame");
    GameObject& mask = GameObject::Create("Mask");
    Tweens::LocalMove(frame.GetTransform(), {0, 100, 0}, 0.3f).OnComplete(Mark("frame moved"));
    Tweens::Scale(frame.GetTransform(), 3.f, 0.3f).OnComplete(Mark("frame scaled"));
    Tweens::Scale(mask.GetTransform(), 0.f, 0.3f).OnComplete(Mark("mask scaled"));
    // Three frames are 0.05 s of 0.3 s, so the three tweens are still running when the kills come.
    driver.Step(3);
    EXPECT_TRUE(Tweens::IsTweening(frame.GetTransform()));
    // Kill returns how many tweens it stopped, here the move and the scale of one transform.
    // Without the second argument their values stay where they are and their completions are
    // dropped.
    EXPECT_EQ(Tweens::Kill(frame.GetTransform()), 2);
    EXPECT_FALSE(Tweens::IsTweening(frame.GetTransform()));
    // With true the tween jumps to its end value and its OnComplete runs inside the Kill call,
    // before any further step.
    EXPECT_EQ(Tweens::Kill(mask.GetTransform(), true), 1);
    EXPECT_EQ(calls, (Calls{"mask scaled"}));
    EXPECT_EQ(mask.GetTransform().LocalScale(), Vector3(0, 0, 0));
    EXPECT_NE(frame.GetTransform().LocalPosition(), Vector3(0, 100, 0));
    // Runs past the original 0.3 s to show that nothing killed earlier completes afterwards.
    driver.Step(60);
    EXPECT_EQ(calls, (Calls{"mask scaled"}));
}

TEST_F(TweensTests, AFlyingBoxTravelsStraightWhileItRisesAndComesDown)
{
    GameObject& box = GameObject::Create("Box");
    box.GetTransform().SetPosition({0, 0, 1});
    Transform& t = box.GetTransform();
    float peak = 0.f;
    // The long Move carries x and y for 0.2 s and would hold z at 1, since it starts and ends
    // there. The two MoveZ tweens take z over, from 1 to -1.2 in the first 0.1 s and back to 1 in
    // the second. The last one's OnStart samples z at the turn, which must be exactly the end
    // value of the tween before it.
    Tweens::NewSequence()
        .Insert(0.f, Tweens::Move(t, {4, -6, 1}, 0.2f).SetEase(Ease::InOutQuad))
        .Insert(0.f, Tweens::MoveZ(t, -1.2f, 0.1f).SetEase(Ease::OutQuad))
        .Insert(0.1f, Tweens::MoveZ(t, 1.f, 0.1f).SetEase(Ease::InQuad).OnStart([&] { peak = t.Position().z; }))
        .SetTarget(Tweens::TargetOf(t))
        .OnComplete(Mark("landed"));
    // Six frames are 0.1 s, the turning point, so the second MoveZ has started. Ten more pass the
    // sequence's end at 0.2 s.
    driver.Step(6);
    EXPECT_FLOAT_EQ(peak, -1.2f);
    EXPECT_LT(t.Position().z, 1.f);
    driver.Step(10);
    EXPECT_EQ(t.Position(), Vector3(4, -6, 1));
    EXPECT_EQ(calls, (Calls{"landed"}));
}

TEST_F(TweensTests, ShapesEndWhereTheySay)
{
    Transform& jumper = GameObject::Create("Jumper").GetTransform();
    Transform& puncher = GameObject::Create("Puncher").GetTransform();
    Transform& shaker = GameObject::Create("Shaker").GetTransform();
    Transform& spinner = GameObject::Create("Spinner").GetTransform();
    Transform& turner = GameObject::Create("Turner").GetTransform();
    // The punch and the shake start from values other than the defaults, so the later checks prove
    // a return to the starting value and not to zero or one.
    puncher.SetLocalPosition({1, 2, 3});
    shaker.SetLocalScale({2, 2, 2});
    float lowest = 0.f;
    // The negative height sends the jump towards lower y. Its 0.2 s last 12 frames, so a frame
    // falls on the half-way point, where y should be close to -1.2.
    Tweens::Jump(jumper, {5, 0, 0}, -1.2f, 1, 0.2f).SetEase(Ease::Linear).OnUpdate([&] {
        lowest = std::min(lowest, jumper.Position().y);
    });
    Tweens::PunchPosition(puncher, {0, 1, 0}, 0.3f, 5, 0.4f);
    Tweens::ShakeScale(shaker, 0.1f, 0.3f, 2, 5.f);
    Tweens::LocalRotate(spinner, {0, 0, 720}, 1.f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Tweens::Rotate(turner, {0, 0, -90}, 0.25f, RotateMode::WorldAxisAdd);
    driver.Step(30);
    // Half way round the two turns.
    EXPECT_NEAR(Quaternion::Angle(spinner.LocalRotation(), Quaternion::Euler(0, 0, 0)), 0.f, 0.1f);
    driver.Step(40);
    EXPECT_EQ(jumper.Position(), Vector3(5, 0, 0));
    EXPECT_NEAR(lowest, -1.2f, 0.05f);
    EXPECT_EQ(puncher.LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(shaker.LocalScale(), Vector3(2, 2, 2));
    EXPECT_NEAR(Quaternion::Angle(spinner.LocalRotation(), Quaternion::Identity()), 0.f, 0.1f);
    // A turn of -90 degrees reads back as 270, because the Euler angle is reported as a positive
    // one.
    EXPECT_NEAR(turner.EulerAngles().z, 270.f, 0.01f);
}

TEST_F(TweensTests, APathIsTravelledAtAnEvenSpeedAndEndsOnItsLastPoint)
{
    Transform& walker = GameObject::Create("Walker").GetTransform();
    // The two legs are 4 units long together, so 0.5 s covers 2 units and stands on the corner,
    // and 0.75 s covers 3 units and stands at (2, 1, 0).
    Tweens::Path(walker, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, 1.f, PathType::Linear).SetEase(Ease::Linear);
    driver.Step(30);
    EXPECT_EQ(walker.Position(), Vector3(2, 0, 0));
    driver.Step(15);
    EXPECT_EQ(walker.Position(), Vector3(2, 1, 0));
    // A curve from where the icon is, through a bend, to the target; the bend is passed on the way.
    Transform& flower = GameObject::Create("Flower").GetTransform();
    flower.SetPosition({0, 0, 0});
    const Vector3 bend(3, -0.5f, 0);
    const Vector3 target(4, 4, 0);
    float closest = 100.f;
    Tweens::Path(flower, {flower.Position(), bend, target}, 0.5f).SetEase(Ease::InQuad).OnUpdate([&] {
        closest = std::min(closest, Vector3::Distance(flower.Position(), bend));
    });
    driver.Step(31);
    EXPECT_EQ(flower.Position(), target);
    // The position is sampled once a frame, so the curve may pass the bend between two samples;
    // the limit leaves room for that.
    EXPECT_LT(closest, 0.3f);
}

TEST_F(TweensTests, PerAxisMovesLeaveTheOtherAxesAlone)
{
    Transform& t = GameObject::Create("Panel").GetTransform();
    t.SetLocalPosition({1, 2, 3});
    // Both moves run at once on one position. If either wrote back the whole vector it had read at
    // its start, it would undo the other's axis.
    Tweens::LocalMoveX(t, 10.f, 0.5f);
    Tweens::LocalMoveY(t, 20.f, 0.5f);
    Tweens::ScaleY(t, 0.5f, 0.5f);
    driver.Step(40);
    EXPECT_EQ(t.LocalPosition(), Vector3(10, 20, 3));
    EXPECT_EQ(t.LocalScale(), Vector3(1, 0.5f, 1));
}

TEST_F(TweensTests, UnscaledTweensRunWhileTheGameIsFrozen)
{
    Tweens::DelayedCall(0.5f, Mark("scaled"));
    Tweens::DelayedCall(0.5f, Mark("unscaled"), true);
    Time::SetTimeScale(0.f);
    driver.Step(60);
    EXPECT_EQ(calls, (Calls{"unscaled"}));
    Time::SetTimeScale(1.f);
    // The scaled call gained no time during the frozen second, so it still needs its full 0.5 s:
    // 30 frames, plus one to spare.
    driver.Step(31);
    EXPECT_EQ(calls, (Calls{"unscaled", "scaled"}));
}

TEST(TweensApplicationTests, EachApplicationHasItsOwnTweens)
{
    // Declared outside the block because the callback holds it by reference and it is read after
    // the first driver has gone.
    Calls calls;
    {
        testing::Driver first{testing::DriverOptions{}};
        // Loops without end, and 70 frames finish one 1 s loop, so "old" is recorded once. Had the
        // tween lived on into the second driver, its 120 frames would have added more entries.
        Tweens::Float(0.f, 1.f, 1.f, {}).SetLoops(-1).OnStepComplete([&] { calls.push_back("old"); });
        first.Step(70);
        EXPECT_EQ(Tweens::Manager().ActiveCount(), 1);
    }
    testing::Driver second{testing::DriverOptions{}};
    EXPECT_EQ(Tweens::Manager().ActiveCount(), 0);
    second.Step(120);
    EXPECT_EQ(calls, (Calls{"old"}));
}

} // namespace
} // namespace engine
