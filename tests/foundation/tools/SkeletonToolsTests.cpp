/*
 * Exercises the skeleton helpers on a real skeleton graphic loaded from the fixture resources,
 * then checks that playing a sound reaches subscribers as an app event. The skeleton tests share a
 * fixture that starts an engine driver and builds a fresh graphic for each test. They change the
 * graphic through the helpers and read the outcome back from its skeleton or animation state.
 */
#include "foundation/tools/AudioManager.h"
#include "foundation/tools/SkeletonTools.h"

#include "engine/anim/SkeletonGraphic.h"
#include "engine/testing/Driver.h"
#include "shell/AppArchitecture.h"
#include "shell/AudioEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

engine::testing::DriverOptions Fixtures()
{
    engine::testing::DriverOptions options;
    options.resourcesDir = std::string(ANT_TEST_FIXTURES_DIR) + "/fixtures";
    return options;
}

class SkeletonToolsTest : public ::testing::Test {
protected:
    // Must stay declared before graphic: members are initialised in declaration order, and
    // MakeGraphic needs the running engine and its resources folder.
    engine::testing::Driver driver{Fixtures()};
    engine::SkeletonGraphic& graphic = MakeGraphic();

    static engine::SkeletonGraphic& MakeGraphic()
    {
        auto& object = engine::GameObject::Create("Skeleton_frame");
        auto& g = object.AddComponent<engine::SkeletonGraphic>();
        g.SetDataPath("Spine/head_frame");
        g.Initialize(true);
        return g;
    }
};

TEST_F(SkeletonToolsTest, SetsScaleSkinAndSlotColours)
{
    // Stops the test here if the skeleton did not load, because the lines below dereference it.
    ASSERT_TRUE(graphic.IsValid());
    SkeletonTools::SetScale(&graphic, 0.5f);
    EXPECT_EQ(graphic.GetSkeleton()->ScaleX(), 0.5f);
    EXPECT_EQ(graphic.GetSkeleton()->ScaleY(), 0.5f);
    // With two factors each axis is set on its own, and a negative one is kept as given.
    SkeletonTools::SetScale(&graphic, -1.0f, 2.0f);
    EXPECT_EQ(graphic.GetSkeleton()->ScaleX(), -1.0f);
    EXPECT_EQ(graphic.GetSkeleton()->ScaleY(), 2.0f);

    SkeletonTools::SetSkin(&graphic, "gold");
    EXPECT_EQ(graphic.GetSkeleton()->SkinName(), "gold");

    SkeletonTools::HideSlotByName(&graphic, "glow");
    // Hiding clears all four channels, not just alpha, and leaves the other slots alone; showing
    // sets opaque white.
    EXPECT_EQ(graphic.GetSkeleton()->FindSlot("glow")->color, engine::Color(0, 0, 0, 0));
    EXPECT_EQ(graphic.GetSkeleton()->FindSlot("frame")->color, engine::Color(1, 1, 1, 1));
    SkeletonTools::ShowSlotByName(&graphic, "glow");
    EXPECT_EQ(graphic.GetSkeleton()->FindSlot("glow")->color, engine::Color(1, 1, 1, 1));
    SkeletonTools::HideSlotByName(&graphic, "missing"); // no such slot: nothing
}

TEST_F(SkeletonToolsTest, PlaysAndStopsTrackZero)
{
    SkeletonTools::PlayAnimation(&graphic, "shine", true);
    engine::TrackEntry* entry = graphic.GetAnimationState()->GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->AnimationName(), "shine");
    EXPECT_TRUE(entry->Loop());
    SkeletonTools::StopAnimation(&graphic);
    EXPECT_EQ(graphic.GetAnimationState()->GetCurrent(0), nullptr);
}

TEST_F(SkeletonToolsTest, AMissingGraphicIsIgnored)
{
    SkeletonTools::SetScale(nullptr, 2.0f);
    SkeletonTools::ShowSlotByName(nullptr, "frame");
    SkeletonTools::HideSlotByName(nullptr, "frame");
    SkeletonTools::PlayAnimation(nullptr, "idle", false);
    SkeletonTools::StopAnimation(nullptr);
    SkeletonTools::SetSkin(nullptr, "gold");
    // The null calls must not have touched the fixture's own graphic either.
    EXPECT_EQ(graphic.GetSkeleton()->ScaleX(), 1.0f);
}

TEST(AudioManager, PlayAsksTheAudioSystemThroughTheAppEvents)
{
    // Declared before the subscription, whose handler holds it by reference, so it is destroyed
    // after it.
    std::vector<std::pair<std::string, bool>> played;
    engine::ScopedSubscription subscription(AppArchitecture::Interface().RegisterEvent<EvtAudioPlaySound>(
        [&played](const EvtAudioPlaySound& e) { played.emplace_back(e.ClipName, e.IsUnique); }));
    AudioManager::Instance().Play("ButtonClick", false);
    AudioManager::Instance().Play("Coin", true);
    EXPECT_EQ(&AudioManager::Instance(), &AudioManager::Instance());
    EXPECT_EQ(played, (std::vector<std::pair<std::string, bool>>{{"ButtonClick", false}, {"Coin", true}}));
}

} // namespace
