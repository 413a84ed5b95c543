#pragma once
// How the stand-ins answer "a set number of frames later": through the main-thread queue, one hop per
// frame, so the answer always comes on the main thread and never inside a frame's own work.

#include <functional>
#include <memory>

namespace engine::sdk {

/// Runs action after frames frames (0: at once, inside this call); nothing once alive has expired.
/// Safe from any thread when frames is above 0.
void AfterFrames(std::weak_ptr<bool> alive, int frames, std::function<void()> action);

} // namespace engine::sdk
