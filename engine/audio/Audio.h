#pragma once
// The running application's audio kit (the application owns it). By default the recording stand-in,
// with the clip table of resources/App/AudioClips.json; real time passes in it in the frame's
// animation step.
//
//     Audio::Kit().PlaySound("Audio/ButtonClick");
//     EXPECT_EQ(Audio::Recording()->CountOf(AudioRequestKind::PlaySound, "Audio/CarCanot"), 1);

#include "engine/audio/AudioKit.h"
#include "engine/audio/RecordingAudioKit.h"

#include <memory>

namespace engine::Audio {

/// Resource path of the stand-in's clip table.
inline constexpr const char* kClipTablePath = "App/AudioClips";

/// The kit of the running application (made with it, gone with it). Without an application: a
/// recording kit that no frame advances, and one warning.
AudioKit& Kit();
/// The recording stand-in when it is the kit in use, else null.
RecordingAudioKit* Recording();
/// Uses another kit for the running application (a device's, or a test's); null goes back to a fresh
/// recording one.
void SetKit(std::unique_ptr<AudioKit> kit);
/// A fresh recording kit with the clip table of the resources (what an application starts with).
std::unique_ptr<AudioKit> NewDefaultKit();

} // namespace engine::Audio
