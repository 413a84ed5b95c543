#pragma once

#include <cstdint>
#include <string>

// A neighbour direction of a picture cell and an edge of the board. Where sides compete, ties go to the
// earlier side in this order. PixelGrid names it PixelGrid::Side; it lives on its own so that the value
// types can use it before the grid exists.
enum class Side : std::uint8_t { Bottom = 0, Left = 1, Right = 2, Top = 3 };

// "Bottom", "Left", "Right", "Top", or the number for any other value.
std::string ToString(Side side);
