#pragma once
// Sound helpers: requests to the audio system on the application's event channel.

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
    /// The common click sound of buttons.
    static void SoundButtonClick();
    /// Gives every active button under root the click sound exactly once (an earlier one is replaced).
    static void BindButtonSound(engine::GameObject& root);
};
