#pragma once
// The headless audio kit: plays nothing, keeps each clip's length from a table, times music and sounds
// by the frames' real time, and records every request for tests.

#include "engine/audio/AudioKit.h"
#include "engine/json/Json.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

/// What the audio kit was asked.
enum class AudioRequestKind {
    PlayMusic,
    PauseMusic,
    ResumeMusic,
    StopMusic,
    PlaySound,
    StopSound,
    StopAllSounds,
    SetMusicVolume,
    SetSoundVolume,
    Haptic,
};

/// One request to the audio kit, as it was made.
struct AudioRequest {
    AudioRequestKind kind = AudioRequestKind::PlaySound;
    std::string clip;
    bool loop = false;
    bool unique = false;
    float volume = 0.f;
    HapticImpact impact = HapticImpact::Light;
    /// For plays: whether the clip could be loaded.
    bool loaded = false;
    /// For sound plays and stops: the sound concerned.
    SoundHandle sound;
};

/// Audio kit that records instead of playing. A clip loads when the clip table lists it.
class RecordingAudioKit final : public AudioKit {
public:
    /// Adds or replaces a clip of the given length in seconds.
    void SetClip(std::string path, double seconds);
    /// Reads a clip table {"clips": {"Audio/ButtonClick": 0.2, ...}}; false (and a warning) when it is
    /// malformed, leaving the table as it was.
    bool LoadClips(const Json& table);
    /// True when the clip table lists the clip.
    bool HasClip(std::string_view path) const;

    bool PlayMusic(std::string_view clip, bool loop, float volume, std::function<void()> onStart,
                   std::function<void()> onEnd) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void StopMusic() override;
    bool IsMusicPlaying() const override;
    SoundHandle PlaySound(std::string_view clip, bool loop, bool unique, float volume) override;
    void StopSound(SoundHandle sound) override;
    void StopAllSounds() override;
    bool IsSoundPlaying(SoundHandle sound) const override;
    float MusicVolume() const override;
    void SetMusicVolume(float volume) override;
    float SoundVolume() const override;
    void SetSoundVolume(float volume) override;
    void Haptic(HapticImpact impact) override;
    void Update(double unscaledDt) override;

    /// The music clip playing or paused, empty when none.
    const std::string& MusicClip() const;
    /// The clips of the sounds playing, in the order they started.
    std::vector<std::string> PlayingSoundClips() const;
    /// Every request so far, in order.
    const std::vector<AudioRequest>& Requests() const;
    /// How many requests of this kind (and clip, when given) were made.
    int CountOf(AudioRequestKind kind, std::string_view clip = {}) const;
    /// Forgets the recorded requests.
    void ClearRequests();

private:
    struct Music {
        std::string clip;
        bool loop = false;
        double length = 0.0;
        double played = 0.0;
        bool paused = false;
        std::function<void()> onEnd;
    };
    struct Sound {
        SoundHandle handle;
        std::string clip;
        bool loop = false;
        double length = 0.0;
        double played = 0.0;
    };

    /// Ends the current track, running its onEnd.
    void EndMusic();
    void Record(AudioRequest request);

    std::map<std::string, double, std::less<>> m_Clips;
    Music m_Music;
    bool m_HasMusic = false;
    std::vector<Sound> m_Sounds;
    std::uint64_t m_NextSound = 1;
    float m_MusicVolume = 1.f;
    float m_SoundVolume = 1.f;
    std::vector<AudioRequest> m_Requests;
};

} // namespace engine
