/*
 * Plays music and sound effects by clip name and keeps a volume for each audio type. Start must
 * run first: it finds the effect pool and fills the name table that the by-name calls look up.
 * Music goes straight to the audio kit, while effects are played by a SoundFx object taken from
 * the pool. Volumes are whole numbers, with 100 as full, held in memory and in PlayerPrefs.
 */
#include "services/audio/AudioService.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "services/audio/ObjectPool.h"

namespace Kestrel::Audio {

void AudioService::ReadTemplate(engine::TemplateReader& reader, AudioService& service)
{
    reader("soundFxObject", service.SoundFxObject);
}

// The enum's number is part of the saved key, so renumbering AudioType would detach volumes
// already stored.
std::string AudioService::VolumeKey(AudioType audioType)
{
    return std::to_string(static_cast<std::int32_t>(audioType)) + audioKey;
}

void AudioService::Start()
{
    // Without the effect object no clips are registered and OnInit is not called, so by-name music
    // stays silent too.
    engine::GameObject* fxObject = SoundFxObject.empty() ? nullptr : GetGameObject().Find(SoundFxObject);
    if (fxObject == nullptr) {
        return;
    }
    soundFxPool = fxObject->GetComponent<ObjectPool>();
    for (const std::string& name : engine::Resources::ListNames(kClipFolder, true)) {
        // Keeps what follows the last slash, so "ui/click" is registered as "click". With no
        // slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
        const std::string clipName = name.substr(name.rfind('/') + 1);
        if (nameToSound.count(clipName) > 0) {
            // Two clips of one name are a data error that stops the start.
            engine::Log::Error("AudioService: two clips are named \"" + clipName + "\"");
            return;
        }
        nameToSound[clipName] = AudioClip{clipName, std::string(kClipFolder) + "/" + name};
    }
    OnInit();
}

void AudioService::PlayBGM(const std::string& bgmName)
{
    if (auto found = nameToSound.find(bgmName); found != nameToSound.end()) {
        PlayBGM(found->second);
    }
}

void AudioService::PlayBGM(const AudioClip& clip)
{
    const float volume = static_cast<float>(GetVolumeValue(AudioType::BGM)) / 100.0f;
    engine::Audio::Kit().PlayMusic(clip.path, true, volume);
    engine::Audio::Kit().SetMusicVolume(volume);
}

void AudioService::PlaySoundFx(const std::string& soundName)
{
    if (auto found = nameToSound.find(soundName); found != nameToSound.end()) {
        PlaySoundFx(found->second);
    }
}

// Returns null when there is no pool or the pool's object has no SoundFx, so callers must check.
SoundFx* AudioService::PlaySoundFx(const AudioClip& clip)
{
    if (!soundFxPool) {
        return nullptr;
    }
    engine::GameObject* player = soundFxPool->GetObject();
    SoundFx* fx = player != nullptr ? player->GetComponent<SoundFx>() : nullptr;
    if (fx != nullptr) {
        fx->Play(clip);
    }
    return fx;
}

std::int32_t AudioService::GetVolumeValue(AudioType audioType) const
{
    const std::string key = VolumeKey(audioType);
    if (auto cached = volumeDict.find(key); cached != volumeDict.end()) {
        return cached->second;
    }
    // A volume that was never saved reads as 0, which is silence.
    return engine::PlayerPrefs::GetInt(key, 0);
}

void AudioService::SetVolumeValue(AudioType audioType, std::int32_t value)
{
    const std::string key = VolumeKey(audioType);
    volumeDict[key] = value;
    engine::PlayerPrefs::SetInt(key, value);
    if (audioType == AudioType::BGM) {
        // A playing sound effect keeps its volume; the music follows at once.
        engine::Audio::Kit().SetMusicVolume(static_cast<float>(value) / 100.0f);
    }
}

// Overwrites both saved volumes; the earlier levels are not remembered, so CloseAll followed by
// OpenAll ends at 100.
void AudioService::OpenAll()
{
    Instance().SetVolumeValue(AudioType::BGM, 100);
    Instance().SetVolumeValue(AudioType::SoundFx, 100);
}

void AudioService::CloseAll()
{
    Instance().SetVolumeValue(AudioType::BGM, 0);
    Instance().SetVolumeValue(AudioType::SoundFx, 0);
}

} // namespace Kestrel::Audio
