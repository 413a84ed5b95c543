/*
 * Turns rectangles of a premultiplied pixel buffer into straight-alpha colours. The overload
 * returning a vector goes through the one that fills a caller's vector, which clips the area to
 * the buffer, sizes the output to what is left and converts it pixel by pixel from row y0 up. The
 * result has the clipped size, so a caller that relies on positions has to clip beforehand.
 */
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
    std::vector<Color32> out;
    StraightPixels(buffer, area, out);
    return out;
}

void StraightPixels(const raster::PixelBuffer& buffer, const raster::PixelRect& area, std::vector<Color32>& out)
{
    const raster::PixelRect r = area.Intersect(buffer.Bounds());
    if (r.Empty()) {
        out.clear();
        return;
    }
    const auto width = static_cast<std::size_t>(r.Width());
    // Ends are exclusive: x 2 to 5 and y 1 to 3 give 3 * 2 = 6 colours.
    out.resize(width * static_cast<std::size_t>(r.Height()));
    Color32* at = out.data();
    for (int y = r.y0; y < r.y1; ++y) {
        const std::uint32_t* row = buffer.ColorRow(y);
        for (int x = r.x0; x < r.x1; ++x) {
            const std::uint32_t pixel = row[x];
            // Opaque pixels (most of a screen) read the same either way.
            *at++ = (pixel >> 24) == 255u
                        ? Color32(static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 8),
                                  static_cast<std::uint8_t>(pixel >> 16), 255)
                        : StraightPixel(pixel);
        }
    }
}

} // namespace engine
