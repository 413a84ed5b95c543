#include "engine/render/StraightPixels.h"

#include "engine/render/raster/PixelOps.h"

namespace engine {

Color32 StraightPixel(std::uint32_t premultiplied)
{
    const std::uint32_t p = raster::Unpremultiply(premultiplied);
    return {static_cast<std::uint8_t>(raster::ChannelOf(p, 0)), static_cast<std::uint8_t>(raster::ChannelOf(p, 1)),
            static_cast<std::uint8_t>(raster::ChannelOf(p, 2)), static_cast<std::uint8_t>(raster::ChannelOf(p, 3))};
}

std::vector<Color32> StraightPixels(const raster::PixelBuffer& buffer, const raster::PixelRect& area)
{
    const raster::PixelRect r = area.Intersect(buffer.Bounds());
    std::vector<Color32> out;
    if (r.Empty()) {
        return out;
    }
    out.reserve(static_cast<std::size_t>(r.Width()) * static_cast<std::size_t>(r.Height()));
    for (int y = r.y0; y < r.y1; ++y) {
        const std::uint32_t* row = buffer.ColorRow(y);
        for (int x = r.x0; x < r.x1; ++x) {
            out.push_back(StraightPixel(row[x]));
        }
    }
    return out;
}

} // namespace engine
