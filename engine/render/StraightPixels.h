#pragma once
// Straight-alpha colours of what the renderer drew (it draws premultiplied).

#include "engine/math/Color.h"
#include "engine/render/raster/PixelBuffer.h"

#include <cstdint>
#include <vector>

namespace engine {

/// The straight-alpha colour of a premultiplied pixel.
Color32 StraightPixel(std::uint32_t premultiplied);
/// The straight-alpha colours of an area of a buffer, row by row from the bottom.
std::vector<Color32> StraightPixels(const raster::PixelBuffer& buffer, const raster::PixelRect& area);
/// The same into out, reusing its storage.
void StraightPixels(const raster::PixelBuffer& buffer, const raster::PixelRect& area, std::vector<Color32>& out);

} // namespace engine
