#pragma once

#include <cstdint>

// One decoded picture pixel: red, green, blue and alpha bytes. Alpha 0 is transparent, 255 opaque.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const Color32&, const Color32&) = default;
};
