// The framework audio service where a scene places it: volumes under "0_VolumeKey" and "1_VolumeKey",
// music by name, sound effects on pooled players that return 0.1 s after their clip ends.
#include "services/audio/AudioService.h"
#include "services/audio/ObjectPool.h"
#include "services/audio/SoundFx.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioKit.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Templates.h"
#include "shell/GameState.h"

namespace {

using Kestrel::Audio::AudioService;
using Kestrel::Audio::AudioType;
using Kestrel::Audio::ObjectPool;

// The fixture writes its own prefab, clips and scene into a copy of the resources, and a recording
// audio kit notes what would be played. The scene places an AudioService that takes its sound
// players from the ObjectPool on its child "Fx"; the tests act through the service and check saved
// volumes, recorded requests or the pool.
class AudioServiceTest : public services_test::ServicesFixture {
protected:
    AudioServiceTest()
    {
        resources.Write("Prefabs/SoundPlayer.json", R"({"name": "SoundPlayer", "components": [{"type": "SoundFx"}]})");
        resources.Write("Audios/Click.txt", "clip");
        resources.Write("Audios/Music/Theme.txt", "clip");
        resources.Write("Scenes/AudioScene.json",
                        R"({"name": "Audio", "components": [{"type": "AudioService", "soundFxObject": "Fx"}],
                            "children": [{"name": "Fx", "components": [{"type": "ObjectPool",
                                          "template": "Prefabs/SoundPlayer", "initialSize": 0}]}]})");
        // The files are written before the start that uses the copy. The component types are
        // registered before a scene names them, and the template cache is cleared so that a prefab
        // read by an earlier test is not used again.
        Start(resources.Path());
        RegisterGameComponents();
        engine::Templates::ClearCache();
        // The clip files hold no sound, so their lengths are given here. The 0.5 s of Click
        // decides when its player returns to the pool.
        engine::Audio::Recording()->SetClip("Audios/Click", 0.5);
        engine::Audio::Recording()->SetClip("Audios/Music/Theme", 60.0);
    }
    AudioService& Service()
    {
        // The scene is loaded and a frame stepped before the instance is handed out, so the caller
        // gets the service that the scene placed.
        driver->LoadScene("AudioScene");
        driver->Step(1);
        return AudioService::Instance();
    }
    services_test::ResourceCopy resources;
};

TEST_F(AudioServiceTest, AFreshInstallIsSilentUntilAVolumeIsSet)
{
    AudioService& service = Service();
    EXPECT_FALSE(service.IsBGMOpen());
    EXPECT_FALSE(service.IsSoundFxOpen());
    // Click and Theme; clips in subfolders are found as well.
    EXPECT_EQ(service.NameToSound().size(), 2u);
    AudioService::OpenAll();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("0_VolumeKey", -1), 100);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("1_VolumeKey", -1), 100);
    AudioService::CloseAll();
    EXPECT_FALSE(service.IsBGMOpen());
}

TEST_F(AudioServiceTest, TheMusicVolumeChangesAtOnceASoundKeepsItsOwn)
{
    AudioService& service = Service();
    // Both volumes are raised first, because a fresh install is silent.
    service.SetVolumeValue(AudioType::BGM, 100);
    service.SetVolumeValue(AudioType::SoundFx, 100);
    service.PlayBGM("Theme");
    EXPECT_EQ(engine::Audio::Recording()->MusicClip(), "Audios/Music/Theme");
    service.PlayBGM("Nothing"); // not known: nothing
    EXPECT_EQ(engine::Audio::Recording()->MusicClip(), "Audios/Music/Theme");
    // Volumes are set in percent and reach the kit as a fraction, so 50 becomes 0.5 while the
    // music goes on.
    service.SetVolumeValue(AudioType::BGM, 50);
    EXPECT_FLOAT_EQ(engine::Audio::Kit().MusicVolume(), 0.5f);
    service.PlaySoundFx("Click");
    // Lowered after the sound was requested: the recorded request keeps 1.0 and is not changed to
    // 0.2.
    service.SetVolumeValue(AudioType::SoundFx, 20);
    const auto& requests = engine::Audio::Recording()->Requests();
    const auto played = std::find_if(requests.begin(), requests.end(), [](const engine::AudioRequest& r) {
        return r.kind == engine::AudioRequestKind::PlaySound;
    });
    // Stops the test if no sound was recorded, since the next line reads through the iterator.
    ASSERT_NE(played, requests.end());
    EXPECT_FLOAT_EQ(played->volume, 1.0f);
}

TEST_F(AudioServiceTest, APlayerIsBackInThePoolATenthOfASecondAfterItsClipEnds)
{
    AudioService& service = Service();
    service.SetVolumeValue(AudioType::SoundFx, 100);
    ObjectPool& pool = *driver->Find("Audio/Fx")->GetComponent<ObjectPool>();
    EXPECT_EQ(pool.IdleCount(), 0u) << "an initial size of 0 creates players on demand";
    service.PlaySoundFx("Click");
    // The player is due back at 0.5 + 0.1 = 0.6 s. At 0.5 s it is still out, and at 0.7 s it is
    // idle.
    driver->StepSeconds(0.5f);
    EXPECT_EQ(pool.IdleCount(), 0u);
    driver->StepSeconds(0.2f);
    EXPECT_EQ(pool.IdleCount(), 1u);
    // Taking the idle player out makes the two returns below act on one object. Queued twice, it
    // could be handed out for two sounds at once.
    engine::GameObject* player = pool.GetObject();
    ASSERT_NE(player, nullptr);
    pool.ReturnObject(*player);
    pool.ReturnObject(*player);
    EXPECT_EQ(pool.IdleCount(), 1u) << "a copy returned twice is queued once";
}

} // namespace
