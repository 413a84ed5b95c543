/*
 * Checks the audio kit that an application sets up: it knows the shipped clips, and stepping the
 * driver's frames moves its time on. The kit is reached through static calls, so it must start
 * afresh with each driver.
 */
#include "engine/audio/Audio.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AudioTests, TheApplicationsKitKnowsTheShippedClipsAndLetsRealTimePass)
{
    testing::Driver driver(ANT_RESOURCES_DIR);
    ASSERT_NE(Audio::Recording(), nullptr);
    EXPECT_TRUE(Audio::Recording()->HasClip("Audio/ButtonClick"));
    const SoundHandle click = Audio::Kit().PlaySound("Audio/ButtonClick");
    EXPECT_TRUE(Audio::Kit().IsSoundPlaying(click));
    driver.StepSeconds(1.1f);
    EXPECT_FALSE(Audio::Kit().IsSoundPlaying(click));
    EXPECT_EQ(Audio::Recording()->CountOf(AudioRequestKind::PlaySound, "Audio/ButtonClick"), 1);
}

TEST(AudioTests, EachApplicationStartsWithAFreshKit)
{
    {
        testing::Driver first(ANT_RESOURCES_DIR);
        Audio::Kit().PlayMusic("Audio/BGMHome");
        EXPECT_TRUE(Audio::Kit().IsMusicPlaying());
    }
    // The scope above has ended the first driver while its music was playing.
    testing::Driver second(ANT_RESOURCES_DIR);
    EXPECT_FALSE(Audio::Kit().IsMusicPlaying());
    EXPECT_TRUE(Audio::Recording()->Requests().empty());
}

} // namespace
} // namespace engine
