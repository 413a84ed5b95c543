#pragma once
// Numbers as text the way the game's C#-style formats write them, in the invariant culture:
// "{0}" is the shortest text that reads back as the same value; "D2", "F1", "N0", "P", "X", "E", "G"
// and custom patterns ("0.00", "#,##0") round the shortest decimal form half away from zero.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

/// Shortest text that reads back as the same float: "0.1", "1E+07", "-0", "NaN", "Infinity".
std::string ToString(float value);
/// Shortest text that reads back as the same double: "0.1", "1E+15", "NaN", "-Infinity".
std::string ToString(double value);
/// "True" or "False".
std::string ToString(bool value);
/// Decimal text of an integer.
std::string ToString(std::int64_t value);
/// Decimal text of an unsigned integer.
std::string ToString(std::uint64_t value);

/// A float under a numeric format string ("F2", "N0", "0.##"); an empty format is ToString(value).
std::string FormatFloat(float value, std::string_view format);
/// A double under a numeric format string.
std::string FormatDouble(double value, std::string_view format);
/// A signed integer of bits width (8, 16, 32, 64: the width matters for "X" of negatives).
std::string FormatInteger(std::int64_t value, std::string_view format, int bits = 32);
/// An unsigned integer of bits width.
std::string FormatUnsigned(std::uint64_t value, std::string_view format, int bits = 32);

/// value.ToString(format) for any arithmetic type, as the C# code reads.
template <class T>
requires std::is_arithmetic_v<T>
std::string ToString(T value, std::string_view format)
{
    if constexpr (std::is_same_v<T, bool>) {
        return ToString(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return FormatFloat(value, format);
    } else if constexpr (std::is_floating_point_v<T>) {
        return FormatDouble(static_cast<double>(value), format);
    } else if constexpr (std::is_signed_v<T>) {
        return FormatInteger(static_cast<std::int64_t>(value), format, static_cast<int>(sizeof(T) * 8));
    } else {
        return FormatUnsigned(static_cast<std::uint64_t>(value), format, static_cast<int>(sizeof(T) * 8));
    }
}

/// Integer overloads of ToString without a format, so that int, long and short all pick a decimal form.
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, std::int64_t> &&
         !std::is_same_v<T, std::uint64_t>)
std::string ToString(T value)
{
    if constexpr (std::is_signed_v<T>) {
        return ToString(static_cast<std::int64_t>(value));
    } else {
        return ToString(static_cast<std::uint64_t>(value));
    }
}

} // namespace engine
