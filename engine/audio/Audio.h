#pragma once
// The running application's audio kit. By default the recording stand-in, with the clip table of
// resources/App/AudioClips.json; it lets real time pass in the frame's animation phase.
//
//     Audio::Kit().PlaySound("Audio/ButtonClick");
//     EXPECT_EQ(Audio::Recording()->CountOf(AudioRequestKind::PlaySound, "Audio/CarCanot"), 1);

#include "engine/audio/AudioKit.h"
#include "engine/audio/RecordingAudioKit.h"

#include <memory>

namespace engine::Audio {

/// Resource path of the stand-in's clip table.
inline constexpr const char* kClipTablePath = "App/AudioClips";

/// The kit of the running application (made on first use, gone with the application). Without an
/// application: a recording kit that no frame advances.
AudioKit& Kit();
/// The recording stand-in when it is the kit in use, else null.
RecordingAudioKit* Recording();
/// Uses another kit for the running application (a device's, or a test's); null goes back to a fresh
/// recording one.
void SetKit(std::unique_ptr<AudioKit> kit);

} // namespace engine::Audio
