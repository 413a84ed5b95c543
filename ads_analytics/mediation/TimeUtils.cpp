/*
 * Reads the engine clock in seconds or milliseconds, and compares two times given in seconds.
 */
#include "ads_analytics/mediation/TimeUtils.h"

#include "engine/core/Clock.h"

namespace corvane::Mediation {

std::int64_t TimeUtils::GetCurrentUTSeconds() { return engine::Clock::UnixSeconds(); }

bool TimeUtils::isSameDay(std::int64_t t1, std::int64_t t2)
{
    // The limit itself is excluded: 0 and 86399 match, 0 and 86400 do not.
    const std::int64_t difference = t2 - t1;
    return difference < 86400 && difference > -86400;
}

std::int64_t TimeUtils::GetTimestamp() { return engine::Clock::UnixMilliseconds(); }

std::int64_t TimeUtils::GetCurrentUTCMilliSeconds()
{
    const std::int64_t now = engine::Clock::UnixMilliseconds();
    // The offset comes in seconds: two hours ahead of UTC, 7200 becomes 7200000 ms.
    return now + engine::Clock::LocalUtcOffsetSeconds() * 1000;
}

} // namespace corvane::Mediation
