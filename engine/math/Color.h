#pragma once
// Colours: Color (floats 0-1) and Color32 (bytes), with the HTML colour parse the UI tables use.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color32;

/// RGBA colour with float channels in [0, 1]. == compares within 1e-5.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    /// Channel / 255.
    Color(const Color32& c);

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    static Color Lerp(const Color& from, const Color& to, float t);
    /// Same colour with another alpha.
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    bool operator==(const Color& o) const;
};

/// RGBA colour with byte channels.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha)
    {}
    /// Each channel clamped to [0, 1], times 255, rounded.
    Color32(const Color& c);

    bool operator==(const Color32& o) const = default;
};

namespace ColorUtility {

/// Parses "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" and the names red, cyan, blue, darkblue, lightblue, purple, yellow,
/// lime, fuchsia, white, silver, grey, gray, black, orange, brown, maroon, green, olive, navy, teal,
/// aqua, magenta. False and no change on anything else.
bool TryParseHtmlString(std::string_view text, Color& out);
/// The colour of an HTML text, or nothing.
std::optional<Color> ParseHtmlString(std::string_view text);
/// "RRGGBB" in upper-case hex.
std::string ToHtmlStringRGB(const Color& c);
/// "RRGGBBAA" in upper-case hex.
std::string ToHtmlStringRGBA(const Color& c);

} // namespace ColorUtility

} // namespace engine
