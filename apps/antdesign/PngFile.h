#pragma once

#include "ant_logic/level/Color32.h"
#include "apps/antdesign/Command.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A decoded picture with its rows from the bottom up: Pixels[row * Width + column], row 0 being the
// picture's bottom row, as a level counts its rows.
struct DecodedPicture {
    int Width = 0;
    int Height = 0;
    std::vector<Color32> Pixels;
};

namespace PngFile {

inline constexpr std::uintmax_t MaxFileBytes = 128u * 1024u * 1024u;
inline constexpr std::int64_t MaxPixels = 25'000'000;

// The caller's test of a picture's size, before it is decoded: none, or what is wrong with it.
using SizeCheck = std::function<std::optional<std::string>(std::int64_t width, std::int64_t height)>;

// Decodes a PNG file ("-": standard input) of any colour type and depth into 8-bit RGBA through libpng.
// Refuses what is not a readable PNG, is larger than MaxFileBytes, holds more than MaxPixels pixels or
// fails checkSize, all before decoding it. The error is one line that starts with the path.
std::optional<DecodedPicture> ReadBottomUp(const std::string& path, const SizeCheck& checkSize, CommandIo& io,
                                           std::string& error);

// An 8-bit RGBA picture, top row first (Pixels[row * width + column]), as PNG bytes through libpng; none
// when libpng cannot encode it.
std::optional<std::string> EncodeTopDown(int width, int height, const std::vector<Color32>& pixels);

} // namespace PngFile
