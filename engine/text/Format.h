#pragma once
// C#-style composite formatting: Format("{0} of {1:D2}", a, b). Items are "{index[,alignment][:format]}";
// "{{" and "}}" are literal braces. Numbers follow NumberFormat.h, dates DateTime::ToString, bools
// print "True"/"False". A malformed item is kept as written and logged, never thrown.

#include "engine/core/DateTime.h"
#include "engine/text/NumberFormat.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

/// Types that name themselves: an ADL-found `std::string ToFormatString(const T&)`.
template <class T>
concept HasFormatString = requires(const T& value) {
    { ToFormatString(value) } -> std::convertible_to<std::string>;
};

/// Enums that name their values: an ADL-found `std::string_view EnumName(T)` (otherwise the number prints).
template <class T>
concept HasEnumName = std::is_enum_v<T> && requires(T value) {
    { EnumName(value) } -> std::convertible_to<std::string_view>;
};

/// One argument of a composite format, captured by value.
class FormatArg {
public:
    FormatArg(bool value) : m_Value(value) {}
    FormatArg(char value) : m_Value(std::string(1, value)) {}
    FormatArg(float value) : m_Value(value) {}
    FormatArg(double value) : m_Value(value) {}
    FormatArg(const char* value) : m_Value(std::string(value != nullptr ? value : "")) {}
    FormatArg(std::string_view value) : m_Value(std::string(value)) {}
    FormatArg(const std::string& value) : m_Value(value) {}
    FormatArg(const DateTime& value) : m_Value(value) {}

    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    FormatArg(T value)
    {
        if constexpr (std::is_signed_v<T>) {
            m_Value = Signed{static_cast<std::int64_t>(value), static_cast<int>(sizeof(T) * 8)};
        } else {
            m_Value = Unsigned{static_cast<std::uint64_t>(value), static_cast<int>(sizeof(T) * 8)};
        }
    }

    template <class T>
    requires(std::is_enum_v<T>)
    FormatArg(T value)
    {
        if constexpr (HasEnumName<T>) {
            m_Value = std::string(EnumName(value));
        } else {
            using U = std::underlying_type_t<T>;
            *this = FormatArg(static_cast<U>(value));
        }
    }

    template <class T>
    requires(HasFormatString<T> && !std::is_enum_v<T>)
    FormatArg(const T& value) : m_Value(std::string(ToFormatString(value)))
    {}

    /// The argument's text under an item's format string ("" for the default form).
    std::string ToString(std::string_view format) const;

private:
    struct Signed {
        std::int64_t value;
        int bits;
    };
    struct Unsigned {
        std::uint64_t value;
        int bits;
    };
    std::variant<bool, Signed, Unsigned, float, double, std::string, DateTime> m_Value;
};

/// Formats with arguments already captured.
std::string FormatComposite(std::string_view format, std::span<const FormatArg> args);

/// string.Format(format, args...).
template <class... Args>
std::string Format(std::string_view format, const Args&... args)
{
    const std::array<FormatArg, sizeof...(Args)> captured{FormatArg(args)...};
    return FormatComposite(format, std::span<const FormatArg>(captured.data(), captured.size()));
}

} // namespace engine
