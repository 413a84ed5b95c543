#include "foundation/tools/DateToolsExtend.h"

#include <fmt/format.h>

#include <cmath>

std::string DateToolsExtend::TimeToEnd(std::int64_t endTime)
{
    return DateTools::TimeToEnd(GetTimestampOrServerTime_10(), endTime);
}

std::string DateToolsExtend::TimeLimitPropCount(std::int64_t count)
{
    if (count < 60) {
        return fmt::format("{}m", count);
    }
    std::int64_t hours = count / 60;
    const std::int64_t rest = count % 60;
    if (rest == 0) {
        return fmt::format("{}h", hours);
    }
    // The fraction is taken in single precision and rounded to one place, halves to even (the default
    // rounding mode of nearbyint); 58 and 59 minutes round up to the next whole hour.
    const double fraction = static_cast<double>(static_cast<float>(rest) / 60.0f);
    auto tenths = static_cast<std::int64_t>(std::nearbyint(fraction * 10.0));
    if (tenths >= 10) {
        ++hours;
        tenths = 0;
    }
    return fmt::format("{}.{}h", hours, tenths);
}
