#pragma once
// The framework's own audio service: one music player, sound effects on pooled players, and two
// volumes (music, sound effects) of 0 to 100 under "0_VolumeKey" and "1_VolumeKey" in the preference
// store (a key never stored is 0: silence). It works only where a scene places it; the game's sounds
// go through the application's audio system instead.

#include "foundation/tools/MonoSingleton.h"
#include "services/audio/SoundFx.h"

#include "engine/core/Ref.h"

#include <cstdint>
#include <map>
#include <string>

namespace engine {
class GameObject;
class TemplateReader;
} // namespace engine

namespace Kestrel::Audio {

class ObjectPool;

enum class AudioType : std::int32_t { BGM = 0, SoundFx = 1 };

class AudioService : public Kestrel::Tools::MonoSingleton<AudioService> {
public:
    /// The resource folder whose clips the service knows by name.
    static constexpr const char* kClipFolder = "Audios";
    static constexpr const char* audioKey = "_VolumeKey";

    /// The object carrying the pool of sound players, a path below the service's object.
    std::string SoundFxObject;

    static void ReadTemplate(engine::TemplateReader& reader, AudioService& service);

    void OnInit() override {}
    /// The clip of that name; nothing for a name not known.
    void PlayBGM(const std::string& bgmName);
    void PlayBGM(const AudioClip& clip);
    virtual void PlaySoundFx(const std::string& soundName);
    /// The player that plays it, or null without a pool.
    SoundFx* PlaySoundFx(const AudioClip& clip);

    std::int32_t GetVolumeValue(AudioType audioType) const;
    void SetVolumeValue(AudioType audioType, std::int32_t value);
    bool IsBGMOpen() const { return GetVolumeValue(AudioType::BGM) > 0; }
    bool IsSoundFxOpen() const { return GetVolumeValue(AudioType::SoundFx) > 0; }
    /// Both volumes to 100.
    static void OpenAll();
    /// Both volumes to 0.
    static void CloseAll();

    /// The volume's key: "0_VolumeKey" for music, "1_VolumeKey" for sound effects.
    static std::string VolumeKey(AudioType audioType);
    const std::map<std::string, AudioClip>& NameToSound() const { return nameToSound; }

protected:
    void Start() override;

private:
    engine::Ref<ObjectPool> soundFxPool;
    std::map<std::string, AudioClip> nameToSound;
    std::map<std::string, std::int32_t> volumeDict;
};

} // namespace Kestrel::Audio
