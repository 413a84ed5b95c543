/*
 * Drives a recording audio kit by hand: the fixture fills its clip table with lengths in seconds,
 * tests ask for music and sounds, and Update moves time until clips run out. Callbacks made by
 * Mark append to one shared list, so a test can compare the order in which tracks started and
 * ended. Requests are kept in a list of their own, failed ones included.
 */
#include "engine/audio/RecordingAudioKit.h"
#include "engine/log/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Calls = std::vector<std::string>;

class RecordingAudioKitTests : public ::testing::Test {
protected:
    RecordingAudioKitTests()
    {
        kit.SetClip("Audio/BGMHome", 30.0);
        kit.SetClip("Audio/BGMGame", 40.0);
        kit.SetClip("Audio/LevelComplete", 2.0);
        kit.SetClip("Audio/ButtonClick", 0.2);
    }

    // Returns a callback that appends its name when run. It holds a pointer to the fixture, so it
    // must not run after the test ends.
    std::function<void()> Mark(std::string name)
    {
        return [this, name = std::move(name)] { calls.push_back(name); };
    }

    RecordingAudioKit kit;
    // Callers play through the interface, which carries the default arguments.
    AudioKit& audio = kit;
    Calls calls;
};

TEST_F(RecordingAudioKitTests, AReplacedTrackEndsBeforeTheNewOneStarts)
{
    audio.PlayMusic("Audio/BGMHome", true, 1.f, Mark("home starts"), Mark("home ends"));
    // The end callback of the old track runs inside this call, before the start callback of the
    // new one.
    audio.PlayMusic("Audio/BGMGame", true, 1.f, Mark("game starts"), Mark("game ends"));
    EXPECT_EQ(calls, (Calls{"home starts", "home ends", "game starts"}));
    EXPECT_EQ(kit.MusicClip(), "Audio/BGMGame");
    kit.StopMusic();
    EXPECT_EQ(calls.back(), "game ends");
    EXPECT_FALSE(kit.IsMusicPlaying());
}

TEST_F(RecordingAudioKitTests, LoopingMusicPlaysOnAndATrackThatDoesNotLoopEndsWithItsClip)
{
    audio.PlayMusic("Audio/BGMHome", true, 1.f, {}, Mark("loop ends"));
    // 100 seconds is more than three rounds of the 30-second clip, yet the end callback stays
    // silent until the track is replaced.
    for (int i = 0; i < 100; ++i) {
        kit.Update(1.0);
    }
    EXPECT_TRUE(kit.IsMusicPlaying());
    audio.PlayMusic("Audio/LevelComplete", false, 1.f, {}, Mark("jingle ends"));
    // 1.5 of 2 seconds leaves the jingle playing; the next 0.5 reaches its length exactly, and
    // that already counts as the end.
    kit.Update(1.5);
    EXPECT_TRUE(kit.IsMusicPlaying());
    kit.Update(0.5);
    EXPECT_EQ(calls, (Calls{"loop ends", "jingle ends"}));
    EXPECT_FALSE(kit.IsMusicPlaying());
}

TEST_F(RecordingAudioKitTests, PausedMusicHoldsItsPlaceAndHasNotEnded)
{
    audio.PlayMusic("Audio/LevelComplete", false, 1.f, {}, Mark("ended"));
    kit.Update(1.0);
    kit.PauseMusic();
    EXPECT_FALSE(kit.IsMusicPlaying());
    // Time spent paused does not count. One second was played before the pause, so one more after
    // resuming completes the 2-second clip.
    kit.Update(10.0);
    EXPECT_TRUE(calls.empty());
    kit.ResumeMusic();
    kit.Update(1.0);
    EXPECT_EQ(calls, (Calls{"ended"}));
}

