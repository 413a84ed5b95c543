/*
 * Turns numbers into C#-style text by working on decimal digits instead of the binary value.
 * FloatingText and IntegerText first settle what needs the original number, such as non-finite
 * values, hex and zero-padded integers, then build a Decimal for FormatDecimal, which picks a
 * layout by letter or hands the pattern to CustomText. The layouts round their own copy and read
 * digits by position, so rounding has to come before the tests for sign and zero. An empty result
 * from FormatDecimal makes its caller log a warning and return the default text.
 */
#include "engine/text/NumberFormat.h"

#include "engine/log/Log.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace engine {

namespace {

// A finite number as a decimal digit string: value = 0.DIGITS x 10^pointPos, sign apart. Digits carry
// no leading zeros; an empty digit string is zero.
struct Decimal {
    // 123.45 is "12345" with pointPos 3, 0.005 is "5" with pointPos -2, and 1500 is "15" with
    // pointPos 4, since trailing zeros are trimmed too.
    std::string digits;
    int pointPos = 0;
    bool negative = false;
};

// Restores the form the other helpers rely on. Dropping a leading zero moves the point, dropping a
// trailing one does not: "00120" with pointPos 3 becomes "12" with pointPos 1, still 1.2. The sign
// is left alone, so a negative zero stays negative.
void TrimDigits(Decimal& d)
{
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') {
        ++lead;
    }
    d.digits.erase(0, lead);
    d.pointPos -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    if (d.digits.empty()) {
        d.pointPos = 0;
    }
}

// Without a precision, std::to_chars writes the fewest digits that read back as the same F, so a
// float must not be widened to double first: 0.1f gives just "1". The value must be finite,
// because the text of an infinity or NaN has no exponent to find.
template <class F>
Decimal ShortestDecimal(F value)
{
    Decimal d;
    d.negative = std::signbit(value);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') {
            d.digits += text[i];
        }
    }
    int exponent = 0;
    std::string_view expText = text.substr(e + 1);
    // std::from_chars rejects a leading '+', which to_chars writes for exponents of zero and up.
    if (!expText.empty() && expText[0] == '+') {
        expText.remove_prefix(1);
    }
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    // Scientific text has one digit before the point, while Decimal puts the point before the
    // first digit. 1234.5 is written 1.2345e+03, so pointPos is 4.
    d.pointPos = exponent + 1;
    TrimDigits(d);
    return d;
}

Decimal IntegerDecimal(std::uint64_t magnitude, bool negative)
{
    Decimal d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    d.pointPos = static_cast<int>(d.digits.size());
    TrimDigits(d);
    return d;
}

// Holds only for trimmed digits; an untrimmed "0" would count as non-zero.
bool IsZero(const Decimal& d) { return d.digits.empty(); }

// Keeps `keep` digits, rounding half away from zero on the next one.
void RoundAt(Decimal& d, int keep)
{
    // There is no digit to drop, and places past the end read as zero through DigitAt.
    if (keep >= static_cast<int>(d.digits.size())) {
        return;
    }
    // The first digit lies at least one place beyond the one that decides rounding, so the value
    // cannot round up. 0.04 to no decimals has keep -1 and becomes zero.
    if (keep < 0) {
        d.digits.clear();
        d.pointPos = 0;
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    // The carry runs left through the nines. If it passes the first digit, a new '1' goes in front
    // and the point moves: 99.95 to one decimal turns "999" into "1000" with pointPos 3, which is
    // 100. With keep 0 no digit is left to raise, so 0.5 becomes 1 the same way.
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        }
    }
    TrimDigits(d);
}

// The digits to keep are those before the point plus the wanted decimals. 2.675 to two decimals
// keeps 1 + 2 digits and gives 2.68, because the shortest decimal digits are rounded and not the
// binary value just below them.
void RoundToFraction(Decimal& d, int fractionDigits) { RoundAt(d, d.pointPos + fractionDigits); }

// Positions outside the string stand for zeros that trimming removed or that lie between the point
// and the first digit, so callers may pass a negative index or one past the end.
char DigitAt(const Decimal& d, int index)
{
    if (index < 0 || index >= static_cast<int>(d.digits.size())) {
        return '0';
    }
    return d.digits[static_cast<std::size_t>(index)];
}

// Empty for a value below one, which leaves the caller to decide whether a "0" is shown: FixedText
// adds it, a custom pattern such as "#.0" does not.
std::string IntegerDigits(const Decimal& d)
{
    if (d.pointPos <= 0) {
        return {};
    }
    std::string out;
    for (int i = 0; i < d.pointPos; ++i) {
        out += DigitAt(d, i);
    }
    return out;
}

