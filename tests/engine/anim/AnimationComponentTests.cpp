/*
 * Runs skeleton, clip, particle and animator components through whole frames and checks when their
 * callbacks come and what state they leave behind. The fixture points the driver at a folder of
 * test templates, registers the component types and empties the template cache before a test
 * instantiates anything. Callbacks mostly go into one list as a name with the frame number, so a
 * single comparison covers both order and timing. The timing tests step in 0.1 s frames, which
 * makes the expected frame numbers easy to work out from the event times.
 */
#include "engine/anim/AnimationClock.h"
#include "engine/anim/AnimationComponents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonBoneFollower.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/resources/Templates.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Calls = std::vector<std::string>;

// A function supplies these because the driver is set up in the fixture's initialiser list, before
// the constructor body runs. Template paths such as "Templates/Car" are then found below this
// folder.
testing::DriverOptions FixtureOptions()
{
    testing::DriverOptions options;
    options.resourcesDir = std::string(ANT_TEST_FIXTURES_DIR) + "/anim/fixtures";
    return options;
}

class AnimationComponentTests : public ::testing::Test {
protected:
    // The cache is static and outlives a test, so it is cleared to keep a template loaded by an
    // earlier test from being served here.
    AnimationComponentTests() : driver(FixtureOptions())
    {
        RegisterAnimationComponents();
        Templates::ClearCache();
    }