TEST_F(RecordingAudioKitTests, SoundsEndWithTheirClipUnlessTheyLoop)
{
    const SoundHandle click = audio.PlaySound("Audio/ButtonClick");
    const SoundHandle loop = audio.PlaySound("Audio/ButtonClick", true);
    EXPECT_TRUE(kit.IsSoundPlaying(click));
    // Just past the clip's 0.2 seconds: the single sound is over and the looping one has begun
    // again.
    kit.Update(0.25);
    EXPECT_FALSE(kit.IsSoundPlaying(click));
    EXPECT_TRUE(kit.IsSoundPlaying(loop));
    kit.StopSound(loop);
    EXPECT_FALSE(kit.IsSoundPlaying(loop));
    // Stopping a handle that has already stopped is allowed.
    kit.StopSound(loop);
}

TEST_F(RecordingAudioKitTests, AUniqueSoundStopsTheOthersOfItsClip)
{
    const SoundHandle first = audio.PlaySound("Audio/ButtonClick");
    const SoundHandle other = audio.PlaySound("Audio/LevelComplete");
    // The third argument asks for uniqueness, which reaches only sounds of the same clip.
    const SoundHandle second = audio.PlaySound("Audio/ButtonClick", false, true);
    EXPECT_FALSE(kit.IsSoundPlaying(first));
    EXPECT_TRUE(kit.IsSoundPlaying(second));
    EXPECT_TRUE(kit.IsSoundPlaying(other));
    kit.StopAllSounds();
    EXPECT_TRUE(kit.PlayingSoundClips().empty());
}

TEST_F(RecordingAudioKitTests, AClipOutsideTheTableYieldsNoSoundAndNoMusic)
{
    ScopedLogCapture capture;
    audio.PlayMusic("Audio/BGMHome", true, 1.f, {}, Mark("home ends"));
    EXPECT_FALSE(audio.PlaySound("Audio/Nope"));
    // A missing clip is found before the current track is touched, so neither callback runs.
    EXPECT_FALSE(audio.PlayMusic("Audio/Nope", true, 1.f, Mark("nope starts"), {}));
    // The track that played goes on.
    EXPECT_EQ(kit.MusicClip(), "Audio/BGMHome");
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(capture.Contains("\"Audio/Nope\" is not in the clip table", LogLevel::Warning));
    // The request is recorded all the same, marked as not loaded.
    EXPECT_EQ(kit.CountOf(AudioRequestKind::PlaySound, "Audio/Nope"), 1);
    EXPECT_FALSE(kit.Requests().back().loaded);
}

TEST_F(RecordingAudioKitTests, EveryRequestIsRecordedInOrder)
{
    audio.PlaySound("Audio/ButtonClick", false, true, 0.5f);
    kit.Haptic(HapticImpact::Heavy);
    kit.SetSoundVolume(2.f);
    ASSERT_EQ(kit.Requests().size(), 3u);
    EXPECT_EQ(kit.Requests()[0].kind, AudioRequestKind::PlaySound);
    EXPECT_TRUE(kit.Requests()[0].unique);
    EXPECT_EQ(kit.Requests()[0].volume, 0.5f);
    EXPECT_EQ(kit.Requests()[1].impact, HapticImpact::Heavy);
    // The volume of 2 was clamped to 1.
    EXPECT_EQ(kit.SoundVolume(), 1.f);
    kit.ClearRequests();
    EXPECT_EQ(kit.CountOf(AudioRequestKind::Haptic), 0);
}

TEST_F(RecordingAudioKitTests, AMalformedClipTableIsRefusedWhole)
{
    ScopedLogCapture capture;
    RecordingAudioKit fresh;
    // Audio/A is valid here, but the bad length of Audio/B keeps both out of the table.
    EXPECT_FALSE(fresh.LoadClips(Json::parse(R"({"clips": {"Audio/A": 1, "Audio/B": "long"}})")));
    EXPECT_FALSE(fresh.LoadClips(Json::parse(R"([1, 2])")));
    EXPECT_FALSE(fresh.HasClip("Audio/A"));
    EXPECT_TRUE(capture.Contains("\"Audio/B\"", LogLevel::Warning));
    EXPECT_TRUE(fresh.LoadClips(Json::parse(R"({"clips": {"Audio/A": 1.5}})")));
    EXPECT_TRUE(fresh.HasClip("Audio/A"));
}

} // namespace
} // namespace engine
