#pragma once
// ScreenCapture: the frame as it would be drawn now, as a texture, at a multiple of the screen's size.

#include <memory>
#include <string>

namespace engine {

class Texture2D;

namespace ScreenCapture {

/// Draws the frame at superSize times the screen's size (1 or more) into a new readable texture
/// (straight alpha).
std::shared_ptr<Texture2D> CaptureAsTexture(int superSize = 1);

/// Draws the frame at superSize times the screen's size and writes it to path as a JPEG (quality 0 to
/// 100). False, with a warning, when the file cannot be written.
bool CaptureScreenshotJpg(const std::string& path, int superSize = 1, int quality = 90);

/// Writes a texture as a JPEG (its alpha dropped). False when it is empty or the file cannot be written.
bool WriteJpg(const Texture2D& texture, const std::string& path, int quality = 90);

} // namespace ScreenCapture

} // namespace engine
