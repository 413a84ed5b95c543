#include "engine/render/ScreenCapture.h"

#include "engine/log/Log.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/StraightPixels.h"
#include "engine/render/Texture.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::ScreenCapture {

std::shared_ptr<Texture2D> CaptureAsTexture(int superSize)
{
    raster::PixelBuffer buffer;
    RenderOptions options;
    options.scale = std::clamp(superSize, 1, 8);
    FrameRenderer::RenderFrame(buffer, options);
    auto texture = std::make_shared<Texture2D>(buffer.Width(), buffer.Height(), "ScreenCapture");
    std::vector<Color32> pixels = StraightPixels(buffer, buffer.Bounds());
    texture->SetPixels32(std::move(pixels));
    return texture;
}

bool WriteJpg(const Texture2D& texture, const std::string& path, int quality)
{
    const int width = texture.Width();
    const int height = texture.Height();
    const std::vector<Color32>& pixels = texture.GetPixels32();
    if (width <= 0 || height <= 0 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    // Textures keep row 0 at the bottom; JPEG rows run from the top. Flipped here rather than through
    // the library's process-wide flip switch.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        const Color32* row = pixels.data() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width);
        std::uint8_t* out = rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
        for (int x = 0; x < width; ++x) {
            out[x * 3] = row[x].r;
            out[x * 3 + 1] = row[x].g;
            out[x * 3 + 2] = row[x].b;
        }
    }
    return stbi_write_jpg(path.c_str(), width, height, 3, rgb.data(), std::clamp(quality, 1, 100)) != 0;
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
