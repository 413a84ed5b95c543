#pragma once
// The audio kit the game plays through: one music track, one-shot and looping sounds, volumes and
// haptic impacts. Headless runs use RecordingAudioKit.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// A playing sound; the empty handle (id 0) means none was started.
struct SoundHandle {
    std::uint64_t id = 0;

    explicit operator bool() const { return id != 0; }
    bool operator==(const SoundHandle&) const = default;
};

/// Strength of a haptic impact (the numbers are the platform plug-in's).
enum class HapticImpact { Light = 0, Medium = 1, Heavy = 2 };

/// Volume a track or sound plays at when the caller gives none.
inline constexpr float kDefaultAudioVolume = 1.f;

/// Plays clips by resource path ("Audio/ButtonClick"). Main thread only.
class AudioKit {
public:
    virtual ~AudioKit() = default;

    /// Replaces the music track with the clip (the old track's onEnd runs first). onStart runs when it
    /// starts, onEnd when it ends: stopped, replaced, or at its end when not looping. False (and no
    /// callback) when the clip cannot be loaded.
    virtual bool PlayMusic(std::string_view clip, bool loop = true, float volume = kDefaultAudioVolume,
                           std::function<void()> onStart = {}, std::function<void()> onEnd = {}) = 0;
    /// Holds the music where it is; it has not ended.
    virtual void PauseMusic() = 0;
    /// Continues paused music.
    virtual void ResumeMusic() = 0;
    /// Ends the music track.
    virtual void StopMusic() = 0;
    /// True while a music track plays and is not paused.
    virtual bool IsMusicPlaying() const = 0;

    /// Plays the clip as a sound. A unique sound first stops the other sounds of the same clip. The empty
    /// handle when the clip cannot be loaded.
    virtual SoundHandle PlaySound(std::string_view clip, bool loop = false, bool unique = false,
                                  float volume = kDefaultAudioVolume) = 0;
    /// Stops one sound; nothing for one that already ended.
    virtual void StopSound(SoundHandle sound) = 0;
    /// Stops every sound (the music goes on).
    virtual void StopAllSounds() = 0;
    /// True while the sound plays.
    virtual bool IsSoundPlaying(SoundHandle sound) const = 0;

    /// Master volume of the music, 0 to 1.
    virtual float MusicVolume() const = 0;
    virtual void SetMusicVolume(float volume) = 0;
    /// Master volume of the sounds, 0 to 1.
    virtual float SoundVolume() const = 0;
    virtual void SetSoundVolume(float volume) = 0;

    /// A haptic impact on the device.
    virtual void Haptic(HapticImpact impact) = 0;

    /// Lets real time pass: sounds and music that do not loop end when their clip does.
    virtual void Update(double unscaledDt) = 0;
};

} // namespace engine
