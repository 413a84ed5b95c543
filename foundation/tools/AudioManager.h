#pragma once
// The sound front that screens play button and effect sounds through.

#include <string>

/// One instance, made on first use and kept for the run.
class AudioManager {
public:
    /// The one sound front.
    static AudioManager& Instance();

    /// Asks the audio system to play the clip "Audio/" + audio (stopping a running one first when unique).
    void Play(const std::string& audio, bool isUnique);

private:
    AudioManager() = default;
};
