#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// The composite formats of the model's message templates: "{n}" is the n-th value in its default text
// form, "{n:D2}" an integer padded to two digits, "{n:F1}" a number with one decimal, "{{" and "}}" are
// literal braces. Integers print in decimal, floats in their shortest round-trip form, booleans as
// True/False, enumerations by name (an ADL-visible ToString(value)), and classes through their
// ToString() member. The model cannot use the engine's formatter, so it keeps this small one.
namespace AntLogic {

// One value handed to Format, already reduced to what the formatter needs.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Single, Double, Boolean, Text };

    static FormatArg FromSigned(std::int64_t v);
    static FormatArg FromUnsigned(std::uint64_t v);
    static FormatArg FromSingle(float v);
    static FormatArg FromDouble(double v);
    static FormatArg FromBool(bool v);
    static FormatArg FromText(std::string v);

    // The value under a format specifier such as "", "D2" or "F1"; throws std::invalid_argument for a
    // specifier that does not apply to the value.
    std::string Render(std::string_view spec) const;

private:
    Kind m_Kind = Kind::Text;
    std::int64_t m_Signed = 0;
    std::uint64_t m_Unsigned = 0;
    double m_Double = 0;
    float m_Single = 0;
    bool m_Bool = false;
    std::string m_Text;
};

template <class T>
FormatArg MakeFormatArg(const T& value)
{
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        return FormatArg::FromBool(value);
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
        return FormatArg::FromSigned(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<U>) {
        return FormatArg::FromUnsigned(static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_same_v<U, float>) {
        return FormatArg::FromSingle(value);
    } else if constexpr (std::is_floating_point_v<U>) {
        return FormatArg::FromDouble(static_cast<double>(value));
    } else if constexpr (std::is_enum_v<U>) {
        return FormatArg::FromText(std::string(ToString(value)));
    } else if constexpr (requires { value.ToString(); }) {
        return FormatArg::FromText(std::string(value.ToString()));
    } else {
        static_assert(std::is_convertible_v<const U&, std::string_view>, "no text form for this argument");
        return FormatArg::FromText(std::string(std::string_view(value)));
    }
}

// Fills the pattern's holes from args; throws std::invalid_argument for a malformed pattern or a hole
// number without a value (both are bugs in the calling code, never outside input).
std::string FormatList(std::string_view pattern, std::span<const FormatArg> args);

// Format("越界 ({0},{1})", r, c).
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return FormatList(pattern, {});
    } else {
        const FormatArg list[] = {MakeFormatArg(args)...};
        return FormatList(pattern, list);
    }
}

// The default text of a float: its shortest round-trip form.
std::string FloatText(float value);

} // namespace AntLogic