// The index starts below zero for small values: 0.05 has pointPos -1, so two places read positions
// -1 and 0 and give "05".
std::string FractionDigits(const Decimal& d, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += DigitAt(d, d.pointPos + i);
    }
    return out;
}

// Takes bare digits without a sign. A comma follows a digit when the count of digits after it is a
// multiple of three, so "1234567" becomes "1,234,567".
std::string Grouped(const std::string& digits)
{
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[i];
        const std::size_t remaining = n - 1 - i;
        if (remaining > 0 && remaining % 3 == 0) {
            out += ',';
        }
    }
    return out;
}

// Fixed-point text of a rounded decimal. A value that rounds to zero drops its sign ("-0.00" reads as a bug).
std::string FixedText(Decimal d, int fractionDigits, bool grouping)
{
    // Must come before the sign test below: -0.004 to two decimals is zero only after rounding and
    // then loses its minus.
    RoundToFraction(d, fractionDigits);
    std::string integer = IntegerDigits(d);
    if (integer.empty()) {
        integer = "0";
    }
    std::string out;
    if (d.negative && !IsZero(d)) {
        out += '-';
    }
    out += grouping ? Grouped(integer) : integer;
    if (fractionDigits > 0) {
        out += '.';
        out += FractionDigits(d, fractionDigits);
    }
    return out;
}

// The minimum only pads and never cuts: exponent 5 with three digits gives "E+005".
std::string ExponentText(int exponent, int minDigits)
{
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    while (static_cast<int>(digits.size()) < minDigits) {
        digits.insert(digits.begin(), '0');
    }
    return std::string(exponent < 0 ? "E-" : "E+") + digits;
}

// d.dddE+xx with `mantissaDigits` digits after the point (all kept when trimTrailing is set).
std::string ScientificText(Decimal d, int significant, bool trimTrailing, int exponentDigits, char letter)
{
    // A significant count of 0 means the digits are already final and none may be rounded away,
    // which is how GeneralText calls this.
    if (significant > 0) {
        RoundAt(d, significant);
    }
    std::string out;
    if (d.negative && !IsZero(d)) {
        out += '-';
    }
    const int exponent = IsZero(d) ? 0 : d.pointPos - 1;
    out += DigitAt(d, 0);
    std::string rest;
    // Trimmed output stops at the last stored digit; otherwise the count is fixed and DigitAt
    // supplies the zeros. 1234.5 with three significant digits keeps "123" and gives 1.23E+003
    // when three exponent digits are asked for.
    const int restCount = trimTrailing ? static_cast<int>(d.digits.size()) - 1 : significant - 1;
    for (int i = 1; i <= restCount; ++i) {
        rest += DigitAt(d, i);
    }
    if (!rest.empty()) {
        out += '.';
        out += rest;
    }
    std::string exp = ExponentText(exponent, exponentDigits);
    exp[0] = letter;
    return out + exp;
}

// "G" layout: fixed unless the exponent reaches `precision` or the value is below 1E-04. The shortest
// form passes round = false so that no digit of a 17-digit double is lost.
std::string GeneralText(Decimal d, int precision, char letter, bool round = true)
{
    if (round) {
        RoundAt(d, precision);
    }
    // Unlike FixedText, this layout keeps the sign of a zero.
    if (IsZero(d)) {
        return d.negative ? "-0" : "0";
    }
    const int exponent = d.pointPos - 1;
    // The exponent is taken after rounding, so a carry can change the layout. 0.0001 has exponent
    // -4 and stays fixed, while 0.00001 has -5 and becomes 1E-05.
    if (exponent >= precision || exponent < -4) {
        return ScientificText(d, 0, true, 2, letter);
    }
    std::string out = d.negative ? "-" : "";
    const std::string integer = IntegerDigits(d);
    out += integer.empty() ? "0" : integer;
    // Zero or negative for whole numbers, which then get no point: 1500 has two digits and
    // pointPos 4.
    const int fraction = static_cast<int>(d.digits.size()) - d.pointPos;
    if (fraction > 0) {
        out += '.';
        out += FractionDigits(d, fraction);
    }
    return out;
}

struct StandardFormat {
    char letter = 0;
    std::optional<int> precision;
};

