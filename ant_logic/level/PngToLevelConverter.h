#pragma once

#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/level/Color32.h"

#include <optional>
#include <span>
#include <string>

// What converting gave: a level record that validates, or a message tagged "[Ant PNG→Level] ".
struct ConversionResult {
    bool Ok = false;
    std::optional<std::string> Error;
    std::optional<AntLevelConfig> Config;
};

// Turns a one-pixel-per-cell picture into a level: every opaque pixel a cell, every distinct colour a
// palette entry, and one box per colour in a single column that carries exactly that colour's ants.
namespace PngToLevelConverter {

// Pixels are row-major (index row * width + column) and list row r becomes level row r, row 0 being the
// level's bottom row. Rows are visited from the last down, so palette ids (1, 2, ...) follow the first
// sight of each colour from the last row. A partly transparent pixel, an all-transparent picture, more
// colours than the colour table holds (the message says how many), or a record the validator refuses
// gives a failed result. Never throws.
ConversionResult Convert(std::optional<std::span<const Color32>> pixels, int width, int height, int levelId);

} // namespace PngToLevelConverter
