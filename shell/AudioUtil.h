#pragma once
// Sound helpers: requests to the audio system on the application's event channel.

#include <string>

/// Static sound helpers.
class AudioUtil {
public:
    AudioUtil() = delete;

    /// Sends EvtAudioPlaySound with the clip name and the unique flag and returns at once.
    static void PlaySound(const std::string& clipName, bool isUnique);
    /// The common click sound of buttons.
    static void SoundButtonClick();
};
