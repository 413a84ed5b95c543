#pragma once
// Event records of the audio system on the application's event channel.

#include <string>

/// Play the sound "Audio/" + ClipName once; with IsUnique, first stop that clip if it still plays.
struct EvtAudioPlaySound {
    std::string ClipName;
    bool IsUnique = false;
};
