#include "engine/render/ScreenCapture.h"

#include "engine/render/FrameRenderer.h"
#include "engine/render/StraightPixels.h"
#include "engine/render/Texture.h"

#include <algorithm>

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

} // namespace engine::ScreenCapture