    GameObject& Make(std::string_view path)
    {
        GameObject* object = Instantiate(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }

    void Record(const std::string& what) { calls.push_back(what + " at " + std::to_string(Time::FrameCount())); }

    testing::Driver driver;
    Calls calls;
};

TEST_F(AnimationComponentTests, ASkeletonsCompleteAndNamedEventsFireAtTheirFrames)
{
    GameObject& view = Make("Templates/VacuumView");
    auto* graphic = view.GetComponent<SkeletonGraphic>();
    ASSERT_NE(graphic, nullptr);
    ASSERT_TRUE(graphic->IsValid());
    EXPECT_EQ(graphic->GetAnimationState()->GetCurrent(0)->AnimationName(), "idle");
    AnimationState& state = *graphic->GetAnimationState();
    state.AddEventListener([this](TrackEntry&, const AnimationEvent& e) { Record(e.name); });
    state.AddCompleteListener([this](TrackEntry& e) { Record("complete " + e.AnimationName()); });
    state.SetAnimation(0, "animation", false);
    // At 0.1 s frames: "start" at 0.5 s is frame 5, "finish" at 1.7 s frame 17, the end at 2 s frame 20.
    driver.Step(25, 0.1f);
    EXPECT_EQ(calls, (Calls{"start at 5", "finish at 17", "complete animation at 20"}));
}

TEST_F(AnimationComponentTests, AFrozenOrInactiveSkeletonDoesNotMove)
{
    GameObject& view = Make("Templates/VacuumView");
    auto* graphic = view.GetComponent<SkeletonGraphic>();
    graphic->GetAnimationState()->AddCompleteListener([this](TrackEntry&) { Record("complete"); });
    graphic->SetTimeScale(0.f);
    driver.Step(120);
    EXPECT_TRUE(calls.empty());
    graphic->SetTimeScale(1.f);
    view.SetActive(false);
    driver.Step(120);
    EXPECT_TRUE(calls.empty());
    view.SetActive(true);
    // Exactly one completion in these 60 frames shows that the time spent frozen or inactive was
    // not saved up. 240 missed frames would have brought more.
    driver.Step(60);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(AnimationComponentTests, ReInitialisingStartsAFreshStateWithTheInitialSkin)
{
    GameObject& view = Make("Templates/VacuumView");
    auto* graphic = view.GetComponent<SkeletonGraphic>();
    graphic->GetAnimationState()->AddCompleteListener([this](TrackEntry&) { Record("old listener"); });
    // Clearing the attachment by hand gives the reset something to undo: Initialize must bring
    // "body" back from the initial skin.
    graphic->GetSkeleton()->FindSlot("body")->attachment.clear();
    graphic->Initialize(true);
    driver.Step(120);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(graphic->GetSkeleton()->FindSlot("body")->attachment, "body");
    EXPECT_EQ(graphic->GetAnimationState()->GetCurrent(0)->AnimationName(), "idle");
    // The bone "Select" through the object's transform.
    EXPECT_EQ(graphic->BoneWorldPosition("Select"), Vector3(13, -38, 0));
    EXPECT_FALSE(graphic->BoneWorldPosition("missing").has_value());
}

TEST_F(AnimationComponentTests, ReInitialisingFromInsideTheStatesOwnCallbackKeepsThatStateUntilItReturns)
{
    GameObject& view = Make("Templates/VacuumView");
    auto* graphic = view.GetComponent<SkeletonGraphic>();
    AnimationState* first = graphic->GetAnimationState();
    // The listener calls Initialize from within the state's own update, so the old state has to
    // outlive its replacement until that update returns. Otherwise entry would dangle in the
    // second Record.
    first->AddEventListener([this, graphic](TrackEntry& entry, const AnimationEvent& e) {
        Record(e.name);
        if (e.name == "start") {
            graphic->Initialize(true);
            // The fresh state takes over at once; the entry that called back still reads.
            Record("now " + graphic->GetAnimationState()->GetCurrent(0)->AnimationName() + " after " +
                   entry.AnimationName());
        }
    });
    first->AddCompleteListener([this](TrackEntry& e) { Record("complete " + e.AnimationName()); });
    first->SetAnimation(0, "animation", false);
    // first may be gone after this step, so the checks below fetch the state from the graphic
    // again. Without the swap the old animation would have recorded "finish" at 17 and a
    // completion at 20.
    driver.Step(25, 0.1f);
    // The old state's update ran to its end of frame 5 and nothing of it came afterwards.
    EXPECT_EQ(calls, (Calls{"start at 5", "now idle after animation at 5"}));
    EXPECT_NE(graphic->GetAnimationState(), nullptr);
    EXPECT_EQ(graphic->GetAnimationState()->GetCurrent(0)->AnimationName(), "idle");
}

TEST_F(AnimationComponentTests, ASkeletonWithABrokenDescriptionIsNotValid)
{
    // The warning is logged while the template is being built, so the capture has to exist first.
    ScopedLogCapture capture;
    GameObject& object = Make("Templates/BrokenSkeleton");
    auto* skeleton = object.GetComponent<SkeletonAnimation>();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_FALSE(skeleton->IsValid());
    // The component exists despite the broken data but has no state, so callers must check IsValid
    // or the null pointer before using it. The ten frames at the end show that such a component
    // can still be stepped.
    EXPECT_EQ(skeleton->GetAnimationState(), nullptr);
    EXPECT_TRUE(capture.Contains("Spine/broken", LogLevel::Warning));
    driver.Step(10);
}

TEST_F(AnimationComponentTests, ParticlesPlayWithTheirChildrenAndDieOut)
{
    GameObject& view = Make("Templates/VacuumView");
    auto* effect = view.Find("Effect")->GetComponent<ParticleSystem>();
    auto* child = view.Find("Effect/1")->GetComponent<ParticleSystem>();
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_EQ(child->StartColor(), Color::Red());
    EXPECT_FLOAT_EQ(effect->StartLifetimeMax(), 0.5f);
    effect->Play();
    EXPECT_TRUE(child->IsPlaying());
    driver.Step(3, 0.1f);
    // 0.3 s gives 3 and 6 particles, so the systems emit 10 and 20 a second.
    EXPECT_EQ(effect->ParticleCount(), 3);
    EXPECT_EQ(child->ParticleCount(), 6);
    // Emission ends with the duration; the last particles live out their lifetime.
    driver.Step(10, 0.1f);
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_GT(effect->ParticleCount(), 0);
    EXPECT_TRUE(effect->IsAlive());
    // Six frames are 0.6 s, longer than the 0.5 s a particle can live, so those still there at 1.3
    // s are gone.
    driver.Step(6, 0.1f);
    EXPECT_EQ(effect->ParticleCount(), 0);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_FALSE(effect->IsAlive());
}

TEST_F(AnimationComponentTests, StoppingKeepsOrClearsTheParticlesOut)
{
    GameObject& view = Make("Templates/VacuumView");
    auto* effect = view.Find("Effect")->GetComponent<ParticleSystem>();
    auto* child = view.Find("Effect/1")->GetComponent<ParticleSystem>();
    effect->SetLoop(true);
    effect->Play();
    driver.Step(2, 0.1f);
    effect->Stop();
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_EQ(effect->ParticleCount(), 2);
    driver.Step(1, 0.1f);
    // Plain Stop leaves the two particles alive and adds none. The clearing variant below removes
    // them at once, the child's too.
    EXPECT_EQ(effect->ParticleCount(), 2);
    effect->Play();
    driver.Step(1, 0.1f);
    effect->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(effect->ParticleCount(), 0);
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_FALSE(effect->IsAlive());
}

TEST_F(AnimationComponentTests, ABrokenParticleTemplateFailsToLoad)
{
    ScopedLogCapture capture;
    std::string error;
    // Calls Instantiate directly, since Make treats a null result as a failure. The error text has
    // to name the faulty field.
    EXPECT_EQ(Templates::Instantiate("Templates/Broken", nullptr, &error), nullptr);
    EXPECT_NE(error.find("startLifetime"), std::string::npos) << error;
}

TEST_F(AnimationComponentTests, ClipsRaiseTheirEventsAndAHandlerChainsTheNextClip)
{
    GameObject& car = Make("Templates/Car");
    auto* clips = car.GetComponent<ClipAnimation>();
    ASSERT_NE(clips, nullptr);
    // The handler starts the next clip from inside the event of the one just ending, so Play is
    // entered while that event is still being raised.
    const auto handle = clips->EventRaised.Subscribe([&](const std::string& name) {
        Record(name);
        if (name == "Tolva_0_Start") {
            clips->Play("Tolva_2_End", 3.f);
        }
    });
    EXPECT_TRUE(clips->Play("Tolva_0_Start", 1.5f));
    // 0.5 s at speed 1.5 ends on frame 4 of 0.1 s; then 0.6 s at speed 3 ends two frames later.
    driver.Step(10, 0.1f);
    EXPECT_EQ(calls, (Calls{"Tolva_0_Start at 4", "Tolva_2_End at 6"}));
    EXPECT_FALSE(clips->IsPlaying());
    ScopedLogCapture capture;
    EXPECT_FALSE(clips->Play("Missing"));
    EXPECT_TRUE(capture.Contains("no clip \"Missing\"", LogLevel::Warning));
}

TEST_F(AnimationComponentTests, ALoopingClipRaisesItsEventsEveryCycleUntilStopped)
{
    GameObject& car = Make("Templates/Car");
    auto* clips = car.GetComponent<ClipAnimation>();
    int steps = 0;
    const auto handle = clips->EventRaised.Subscribe([&](const std::string&) { ++steps; });
    clips->Play("Tolva_1_Loop");
    // One frame of 1 s raises three events, so a long frame delivers each event it passes over
    // instead of only the last.
    driver.Step(1, 1.0f);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(clips->IsPlaying("Tolva_1_Loop"));
    clips->Stop();
    driver.Step(10, 0.1f);
    EXPECT_EQ(steps, 3);
}

TEST_F(AnimationComponentTests, AnimatorsRememberTheStateTheyWereToldToPlay)
{
    GameObject& finger = GameObject::Create("Finger");
    auto& animator = finger.AddComponent<Animator>();
    animator.Play("guideFinger1");
    animator.Play("guideFinger1");
    EXPECT_EQ(animator.CurrentState(), "guideFinger1");
    EXPECT_EQ(animator.PlayCount(), 2);
}

TEST_F(AnimationComponentTests, ABoneFollowsItsObjectOrAnObjectFollowsItsBone)
{
    GameObject& effect = Make("Templates/PickEffect");
    GameObject* handle = effect.Find("SkeletonRoot/root/Q");
    GameObject* marker = effect.Find("SkeletonRoot/root/Marker");
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(marker, nullptr);
    // The marker sits on the bone: (12, -40) in the skeleton, scaled by 2, moved by 10.
    driver.Step(1);
    // x is 12 * 2 + 10 = 34 and y is -40 * 2 = -80.
    EXPECT_EQ(marker->GetTransform().Position(), Vector3(34, -80, 0));
    EXPECT_EQ(handle->GetTransform().Position(), Vector3(34, -80, 0));
    // Driven by the handle: placing it on a target drags the bone, and the marker with it.
    handle->GetComponent<SkeletonBoneFollower>()->SetMode(BoneFollowMode::Override);
    handle->GetTransform().SetPosition({20, 6, 0});
    // This frame moves the bone. The second one below gives the marker time to follow, since it
    // may have been updated before the bone moved.
    driver.Step(1);
    EXPECT_EQ(effect.GetComponent<SkeletonAnimation>()->BoneWorldPosition("Select"), Vector3(20, 6, 0));
    driver.Step(1);
    EXPECT_EQ(marker->GetTransform().Position(), Vector3(20, 6, 0));
}

TEST_F(AnimationComponentTests, DestroyedComponentsLeaveTheClock)
{
    GameObject& view = Make("Templates/VacuumView");
    const int members = AnimationClock::Current().Count();
    // One skeleton and two particle systems, "Effect" and "Effect/1".
    EXPECT_EQ(members, 3);
    Destroy(view);
    driver.Step(2);
    EXPECT_EQ(AnimationClock::Current().Count(), 0);
}

} // namespace
} // namespace engine
