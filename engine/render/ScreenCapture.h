#pragma once
// ScreenCapture: the frame as it would be drawn now, as a texture, at a multiple of the screen's size.

#include <memory>

namespace engine {

class Texture2D;

namespace ScreenCapture {

/// Draws the frame at superSize times the screen's size (1 or more) into a new readable texture
/// (straight alpha).
std::shared_ptr<Texture2D> CaptureAsTexture(int superSize = 1);

} // namespace ScreenCapture

} // namespace engine
