// Vectors, colours and fixed-or-random values written as text.
#include "foundation/tools/StringTools.h"

#include "engine/math/Random.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace StringTools {

// Part k goes to component k; parts past the third are ignored, and 0 is the default handed to the
// number parser.
engine::Vector3 StringToVector3(std::string_view s, char i)
{
    if (s.empty()) {
        return engine::Vector3::Zero();
    }
    const auto parts = detail::SplitKeepEmpty(s, i);
    engine::Vector3 v;
    for (std::size_t k = 0; k < std::min<std::size_t>(parts.size(), 3); ++k) {
        v[static_cast<int>(k)] = ParseFloatNumber(parts[k], 0.0f);
    }
    return v;
}

engine::Vector2 StringToVector2(std::string_view s, char i)
{
    if (s.empty()) {
        return engine::Vector2::Zero();
    }
    const auto parts = detail::SplitKeepEmpty(s, i);
    engine::Vector2 v;
    // Works as in StringToVector3, with the part count capped at two.
    for (std::size_t k = 0; k < std::min<std::size_t>(parts.size(), 2); ++k) {
        v[static_cast<int>(k)] = ParseFloatNumber(parts[k], 0.0f);
    }
    return v;
}

engine::Color GetColor(std::string_view s, char i)
{
    if (s.empty()) {
        return engine::Color::White();
    }
    const auto parts = detail::SplitKeepEmpty(s, i);
    // All four channels must be present, since parts[0] to parts[3] are read below without a
    // further check; empty text has already returned white.
    if (parts.size() < 4) {
        throw FlatTextError::About("colour text", "fewer than four parts", s);
    }
    return {ParseFloatNumber(parts[0], 0.0f), ParseFloatNumber(parts[1], 0.0f), ParseFloatNumber(parts[2], 0.0f),
            ParseFloatNumber(parts[3], 0.0f)};
}

engine::Color StringToColor(std::string_view hex)
{
    engine::Color colour = engine::Color::White();
    // The "#" is added here, so the caller passes the bare digits. On failure a fresh white is
    // returned, whatever the parser left in colour.
    if (!engine::ColorUtility::TryParseHtmlString("#" + std::string(hex), colour)) {
        return engine::Color::White();
    }
    return colour;
}

std::string ColorToString(const engine::Color& c)
{
    const engine::Color32 bytes(c);
    // Each byte becomes two lower-case hex digits and alpha is left out, so red gives "ff0000".
    return fmt::format("{:02x}{:02x}{:02x}", bytes.r, bytes.g, bytes.b);
}

std::int32_t GetFixedOrRandomIntFromStr(std::string_view strParam, char i, std::int32_t Default)
{
    // Default serves only text without the separator; in a range, the fallback for a bound is 0.
    if (strParam.find(i) == std::string_view::npos) {
        return String2Int(strParam, Default);
    }
    const auto parts = detail::SplitKeepEmpty(strParam, i);
    std::int64_t lower = String2Int(parts[0], 0);
    std::int64_t upper = String2Int(parts[1], 0);
    // Bounds may come in either order: "5,2" split at ',' becomes 2 to 5, so span is 4 and the
    // result is 2 plus a draw from Range(0, 4).
    if (lower > upper) {
        std::swap(lower, upper);
    }
    // The 64-bit operands keep this from overflowing: the full int range has a span of 2^32.
    const std::int64_t span = upper - lower + 1;
    if (span <= std::numeric_limits<std::int32_t>::max()) {
        return static_cast<std::int32_t>(lower + engine::Random::Range(0, static_cast<int>(span)));
    }
    // A span wider than int covers at most 2^32 values: one raw 32-bit draw reaches them all.
    return static_cast<std::int32_t>(lower + static_cast<std::int64_t>(engine::Random::Shared().NextUInt()) % span);
}

float GetFixedOrRandomFloatFromStr(std::string_view strParam, char i, float Default)
{
    if (strParam.find(i) == std::string_view::npos) {
        return String2Float(strParam, Default);
    }
    const auto parts = detail::SplitKeepEmpty(strParam, i);
    const float lower = String2Float(parts[0], 0.0f);
    const float upper = String2Float(parts[1], 0.0f);
    // Ordering the bounds here gives "0.5,0.2" the same range as "0.2,0.5".
    return engine::Random::Range(std::min(lower, upper), std::max(lower, upper));
}

} // namespace StringTools
