/*
 * Checks whether a pixel span can be read as a picture of the given size, and reports the first
 * fault found.
 */
#include "ant_logic/level/PictureBuffer.h"

#include "ant_logic/game/CompositeFormat.h"

#include <cstdint>

namespace PictureBuffer {

std::optional<std::string> Problem(std::optional<std::span<const Color32>> pixels, int width, int height)
{
    if (!pixels) {
        return "pixels 为 null";
    }
    if (width <= 0 || height <= 0) {
        return AntLogic::Format("尺寸非法 width={0} height={1}", width, height);
    }
    // Widening before the multiplication avoids int overflow: 65536 x 65536 gives 4294967296 here.
    const std::int64_t expected = std::int64_t{width} * height;
    if (static_cast<std::int64_t>(pixels->size()) != expected) {
        return AntLogic::Format("pixels 长度 {0} != width*height={1}", pixels->size(), expected);
    }
    return std::nullopt;
}

} // namespace PictureBuffer
