/*
 * Turns a message pattern and its values into text. FormatList walks the pattern once, copies
 * literal characters and hands each hole's specifier to the Render of the value it names. Render
 * chooses by the value's kind between padded digits, fixed-point text, shortest text and plain
 * text. Nothing depends on the locale or on shared state, and a pattern or specifier that does not
 * fit throws std::invalid_argument.
 */
#include "ant_logic/game/CompositeFormat.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace AntLogic {
namespace {

// Returns -1 when no digits follow the letter, so each caller applies its own default: D then pads
// nothing and F prints two decimals.
int ParseWidth(std::string_view digits, std::string_view spec)
{
    if (digits.empty()) {
        return -1;
    }
    int width = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), width);
    // The whole rest of the specifier must be a number, so "D2x" throws. The cap of 99 also keeps
    // FixedText within its buffer.
    if (ec != std::errc() || end != digits.data() + digits.size() || width > 99) {
        throw std::invalid_argument(std::string("bad format specifier: ").append(spec));
    }
    return width;
}

// The width counts digits only and the sign goes in afterwards: -7 under D3 gives "-007". A number
// already wide enough is never cut.
std::string PadDigits(std::string digits, bool negative, int width)
{
    if (width > 0 && static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    if (negative) {
        digits.insert(digits.begin(), '-');
    }
    return digits;
}

// Fixed-point text with midpoints rounded away from zero, as the model's composite formats print it.
std::string FixedText(double value, int decimals)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    if (decimals < 0) {
        decimals = 2;
    }
    // Large enough for the longest case: 309 integer digits of the greatest double, the point, and
    // 99 + 25 decimals make 434 characters.
    char buffer[512];
    // The sign is left off here and put back at the end. The 25 extra decimals keep a value just
    // below a midpoint from being rounded up to it: 0.15 is stored slightly lower, so F1 gives
    // "0.1", while 0.25 is exact and gives "0.3".
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, decimals + 25);
    if (ec != std::errc()) {
        return "NaN";
    }
    const std::string text(buffer, end);
    const std::size_t dot = text.find('.');
    // The point is dropped so that a carry can run from the decimals into the integer part without
    // a special case.
    std::string digits = text.substr(0, dot) + text.substr(dot + 1, static_cast<std::size_t>(decimals));
    const bool roundUp = text[dot + 1 + static_cast<std::size_t>(decimals)] >= '5';
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
                continue;
            }
            ++digits[i];
            break;
        }
        // Only a carry out of the first digit leaves a zero there after rounding up. 9.96 under F1
        // has the digits "99", which become "00" and then "100", printed as "10.0".
        if (i == 0 && digits[0] == '0') {
            digits.insert(digits.begin(), '1');
        }
    }
    // Counted from the right, because the carry may have added an integer digit.
    const std::size_t intDigits = digits.size() - static_cast<std::size_t>(decimals);
    std::string out = value < 0 ? "-" : "";
    out += digits.substr(0, intDigits);
    if (decimals > 0) {
        out.append(1, '.').append(digits, intDigits, std::string::npos);
    }
    return out;
}

// Without a format or precision, to_chars picks the shorter of fixed and scientific notation, so
// 1000 prints as "1000" but 100000 as "1E+05".
template <class F>
std::string ShortestText(F value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    for (char& ch : text) {
        if (ch == 'e') {
            ch = 'E';
        }
    }
    return text;
}

} // namespace

// Each factory sets the kind and the one field that belongs to it; Render reads no other field, so
// the two must stay in step.
FormatArg FormatArg::FromSigned(std::int64_t v)
{
    FormatArg a;
    a.m_Kind = Kind::Signed;
    a.m_Signed = v;
    return a;
}

FormatArg FormatArg::FromUnsigned(std::uint64_t v)
{
    FormatArg a;
    a.m_Kind = Kind::Unsigned;
    a.m_Unsigned = v;
    return a;
}

// Kept as a float, because the shortest text of 0.1f widened to double would be
// 0.10000000149011612 instead of 0.1.
FormatArg FormatArg::FromSingle(float v)
{
    FormatArg a;
    a.m_Kind = Kind::Single;
    a.m_Single = v;
    return a;
}

