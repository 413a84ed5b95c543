// Duration texts of StringTools.
#include "foundation/tools/StringTools.h"

#include <fmt/format.h>

#include <algorithm>

namespace StringTools {

// Negative counts are raised to 0, then the size picks the form: 3599 gives "59:59", 3600 gives
// "01:00:00" and 90000 gives "1d 1h". From a day on, minutes and seconds are dropped.
std::string GetTimeStampFromSecond(std::int32_t nSecond)
{
    const std::int32_t n = std::max(nSecond, 0);
    if (n >= 86400) {
        return fmt::format("{}d {}h", n / 86400, n % 86400 / 3600);
    }
    if (n < 3600) {
        return fmt::format("{:02}:{:02}", n / 60, n % 60);
    }
    return fmt::format("{:02}:{:02}:{:02}", n / 3600, n % 3600 / 60, n % 60);
}

std::string GetMinSecond(std::int32_t nSecond) { return GetTimeStampFromSecond(nSecond); }

std::string GetEnergyVIP(std::int32_t nSecond)
{
    const std::int32_t n = std::max(nSecond, 0);
    std::string text;
    if (n >= 3600) {
        text += fmt::format("{}H", n / 3600);
    }
    // The remainder past whole hours decides the minutes, so 3600 gives "1H" alone and 3661 gives
    // "1H1m".
    if (n % 3600 >= 60) {
        text += fmt::format("{}m", n % 3600 / 60);
    }
    return text;
}

std::string GetSkillCDTime(std::int32_t nSecond)
{
    const std::int32_t n = std::max(nSecond, 0);
    // Minutes are not carried into hours: 3725 gives "62m5s".
    return fmt::format("{}m{}s", n / 60, n % 60);
}

} // namespace StringTools