// Accepts one ASCII letter with up to two digits, such as "N" or "F12"; everything else is left to
// be read as a custom pattern. The letter is not checked here, so an unknown one still counts as
// standard and is turned down later by FormatDecimal.
std::optional<StandardFormat> ParseStandard(std::string_view format)
{
    if (format.empty() || format.size() > 3) {
        return std::nullopt;
    }
    const char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
        return std::nullopt;
    }
    StandardFormat result;
    result.letter = c;
    if (format.size() > 1) {
        int value = 0;
        for (std::size_t i = 1; i < format.size(); ++i) {
            if (format[i] < '0' || format[i] > '9') {
                return std::nullopt;
            }
            value = value * 10 + (format[i] - '0');
        }
        result.precision = value;
    }
    return result;
}

// The ';' sections of a custom pattern; a ';' quoted or escaped belongs to its section.
std::vector<std::string_view> SplitSections(std::string_view format)
{
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            // Skips the escaped character, so that an escaped ';' or quote neither splits the
            // pattern nor opens a literal.
            ++i;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    // Added even when empty, so the result has at least one section and CustomText can read the
    // first without a check. The sections are views into format, which must outlive them.
    sections.push_back(format.substr(start));
    return sections;
}

// The digit places of one section of a custom pattern.
struct PatternPlaces {
    // For "#,##0.0#" the counts are intPlaces 4, intZeroFrom 3, fracZeros 1 and fracPlaces 2, with
    // grouping set.
    int intPlaces = 0;
    int intZeroFrom = -1; // index among integer places of the first '0'
    int fracZeros = 0;
    int fracPlaces = 0;
    bool grouping = false;
    int percent = 0;
};

// Scans quotes and escapes by the same rules as FillPattern. The two must stay in step, or the
// digits prepared from these counts would not match the places being filled.
PatternPlaces CountPlaces(std::string_view pattern)
{
    PatternPlaces places;
    bool seenPoint = false;
    char quote = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
            continue;
        }
        switch (c) {
        case '\'':
        case '"': quote = c; break;
        case '\\': ++i; break;
        case '0':
        case '#':
            if (seenPoint) {
                ++places.fracPlaces;
                if (c == '0') {
                    // Records the position of the last '0', so a '#' before it is forced too:
                    // "0.0#0" has three required decimals.
                    places.fracZeros = places.fracPlaces;
                }
            } else {
                if (c == '0' && places.intZeroFrom < 0) {
                    places.intZeroFrom = places.intPlaces;
                }
                ++places.intPlaces;
            }
            break;
        case '.': seenPoint = true; break;
        case ',':
            // A comma counts only between or after integer places; one before the first place or
            // after the point has no effect.
            if (!seenPoint && places.intPlaces > 0) {
                places.grouping = true;
            }
            break;
        case '%': ++places.percent; break;
        default: break;
        }
    }
    return places;
}

// The pattern with its places filled, after a '-' when sign is set: integer and fraction are the digits
// to show, already padded and trimmed to the places; literals are copied as they stand.
std::string FillPattern(std::string_view pattern, const PatternPlaces& places, const std::string& integer,
                        const std::string& fraction, bool sign)
{
    std::string out = sign ? "-" : "";
    const int length = static_cast<int>(integer.size());
    int place = 0;
    int fracIndex = 0;
    bool seenPoint = false;
    char quote = 0;
    // Grouping follows the position of the digit within the number, not where the comma stands in
    // the pattern, so the scan below can drop pattern commas.
    auto emitDigit = [&](int index) {
        out += integer[static_cast<std::size_t>(index)];
        const int remaining = length - 1 - index;
        if (places.grouping && remaining > 0 && remaining % 3 == 0) {
            out += ',';
        }
    };
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else {
                out += c;
            }
            continue;
        }
        switch (c) {
        case '\'':
        case '"': quote = c; break;
        case '\\':
            if (i + 1 < pattern.size()) {
                out += pattern[++i];
            }
            break;
        case '0':
        case '#':
            if (seenPoint) {
                if (fracIndex < static_cast<int>(fraction.size())) {
                    out += fraction[static_cast<std::size_t>(fracIndex)];
                }
                ++fracIndex;
            } else {
                // The first place takes every digit that the pattern has no place for.
                const int index = length - places.intPlaces + place;
                // Digits line up with the places from the right. 1234567 in "#,##0" has seven
                // digits for four places, so the first place writes digits 0 to 2 and then its
                // own, digit 3. A single digit gives index -3 at that place, and nothing is
                // written until the last one.
                if (place == 0) {
                    for (int k = 0; k < index; ++k) {
                        emitDigit(k);
                    }
                }
                if (index >= 0) {
                    emitDigit(index);
                }
                ++place;
            }
            break;
        case '.':
            seenPoint = true;
            // The point goes when no decimals are left, so 3 in "0.##" reads "3".
            if (!fraction.empty()) {
                out += '.';
            }
            break;
        case ',': break;
        default: out += c; break;
        }
    }
    return out;
}

