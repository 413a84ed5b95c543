#include "services/DateTools.h"

#include "engine/core/Clock.h"

#include <fmt/format.h>

bool DateTools::GetNetworkStatus()
{
    return serverTimestamp != 0;
}

std::int64_t DateTools::GetTimestamp_10()
{
    return engine::Clock::UnixSeconds();
}

std::int64_t DateTools::GetTimestampOrServerTime_10()
{
    const std::int64_t device = GetTimestamp_10();
    return serverTimestamp != 0 && serverTimestamp >= device ? serverTimestamp : device;
}

std::int64_t DateTools::GetToWeeHoursTimestamp()
{
    const std::int64_t nowMs = engine::Clock::UnixMilliseconds();
    const engine::DateTime now = engine::DateTime::FromUnixMilliseconds(nowMs, engine::DateTimeKind::Local);
    const std::int64_t msToMidnight = now.Date().AddDays(1).Ticks() / 10'000 - now.Ticks() / 10'000;
    return nowMs / 1000 + msToMidnight / 1000;
}

std::string DateTools::TimeToEnd(std::int64_t currentTime, std::int64_t endTime)
{
    const std::int64_t left = endTime - currentTime;
    if (left <= 0) {
        return "End";
    }
    if (left >= 86400) {
        return fmt::format("{}d{}h", left / 86400, left / 3600 % 24);
    }
    if (left >= 3600) {
        return fmt::format("{:02}:{:02}:{:02}", left / 3600, left % 3600 / 60, left % 60);
    }
    return fmt::format("{:02}:{:02}", left / 60, left % 60);
}
