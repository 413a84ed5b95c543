#pragma once

#include "ant_logic/level/Color32.h"

#include <optional>
#include <span>
#include <string>

// The decoded pictures the import tools take: row-major pixels, index row * width + column.
namespace PictureBuffer {

// What is wrong with the buffer as a picture of width x height, in the tools' words (absent pixels, a
// size that is not positive, a pixel count other than width * height); none when it is one.
std::optional<std::string> Problem(std::optional<std::span<const Color32>> pixels, int width, int height);

} // namespace PictureBuffer
