/*
 * Converts between float and byte colours, blends and compares them, and reads and writes HTML
 * colour text. Parsing gathers bytes, from the name table or from hex digits, and turns them into
 * floats by dividing by 255. Writing goes back through ToByte, so channels outside 0 to 1 are cut
 * off there.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"
#include "engine/text/Parse.h"

#include <array>
#include <cmath>
#include <fmt/format.h>

namespace engine {

namespace {

std::uint8_t ToByte(float channel)
{
    // Clamping first keeps the result within 0 to 255, so the cast cannot wrap. A channel of 0.5
    // gives 127.5, which half-to-even rounding makes 128.
    return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

struct NamedColor {
    const char* name;
    Color32 color;
};

// Names must be in lower case, since the comparison folds only the text searched for. Keep the
// size equal to the number of entries: spare elements would have a null name, which the lookup
// would turn into a string_view. "green" is half bright here, unlike Color::Green(); "lime" is the
// full one.
constexpr std::array<NamedColor, 23> NamedColors = {{
    {"red", {255, 0, 0, 255}},       {"cyan", {0, 255, 255, 255}},        {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},  {"lime", {0, 255, 0, 255}},          {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}},    {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},  {"black", {0, 0, 0, 255}},           {"orange", {255, 165, 0, 255}},
    {"brown", {165, 42, 42, 255}},   {"maroon", {128, 0, 0, 255}},        {"green", {0, 128, 0, 255}},
    {"olive", {128, 128, 0, 255}},   {"navy", {0, 0, 128, 255}},          {"teal", {0, 128, 128, 255}},
    {"aqua", {0, 255, 255, 255}},    {"magenta", {255, 0, 255, 255}},
}};

// Folds only a, and only ASCII letters, so b must already be in lower case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

Color::Color(const Color32& c)
    : r(static_cast<float>(c.r) / 255.0f),
      g(static_cast<float>(c.g) / 255.0f),
      b(static_cast<float>(c.b) / 255.0f),
      a(static_cast<float>(c.a) / 255.0f)
{}

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color Color::Lerp(const Color& from, const Color& to, float t)
{
    t = Mathf::Clamp01(t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

bool Color::operator==(const Color& o) const
{
    const float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
    // Compares the squared distance over all four channels, so 1e-10 stands for a distance of
    // 1e-5. One byte step is about 0.0039, so colours from different bytes stay unequal.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

namespace ColorUtility {

bool TryParseHtmlString(std::string_view text, Color& out)
{
    if (text.empty()) {
        return false;
    }
    if (text[0] != '#') {
        for (const NamedColor& named : NamedColors) {
            if (EqualsIgnoreCase(text, named.name)) {
                out = Color(named.color);
                return true;
            }
        }
        return false;
    }
    const std::string_view hex = text.substr(1);
    // Every digit is checked before any arithmetic, so no negative value gets into a channel, and
    // out is still untouched on failure.
    for (const char c : hex) {
        if (HexDigitValue(c) < 0) {
            return false;
        }
    }
    // Alpha stays 255 when the text has only three or six digits.
    std::array<int, 4> channels = {255, 255, 255, 255};
    if (hex.size() == 3 || hex.size() == 4) {
        for (std::size_t i = 0; i < hex.size(); ++i) {
            // Times 17 doubles the digit: F becomes 15 * 17 = 255 and 8 becomes 136, the same as
            // "88".
            channels[i] = HexDigitValue(hex[i]) * 17;
        }
    } else if (hex.size() == 6 || hex.size() == 8) {
        for (std::size_t i = 0; i < hex.size() / 2; ++i) {
            channels[i] = HexDigitValue(hex[2 * i]) * 16 + HexDigitValue(hex[2 * i + 1]);
        }
    } else {
        // Other lengths end here, including a lone "#", which passes the digit loop because it has
        // no digits.
        return false;
    }
    out = Color(Color32(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                        static_cast<std::uint8_t>(channels[2]), static_cast<std::uint8_t>(channels[3])));
    return true;
}

std::optional<Color> ParseHtmlString(std::string_view text)
{
    Color c;
    if (!TryParseHtmlString(text, c)) {
        return std::nullopt;
    }
    return c;
}

std::string ToHtmlStringRGB(const Color& c)
{
    const Color32 b(c);
    // Alpha is dropped; (1, 0.5, 0) gives "FF8000".
    return fmt::format("{:02X}{:02X}{:02X}", b.r, b.g, b.b);
}

std::string ToHtmlStringRGBA(const Color& c)
{
    const Color32 b(c);
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", b.r, b.g, b.b, b.a);
}

} // namespace ColorUtility

} // namespace engine
