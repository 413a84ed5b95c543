#pragma once
// One pooled sound player of the framework audio service: plays a clip once at the sound-effect volume
// and goes back to its pool 0.1 s after the clip has ended.

#include "engine/audio/AudioKit.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <optional>
#include <string>
#include <vector>

namespace Kestrel::Audio {

/// A clip known to the service: its name and resource path.
struct AudioClip {
    std::string name;
    std::string path;
};

/// The clips of a configuration asset (nothing reads it).
struct SoundCollection {
    std::vector<AudioClip> Sounds;
};

class SoundFx : public engine::Component {
public:
    /// Plays the clip once at the service's sound-effect volume; nothing without a clip.
    void Play(const std::optional<AudioClip>& clip);
    void Stop();
    bool IsPlaying() const;
    /// Hands the player back to its pool.
    void KillSoundFx();

private:
    engine::Routine ReturnWhenDone();

    engine::SoundHandle audioSource;
    engine::RoutineHandle m_Return;
};

} // namespace Kestrel::Audio
