/*
 * Turns the device clock and the shared serverTimestamp into unix seconds, day boundaries,
 * countdown texts and local dates. Nothing here advances serverTimestamp; it is only read, with 0
 * meaning unknown. The countdown functions work on plain second counts and share MinutesSeconds
 * for their short form, while the one-argument overloads take the device clock as the current
 * time. The date conversions all start from LocalEpoch, so their results are local wall-clock
 * times.
 */
#include "services/DateTools.h"

#include "engine/core/Clock.h"
#include "engine/log/Log.h"
#include "engine/text/Parse.h"
#include "foundation/tools/GameDateTools.h"

#include <fmt/format.h>

namespace {

// A tick is 100 nanoseconds, so 10,000 of them make a millisecond.
constexpr std::int64_t kTicksPerMillisecond = 10'000;

engine::DateTime LocalEpoch() { return engine::DateTime::FromUnixSeconds(0, engine::DateTimeKind::Local); }

// Total minutes (not capped at 59) and seconds, each of at least two digits.
std::string MinutesSeconds(std::int64_t seconds) { return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60); }

} // namespace

bool DateTools::GetNetworkStatus() { return serverTimestamp != 0; }

std::int64_t DateTools::GetTimestamp_10() { return engine::Clock::UnixSeconds(); }

std::int64_t DateTools::GetTimestampOrServerTime_10()
{
    // The later of the two clocks wins: server 1000 against device 990 gives 1000, server 980
    // gives 990.
    const std::int64_t device = GetTimestamp_10();
    return serverTimestamp != 0 && serverTimestamp >= device ? serverTimestamp : device;
}

std::int64_t DateTools::GetCurrentUTSeconds() { return engine::Clock::UnixMilliseconds() / 1000; }

std::int64_t DateTools::GetToWeeHoursTimestamp()
{
    // The clock is read once, so the current second and the distance to midnight belong to the
    // same instant even when midnight passes during the call.
    const std::int64_t nowMs = engine::Clock::UnixMilliseconds();
    const engine::DateTime now = engine::DateTime::FromUnixMilliseconds(nowMs, engine::DateTimeKind::Local);
    // Date() drops the time of day, and one day more is the next local midnight. At 23:59:00.000
    // this is 60000 ms, which adds 60 seconds below.
    const std::int64_t msToMidnight =
        now.Date().AddDays(1).Ticks() / kTicksPerMillisecond - now.Ticks() / kTicksPerMillisecond;
    return nowMs / 1000 + msToMidnight / 1000;
}

std::int64_t DateTools::ToBeforeDawnTimeToCommon() { return Nimbus::GameDateTools::ToBeforeDawnTimeToCommon(); }

bool DateTools::IsTimeLimit(std::int64_t currentTime, std::int64_t startTime, std::int64_t endTime)
{
    return startTime <= currentTime && currentTime <= endTime;
}

bool DateTools::isSameDay(std::int64_t day1, std::int64_t day2)
{
    // This measures distance, not calendar days: stamps 86399 s apart pass, 86400 s apart do not.
    // CheckIfTwoDatesAreTheSameDay compares calendar dates.
    const std::int64_t apart = day1 > day2 ? day1 - day2 : day2 - day1;
    return apart < 86400;
}

std::string DateTools::TimeToEnd(std::int64_t currentTime, std::int64_t endTime)
{
    const std::int64_t left = endTime - currentTime;
    if (left <= 0) {
        return "End";
    }
    // The largest unit is tested first, so each later branch can rely on the smaller range. 190800
    // s gives 2 days and 53 % 24 = 5 hours, "2d5h"; minutes are dropped.
    if (left >= 86400) {
        return fmt::format("{}d{}h", left / 86400, left / 3600 % 24);
    }
    // 3723 s gives "01:02:03"; 3599 s falls through to "59:59".
    if (left >= 3600) {
        return fmt::format("{:02}:{:02}:{:02}", left / 3600, left % 3600 / 60, left % 60);
    }
    return MinutesSeconds(left);
}

std::string DateTools::TimeToEnd(std::int64_t endTime) { return TimeToEnd(GetTimestamp_10(), endTime); }

// The same texts as the time left from 0 to timeOut.
std::string DateTools::ButtonSecondFormat(std::int64_t timeOut) { return TimeToEnd(0, timeOut); }

std::string DateTools::TimeToEndToLife(std::int64_t currentTime, std::int64_t endTime)
{
    const std::int64_t left = endTime - currentTime;
    return left <= 0 ? std::string() : MinutesSeconds(left);
}

std::string DateTools::TimeToEndToLife(std::int64_t endTime) { return TimeToEndToLife(GetTimestamp_10(), endTime); }

std::string DateTools::GetCountdownTimeStr(std::int64_t timeInterval)
{
    // Zero still shows "00:00" here, while TimeToEndToLife gives an empty text for it.
    return timeInterval < 0 ? std::string() : MinutesSeconds(timeInterval);
}

std::string DateTools::LimitTimeFormat(std::int64_t timeOut)
{
    return timeOut <= 0 ? std::string("End") : MinutesSeconds(timeOut);
}

std::string DateTools::GetTimeLimitTime(std::int64_t difference)
{
    // The input is in minutes and the division drops the rest: 59 gives "59m", 150 gives "2h".
    return difference < 60 ? fmt::format("{}m", difference) : fmt::format("{}h", difference / 60);
}

engine::DateTime DateTools::TimeStampToDateTime(std::int64_t TimeStamp, bool AccurateToMilliseconds)
{
    return AccurateToMilliseconds ? LocalEpoch().AddMilliseconds(TimeStamp) : LocalEpoch().AddSeconds(TimeStamp);
}

engine::DateTime DateTools::ConvertLongToDateTime(std::int64_t time) { return LocalEpoch().AddMilliseconds(time); }

engine::DateTime DateTools::GetDateTime(std::string_view timeStamp)
{
    std::int64_t seconds = 0;
    if (!engine::TryParseInt64(timeStamp, seconds)) {
        engine::Log::Warning("DateTools: not a time stamp: " + std::string(timeStamp));
        return LocalEpoch();
    }
    return LocalEpoch().AddSeconds(seconds);
}

std::string DateTools::Format(std::int64_t timestamp_10, std::string_view format)
{
    // Going through GetDateTime keeps the formatted date on the same local epoch as the other
    // conversions.
    return GetDateTime(std::to_string(timestamp_10)).ToString(format);
}

std::string DateTools::GetNowTime(std::string_view format) { return engine::Clock::Now().ToString(format); }

std::int64_t DateTools::GetTimestamp_13()
{
    // Both operands have to be local wall-clock times; subtracting the UTC Epoch instead would add
    // the zone's offset to the result.
    return (engine::Clock::Now().Ticks() - LocalEpoch().Ticks()) / kTicksPerMillisecond;
}

bool DateTools::CheckIfTwoDatesAreTheSameDay(const engine::DateTime& date1, const engine::DateTime& date2)
{
    // The "D" pattern holds no time of day, so 00:01 and 23:59 of one date compare equal.
    return date1.ToString("D") == date2.ToString("D");
}

std::int64_t DateTools::GetBetween(const engine::DateTime& startTime, const engine::DateTime& endTime)
{
    // One second is 10,000,000 ticks and so counts as 10,000. The result is negative when endTime
    // is the later one.
    return (startTime.Ticks() - endTime.Ticks()) / 1000;
}
