/*
 * Reads numbers, flags and hex digits from text and reports failure through the return value. The
 * number functions are wrappers over two templates, one for integers and one for floating types,
 * which trim blanks and then leave the digits to std::from_chars. A number is accepted when the
 * whole trimmed text is consumed, and out is written just before returning true, so a failed call
 * leaves the caller's value alone.
 */
#include "engine/text/Parse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace engine {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Folds ASCII letters alone, so the locale has no influence and other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y - 'A' + 'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

template <class I>
bool ParseInteger(std::string_view text, I& out)
{
    text = TrimBlanks(text);
    // from_chars takes a leading minus but no plus, so the plus is dropped here; a second sign is
    // refused, or "+-5" would read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            return false;
        }
    }
    if (text.empty()) {
        return false;
    }
    I value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses "12x", where from_chars stops after the 2; overflow shows up in ec.
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) {
        return false;
    }
    out = value;
    return true;
}

template <class F>
bool ParseFloating(std::string_view text, F& out)
{
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    if (EqualsIgnoreCase(text, "NaN")) {
        out = std::numeric_limits<F>::quiet_NaN();
        return true;
    }
    if (EqualsIgnoreCase(text, "Infinity") || text == "\xE2\x88\x9E") {
        out = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
        return true;
    }
    // from_chars takes no "inf"/"nan" spellings beyond the ones above and no hex here.
    if (!((text.front() >= '0' && text.front() <= '9') || text.front() == '.')) {
        return false;
    }
    F value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Comes before the range check, so that an out-of-range number followed by junk still fails.
    if (result.ptr != text.data() + text.size()) {
        return false;
    }
    // from_chars does not say which way the range was missed, so strtod reads a terminated copy:
    // as a float, "1e39" is above 1 and gives infinity, while "1e-60" gives 0.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero, as the C# parser does.
        value =
            std::abs(std::strtod(std::string(text).c_str(), nullptr)) > 1 ? std::numeric_limits<F>::infinity() : F{0};
    } else if (result.ec != std::errc{}) {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

} // namespace

// Returns a view into the caller's buffer, valid as long as that buffer is; text of blanks alone
// comes back empty.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool TryParseInt(std::string_view text, int& out) { return ParseInteger(text, out); }
bool TryParseInt64(std::string_view text, std::int64_t& out) { return ParseInteger(text, out); }
bool TryParseFloat(std::string_view text, float& out) { return ParseFloating(text, out); }
bool TryParseDouble(std::string_view text, double& out) { return ParseFloating(text, out); }

bool TryParseBool(std::string_view text, bool& out)
{
    text = TrimBlanks(text);
    if (EqualsIgnoreCase(text, "true")) {
        out = true;
        return true;
    }
    if (EqualsIgnoreCase(text, "false")) {
        out = false;
        return true;
    }
    return false;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace engine