FormatArg FormatArg::FromDouble(double v)
{
    FormatArg a;
    a.m_Kind = Kind::Double;
    a.m_Double = v;
    return a;
}

FormatArg FormatArg::FromBool(bool v)
{
    FormatArg a;
    a.m_Kind = Kind::Boolean;
    a.m_Bool = v;
    return a;
}

FormatArg FormatArg::FromText(std::string v)
{
    FormatArg a;
    a.m_Kind = Kind::Text;
    a.m_Text = std::move(v);
    return a;
}

std::string FormatArg::Render(std::string_view spec) const
{
    // Clearing bit 0x20 makes an ASCII letter upper case, so "d2" works like "D2".
    const char letter = spec.empty() ? '\0' : static_cast<char>(spec[0] & ~0x20);
    // Parsed before the kind is looked at, so malformed digits throw the "bad format specifier"
    // error for every kind of value.
    const int width = spec.empty() ? -1 : ParseWidth(spec.substr(1), spec);
    switch (m_Kind) {
    case Kind::Signed:
    case Kind::Unsigned: {
        const bool negative = m_Kind == Kind::Signed && m_Signed < 0;
        // Negating in unsigned arithmetic also handles the lowest 64-bit value, whose magnitude, 2
        // to the power 63, does not fit the signed type.
        const std::uint64_t magnitude = m_Kind == Kind::Unsigned ? m_Unsigned
                                        : negative               ? 0 - static_cast<std::uint64_t>(m_Signed)
                                                                 : static_cast<std::uint64_t>(m_Signed);
        if (letter == 'F') {
            return FixedText(negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude), width);
        }
        if (!spec.empty() && letter != 'D') {
            break;
        }
        return PadDigits(std::to_string(magnitude), negative, width);
    }
    case Kind::Single:
        if (spec.empty()) {
            return ShortestText(m_Single);
        }
        if (letter == 'F') {
            return FixedText(static_cast<double>(m_Single), width);
        }
        break;
    case Kind::Double:
        if (spec.empty()) {
            return ShortestText(m_Double);
        }
        if (letter == 'F') {
            return FixedText(m_Double, width);
        }
        break;
    case Kind::Boolean:
        if (spec.empty()) {
            return m_Bool ? "True" : "False";
        }
        break;
    case Kind::Text:
        if (spec.empty()) {
            return m_Text;
        }
        break;
    }
    // Reached through the breaks above, when the specifier is well formed but means nothing for
    // this kind, such as D2 on a float.
    throw std::invalid_argument(std::string("format specifier does not apply: ").append(spec));
}

std::string FormatList(std::string_view pattern, std::span<const FormatArg> args)
{
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char ch = pattern[i];
        // A closing brace met here belongs to no hole, since holes are skipped whole below; only a
        // doubled one is literal.
        if (ch == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw std::invalid_argument(std::string("unmatched '}' in format: ").append(pattern));
        }
        if (ch != '{') {
            out += ch;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const std::size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) {
            throw std::invalid_argument(std::string("unclosed '{' in format: ").append(pattern));
        }
        const std::string_view hole = pattern.substr(i + 1, close - i - 1);
        const std::size_t colon = hole.find(':');
        const std::string_view number = hole.substr(0, colon);
        std::size_t index = 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), index);
        // The number must fill everything before the colon, so "{}", "{ 0}" and "{0,5}" all throw.
        if (number.empty() || ec != std::errc() || end != number.data() + number.size()) {
            throw std::invalid_argument(std::string("bad hole in format: ").append(pattern));
        }
        if (index >= args.size()) {
            throw std::invalid_argument(std::string("hole without a value in format: ").append(pattern));
        }
        // "{0:}" renders like "{0}". The rendered text is appended without being scanned, so
        // braces inside a value stay as they are.
        out += args[index].Render(colon == std::string_view::npos ? std::string_view() : hole.substr(colon + 1));
        // The loop's increment then steps past the closing brace.
        i = close;
    }
    return out;
}

std::string FloatText(float value) { return ShortestText(value); }

} // namespace AntLogic
