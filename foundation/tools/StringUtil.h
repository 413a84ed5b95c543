#pragma once
// Number parsing with defaults, pairs of numbers and two duration texts.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace StringUtil {

/// A strict 32-bit integer (blanks around, optional sign, digits), or def.
std::int32_t ParseInt(std::string_view str, std::int32_t def = 0);
/// A strict 64-bit integer, or def.
std::int64_t ParseLong(std::string_view str, std::int64_t def = 0);
/// The first two parts of the text split at spliter, each read by ParseInt; (0, 0) for a text of
/// fewer than two parts ("7,3,9" gives (7, 3)).
std::pair<std::int32_t, std::int32_t> SplitNumbers(std::string_view str, char spliter);

/// The same text as StringTools::GetEnergyVIP ("1H1m").
std::string TimeFormatHour(std::int32_t seconds);
/// "2d" or "2d 5h" from a day on, "5:04:03" from an hour on, else "04:03"; a negative count reads as 0.
std::string TimeFormatDay(std::int32_t seconds);

} // namespace StringUtil
