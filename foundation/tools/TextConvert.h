#pragma once
// Locale-independent reading and writing of the plain values that flat texts carry.

#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace TextConvert {

/// True for the blanks that number texts may carry around them (space and \t to \r).
constexpr bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

/// The text without leading and trailing blanks.
std::string_view TrimBlanks(std::string_view text);

/// Reads an optional sign and decimal digits into a sign flag and a magnitude; false on any other
/// character, on no digits, or when the magnitude passes the 64-bit unsigned range.
bool ReadSignedMagnitude(std::string_view text, bool& negative, std::uint64_t& magnitude);

/// A strict decimal integer: blanks around, an optional "+" or "-", digits only; the value must fit T.
template <std::integral T>
std::optional<T> ParseInteger(std::string_view text)
{
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!ReadSignedMagnitude(TrimBlanks(text), negative, magnitude)) {
        return std::nullopt;
    }
    if constexpr (std::is_signed_v<T>) {
        const auto maxPositive = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        if (negative) {
            if (magnitude > maxPositive + 1) {
                return std::nullopt;
            }
            // Two's complement: -(max + 1) is representable, so negate in the unsigned domain.
            return static_cast<T>(static_cast<std::int64_t>(0 - magnitude));
        }
        if (magnitude > maxPositive) {
            return std::nullopt;
        }
        return static_cast<T>(magnitude);
    } else {
        if (negative) {
            // "-0" is zero; any other negative value does not fit.
            return magnitude == 0 ? std::optional<T>(T{0}) : std::nullopt;
        }
        if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
            return std::nullopt;
        }
        return static_cast<T>(magnitude);
    }
}

/// A decimal real number: blanks around, an optional sign, digits with an optional "." (".5" and
/// "5." included) and an optional exponent; with allowGroupSeparators, "," may follow digits of the
/// integer part. A value beyond the range of T fails.
std::optional<double> ParseDouble(std::string_view text, bool allowGroupSeparators = false);
/// The single-precision form of ParseDouble, rounded once from the text.
std::optional<float> ParseFloat(std::string_view text, bool allowGroupSeparators = false);

/// "true" or "false" in any letter case, blanks around allowed.
std::optional<bool> ParseBoolean(std::string_view text);

/// Shortest text that reads back as the same value.
std::string FormatReal(double value);
std::string FormatReal(float value);

/// The text form a value is written with in flat texts: integers in decimal, booleans as "True" and
/// "False", reals by FormatReal, characters and texts as they are.
template <class T>
std::string ToText(const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return FormatReal(value);
    } else {
        return std::string(value);
    }
}

} // namespace TextConvert
