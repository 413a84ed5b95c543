#pragma once

#include "ant_logic/level/Color32.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// What downsampling gave: the smaller picture, or a message tagged "[Ant Downsample] ".
struct DownsampleResult {
    bool Ok = false;
    std::optional<std::string> Error;
    std::vector<Color32> Pixels; // row-major
    int Width = 0;
    int Height = 0;
};

// Reduces a picture drawn at several screen pixels per cell to one pixel per square block.
namespace Downsampler {

// Pixels are row-major: index row * width + column. Each output pixel takes the colour of the first fully
// opaque pixel of its block, searching the block's rows from the highest index down and each row from its
// lowest column up; a block without one is transparent. Block size 1 returns a plain copy. Never throws.
DownsampleResult Downsample(std::optional<std::span<const Color32>> pixels, int width, int height, int blockSize);

} // namespace Downsampler