// Custom patterns: '0' and '#' digit places, '.', ',' grouping, '%', quoted and escaped literals,
// and up to three ';' sections (positive, negative, zero).
std::string CustomText(Decimal d, std::string_view format)
{
    const std::vector<std::string_view> sections = SplitSections(format);
    std::string_view pattern = sections[0];
    bool explicitNegative = false;
    // A negative section shows the sign by its own literals, so no minus is added: -5 in "0;(0)"
    // gives "(5)". When that section is empty, the first one is used and the minus returns.
    if (d.negative && !IsZero(d) && sections.size() >= 2 && !sections[1].empty()) {
        pattern = sections[1];
        explicitNegative = true;
    }

    const PatternPlaces places = CountPlaces(pattern);
    // Each '%' moves the point two places, before rounding, so that the decimals of the percentage
    // are the ones rounded: 0.1234 in "0.0%" becomes 12.3%.
    d.pointPos += 2 * places.percent;
    RoundToFraction(d, places.fracPlaces);
    // Tested after rounding, so a small value that the pattern cannot show also takes the zero
    // section. The recursion goes one level deep, because that section holds no further separator.
    if (IsZero(d) && sections.size() >= 3 && !sections[2].empty()) {
        Decimal zero;
        return CustomText(zero, sections[2]);
    }

    std::string integer = IntegerDigits(d);
    // Places from the first '0' onward must be filled, so 7 in "000" is padded to "007", while "#"
    // alone asks for no digit.
    const int minInt = places.intZeroFrom < 0 ? 0 : places.intPlaces - places.intZeroFrom;
    while (static_cast<int>(integer.size()) < minInt) {
        integer.insert(integer.begin(), '0');
    }
    std::string fraction = FractionDigits(d, places.fracPlaces);
    // Zeros are cut only back to the last required place: 1.5 in "0.0##" starts as "500" and ends
    // as "5".
    while (static_cast<int>(fraction.size()) > places.fracZeros && !fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    return FillPattern(pattern, places, integer, fraction, d.negative && !IsZero(d) && !explicitNegative);
}

// The letters D and X are handled by the callers, which still have the integer or can reject the
// format. shortestText is the result for an empty format and for R, and for integers also for G
// without a precision.
std::string FormatDecimal(const Decimal& d, std::string_view format, int generalPrecision, bool isInteger,
                          const std::string& shortestText)
{
    if (format.empty()) {
        return shortestText;
    }
    const std::optional<StandardFormat> standard = ParseStandard(format);
    if (!standard) {
        return CustomText(d, format);
    }
    const char letter = standard->letter;
    switch (letter) {
    case 'F':
    case 'f': return FixedText(d, standard->precision.value_or(2), false);
    case 'N':
    case 'n': return FixedText(d, standard->precision.value_or(2), true);
    case 'P':
    case 'p': {
        Decimal scaled = d;
        scaled.pointPos += 2;
        return FixedText(scaled, standard->precision.value_or(2), true) + " %";
    }
    case 'C':
    case 'c': {
        std::string text = FixedText(d, standard->precision.value_or(2), true);
        // Moves the minus in front of the currency symbol, so that it does not end up between the
        // symbol and the digits.
        if (!text.empty() && text[0] == '-') {
            return "-\xC2\xA4" + text.substr(1);
        }
        return "\xC2\xA4" + text;
    }
    case 'E':
    // The precision counts digits after the point, while ScientificText counts all significant
    // digits, hence the extra one.
    case 'e': return ScientificText(d, standard->precision.value_or(6) + 1, false, 3, letter == 'E' ? 'E' : 'e');
    case 'G':
    case 'g': {
        const int precision = standard->precision.value_or(0);
        // A G without a precision, or G0, rounds floating-point values to the type's general
        // precision, while the empty format does not: the double 0.1 + 0.2 gives 0.3 here and
        // 0.30000000000000004 there.
        if (precision == 0) {
            return isInteger ? shortestText : GeneralText(d, generalPrecision, letter == 'G' ? 'E' : 'e');
        }
        return GeneralText(d, precision, letter == 'G' ? 'E' : 'e');
    }
    case 'R':
    case 'r': return shortestText;
    default: break;
    }
    // Reached for a letter that no case handles; the empty text tells the caller to warn and fall
    // back.
    return {};
}

std::string NonFiniteText(double value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    return value < 0 ? "-Infinity" : "Infinity";
}

template <class F>
std::string FloatingText(F value, std::string_view format, int generalPrecision)
{
    // Has to come first, since ShortestDecimal needs a finite value. The format is ignored for
    // infinities and NaN.
    if (!std::isfinite(value)) {
        return NonFiniteText(static_cast<double>(value));
    }
    const Decimal d = ShortestDecimal(value);
    // Without rounding, the precision only chooses between fixed and scientific layout, so every
    // digit of the shortest form is kept.
    const std::string shortest = GeneralText(d, generalPrecision, 'E', false);
    const std::optional<StandardFormat> standard = ParseStandard(format);
    if (standard &&
        (standard->letter == 'D' || standard->letter == 'd' || standard->letter == 'X' || standard->letter == 'x')) {
        Log::Warning(std::string("Format \"") + std::string(format) + "\" applies to integers only; wrote " + shortest);
        return shortest;
    }
    std::string text = FormatDecimal(d, format, generalPrecision, false, shortest);
    if (text.empty()) {
        Log::Warning(std::string("Unknown number format \"") + std::string(format) + "\"");
        return shortest;
    }
    return text;
}

std::string HexText(std::uint64_t bits, int width, bool upper, int precision)
{
    // A negative value arrives sign-extended to 64 bits, so it is cut to the width of its own
    // type: an 8-bit -1 prints "FF". The test also avoids a shift by 64, which is undefined.
    if (width < 64) {
        bits &= (std::uint64_t{1} << width) - 1;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
    std::string text(buffer, result.ptr);
    if (upper) {
        for (char& c : text) {
            if (c >= 'a' && c <= 'f') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
    }
    while (static_cast<int>(text.size()) < precision) {
        text.insert(text.begin(), '0');
    }
    return text;
}

// Takes the value in two forms: magnitude and sign for decimal output, and the raw two's
// complement bits for hex.
std::string IntegerText(std::uint64_t magnitude, bool negative, std::uint64_t bits, int width, std::string_view format)
{
    const std::string plain = (negative ? "-" : "") + std::to_string(magnitude);
    if (format.empty()) {
        return plain;
    }
    const std::optional<StandardFormat> standard = ParseStandard(format);
    if (standard) {
        switch (standard->letter) {
        case 'D':
        case 'd': {
            std::string digits = std::to_string(magnitude);
            // The precision counts digits without the sign, so -5 under D3 gives "-005".
            while (static_cast<int>(digits.size()) < standard->precision.value_or(0)) {
                digits.insert(digits.begin(), '0');
            }
            return (negative ? "-" : "") + digits;
        }
        case 'X':
        case 'x': return HexText(bits, width, standard->letter == 'X', standard->precision.value_or(0));
        default: break;
        }
    }
    const Decimal d = IntegerDecimal(magnitude, negative);
    // The general precision of 0 is never used, because an integer returns its plain text for a G
    // without a precision.
    std::string text = FormatDecimal(d, format, 0, true, plain);
    if (text.empty()) {
        Log::Warning(std::string("Unknown number format \"") + std::string(format) + "\"");
        return plain;
    }
    return text;
}

} // namespace

// The general precision is 7 for float and 15 for double, here and in FormatFloat and
// FormatDouble; the pairs must agree so that an empty format gives the same text as ToString.
std::string ToString(float value) { return FloatingText(value, {}, 7); }
std::string ToString(double value) { return FloatingText(value, {}, 15); }
std::string ToString(bool value) { return value ? "True" : "False"; }
std::string ToString(std::int64_t value) { return std::to_string(value); }
std::string ToString(std::uint64_t value) { return std::to_string(value); }

std::string FormatFloat(float value, std::string_view format) { return FloatingText(value, format, 7); }
std::string FormatDouble(double value, std::string_view format) { return FloatingText(value, format, 15); }

std::string FormatInteger(std::int64_t value, std::string_view format, int bits)
{
    const bool negative = value < 0;
    // Negates in unsigned arithmetic, because the lowest int64 has no positive counterpart and
    // negating it as signed would overflow. It gives 9223372036854775808.
    const std::uint64_t magnitude =
        negative ? (~static_cast<std::uint64_t>(value) + 1) : static_cast<std::uint64_t>(value);
    return IntegerText(magnitude, negative, static_cast<std::uint64_t>(value), bits, format);
}

std::string FormatUnsigned(std::uint64_t value, std::string_view format, int bits)
{
    return IntegerText(value, false, value, bits, format);
}

} // namespace engine
