#pragma once
// Event records of the audio system on the application's event channel.

#include "engine/audio/AudioKit.h"

#include <string>

/// Play the sound "Audio/" + ClipName once; with IsUnique, first stop that clip if it still plays.
struct EvtAudioPlaySound {
    std::string ClipName;
    bool IsUnique = false;
};

/// The music switch.
struct EvtAudioMusicSwitch {
    bool IsOn = false;
};
/// The sound-effect switch.
struct EvtAudioSoundSwitch {
    bool IsOn = false;
};
/// The vibration switch.
struct EvtAudioVibrateSwitch {
    bool IsOn = false;
};
/// Play "Audio/" + ClipName as the looping music track.
struct EvtAudioPlayMusic {
    std::string ClipName;
};
/// Stop the clip's last player.
struct EvtAudioStopSound {
    std::string ClipName;
};
/// A haptic impact (light 0, medium 1, heavy 2).
struct EvtAudioVibrate {
    engine::HapticImpact Feedback = engine::HapticImpact::Light;
};
/// Asks the audio system for EvtAudioSettings.
struct EvtAudioSettingQuery {};
/// The audio system's switches and whether music plays.
struct EvtAudioSettings {
    bool IsMusicOn = false;
    bool IsSoundOn = false;
    bool IsVibrateOn = false;
    bool IsMusicPlaying = false;
};
