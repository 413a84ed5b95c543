/*
 * Renders one frame off screen, copies it into a texture and can save that as a JPEG.
 * CaptureScreenshotJpg chains the other two functions and is the one that logs a failure.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/log/Log.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/StraightPixels.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <vector>

namespace engine::ScreenCapture {

std::shared_ptr<Texture2D> CaptureAsTexture(int superSize)
{
    raster::PixelBuffer buffer;
    RenderOptions options;
    // Keeps the scale within 1 to 8: a superSize of 0 renders at 1, one of 20 at 8.
    options.scale = std::clamp(superSize, 1, 8);
    FrameRenderer::RenderFrame(buffer, options);
    auto texture = std::make_shared<Texture2D>(buffer.Width(), buffer.Height(), "ScreenCapture");
    std::vector<Color32> pixels = StraightPixels(buffer, buffer.Bounds());
    texture->SetPixels32(std::move(pixels));
    return texture;
}

bool WriteJpg(const Texture2D& texture, const std::string& path, int quality)
{
    // Encoding comes before the file is opened, so a texture that cannot be encoded leaves an
    // existing file at path untouched.
    const std::optional<std::vector<std::uint8_t>> bytes = texture.EncodeToJPG(quality);
    if (!bytes) {
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    // A failed open also makes the write fail, so this one test covers both.
    return static_cast<bool>(out);
}

bool CaptureScreenshotJpg(const std::string& path, int superSize, int quality)
{
    const std::shared_ptr<Texture2D> texture = CaptureAsTexture(superSize);
    if (!WriteJpg(*texture, path, quality)) {
        Log::Warning("[Render] cannot write the screen capture to " + path);
        return false;
    }
    return true;
}

} // namespace engine::ScreenCapture
