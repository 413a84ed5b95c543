/*
 * Reads numbers from text and writes second counts as text, keeping no state. The parsers delegate
 * to TextConvert and replace a failed read with the caller's default; SplitNumbers builds on
 * ParseInt for both of its values.
 */
#include "foundation/tools/StringUtil.h"

#include "foundation/tools/StringTools.h"
#include "foundation/tools/TextConvert.h"

#include <fmt/format.h>

#include <algorithm>

namespace StringUtil {

std::int32_t ParseInt(std::string_view str, std::int32_t def)
{
    // Overflow counts as a failed read: "2147483648" gives def, not a clamped value.
    return TextConvert::ParseInteger<std::int32_t>(str).value_or(def);
}

std::int64_t ParseLong(std::string_view str, std::int64_t def)
{
    return TextConvert::ParseInteger<std::int64_t>(str).value_or(def);
}

std::pair<std::int32_t, std::int32_t> SplitNumbers(std::string_view str, char spliter)
{
    if (str.empty()) {
        return {0, 0};
    }
    const auto parts = StringTools::detail::SplitKeepEmpty(str, spliter);
    if (parts.size() < 2) {
        return {0, 0};
    }
    // Each part fails on its own, so "x,5" split at ',' gives (0, 5).
    return {ParseInt(parts[0], 0), ParseInt(parts[1], 0)};
}

std::string TimeFormatHour(std::int32_t seconds) { return StringTools::GetEnergyVIP(seconds); }

std::string TimeFormatDay(std::int32_t seconds)
{
    const std::int32_t n = std::max(seconds, 0);
    if (n >= 86400) {
        // Minutes are dropped from a day on: 176399, one second short of 2 days and 1 hour, gives
        // "2d".
        const std::int32_t hours = n % 86400 / 3600;
        return hours == 0 ? fmt::format("{}d", n / 86400) : fmt::format("{}d {}h", n / 86400, hours);
    }
    if (n >= 3600) {
        return fmt::format("{}:{:02}:{:02}", n / 3600, n % 3600 / 60, n % 60);
    }
    return fmt::format("{:02}:{:02}", n / 60, n % 60);
}

} // namespace StringUtil
