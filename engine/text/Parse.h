#pragma once
// Number and flag parsing as int.TryParse / float.TryParse read them in the invariant culture: blanks
// around the text allowed, an optional sign, no thousands separators; false (and no change) on failure.

#include <cstdint>
#include <string_view>

namespace engine {

/// A 32-bit integer; false on junk or overflow.
bool TryParseInt(std::string_view text, int& out);
/// A 64-bit integer; false on junk or overflow.
bool TryParseInt64(std::string_view text, std::int64_t& out);
/// A float ("1.5", "-2e3", ".5", "NaN", "Infinity"); false on junk.
bool TryParseFloat(std::string_view text, float& out);
/// A double; false on junk.
bool TryParseDouble(std::string_view text, double& out);
/// "True" or "False" in any letter case.
bool TryParseBool(std::string_view text, bool& out);

/// The value of a hex digit ("0"-"9", "a"-"f", "A"-"F"), or -1 for any other character.
int HexDigitValue(char c);

/// The text without leading and trailing blanks (space, tab, CR, LF).
std::string_view TrimBlanks(std::string_view text);

} // namespace engine
