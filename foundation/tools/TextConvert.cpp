/*
 * Converts between text and plain values, reporting bad input through an empty optional or false
 * instead of an exception. A real number takes two steps: NormaliseReal checks the whole syntax
 * and builds a plain copy, then std::from_chars converts that copy and checks the range. For
 * integers only the sign and magnitude are read here; the ParseInteger template in the header
 * trims the text first and fits the result to its type. No state is kept between calls.
 */
#include "foundation/tools/TextConvert.h"

#include <array>
#include <cctype>
#include <system_error>

namespace TextConvert {

std::string_view TrimBlanks(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Blanks are not accepted here, so the caller trims first. On false the outputs may hold a partly
// read number and must not be used.
bool ReadSignedMagnitude(std::string_view text, bool& negative, std::uint64_t& magnitude)
{
    negative = false;
    magnitude = 0;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        return false;
    }
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return false;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, because unsigned arithmetic would wrap silently. With
        // magnitude 1844674407370955161, a digit of 5 still fits and gives the 64-bit maximum,
        // while 6 lowers the limit to 1844674407370955160 and fails.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            return false;
        }
        magnitude = magnitude * 10 + digit;
    }
    return true;
}

namespace {

// Checks the syntax of a real-number text and copies it, without "+" and group separators, into a
// form that std::from_chars reads.
std::optional<std::string> NormaliseReal(std::string_view text, bool allowGroupSeparators)
{
    text = TrimBlanks(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // Only "-" is copied, since std::from_chars rejects a leading "+".
        if (text[i] == '-') {
            out.push_back('-');
        }
        ++i;
    }
    bool mantissaDigits = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            out.push_back(c);
            mantissaDigits = true;
        } else if (c == ',' && allowGroupSeparators && mantissaDigits) {
            // "1,234.5" becomes "1234.5". Group sizes are not checked, but a comma before the
            // first digit ends the loop and fails the text.
            continue;
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == '.') {
        out.push_back('.');
        ++i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            out.push_back(text[i]);
            mantissaDigits = true;
        }
    }
    // Stops "." and a lone sign, and also "inf" and "nan", which std::from_chars would accept.
    if (!mantissaDigits) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        out.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            out.push_back(text[i]);
            ++i;
        }
        bool exponentDigits = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            out.push_back(text[i]);
            exponentDigits = true;
        }
        // "1e" fails as a whole instead of reading as 1.
        if (!exponentDigits) {
            return std::nullopt;
        }
    }
    // Leftover characters, as in "1.5x" or "1.2.3", fail the text.
    if (i != text.size()) {
        return std::nullopt;
    }
    return out;
}

// The conversion runs directly in Real, so a float never passes through double and is not rounded
// twice.
template <class Real>
std::optional<Real> ParseRealAs(std::string_view text, bool allowGroupSeparators)
{
    const auto normalised = NormaliseReal(text, allowGroupSeparators);
    if (!normalised) {
        return std::nullopt;
    }
    Real value{};
    const char* first = normalised->data();
    const char* last = first + normalised->size();
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // A value out of range sets ec, and a conversion that stops early leaves end short of last;
    // both count as failure.
    if (ec != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

template <class Real>
std::string FormatRealAs(Real value)
{
    // The shortest form of a double takes at most 24 characters, so 64 leave room. std::to_chars
    // writes no terminator, hence the string is built up to end.
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (ec != std::errc()) {
        return {};
    }
    return std::string(buffer.data(), end);
}

} // namespace

std::optional<double> ParseDouble(std::string_view text, bool allowGroupSeparators)
{
    return ParseRealAs<double>(text, allowGroupSeparators);
}

std::optional<float> ParseFloat(std::string_view text, bool allowGroupSeparators)
{
    return ParseRealAs<float>(text, allowGroupSeparators);
}

std::optional<bool> ParseBoolean(std::string_view text)
{
    const std::string_view word = TrimBlanks(text);
    // Only word is lowered, so expected must be given in lower case.
    const auto equalsIgnoringCase = [word](std::string_view expected) {
        if (word.size() != expected.size()) {
            return false;
        }
        for (std::size_t i = 0; i < word.size(); ++i) {
            // The cast matters because std::tolower is undefined for negative char values other
            // than EOF.
            if (std::tolower(static_cast<unsigned char>(word[i])) != expected[i]) {
                return false;
            }
        }
        return true;
    };
    if (equalsIgnoringCase("true")) {
        return true;
    }
    if (equalsIgnoringCase("false")) {
        return false;
    }
    return std::nullopt;
}

std::string FormatReal(double value) { return FormatRealAs(value); }

// A separate float overload keeps texts short: 0.1f gives "0.1", while widened to double it would
// give "0.10000000149011612".
std::string FormatReal(float value) { return FormatRealAs(value); }

} // namespace TextConvert
