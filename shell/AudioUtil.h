#pragma once
// Sound helpers: requests to the audio system on the application's event channel.

#include "engine/audio/AudioKit.h"

#include <string>

namespace engine {
class GameObject;
}

/// Static sound helpers.
class AudioUtil {
public:
    AudioUtil() = delete;

    /// Sends EvtAudioPlaySound with the clip name and the unique flag and returns at once.
    static void PlaySound(const std::string& clipName, bool isUnique);
    /// Sends EvtAudioPlayMusic.
    static void PlayMusic(const std::string& clipName);
    /// Sends EvtAudioStopSound.
    static void StopSound(const std::string& clipName);
    /// Sends EvtAudioVibrate.
    static void Vibrate(engine::HapticImpact feedback);
    /// PlayMusic("BGMHome").
    static void PlayBGMHome();
    /// PlayMusic("BGMGame").
    static void PlayBGMGame();
    /// The common click sound of buttons.
    static void SoundButtonClick();
    /// Gives every active button under root the click sound exactly once (an earlier one is replaced).
    static void BindButtonSound(engine::GameObject& root);
};
