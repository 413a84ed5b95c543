/*
 * Converts between unix time stamps and calendar dates, formats durations and detects day changes.
 * Two bases are in use: LocalEpochBase serves TimeStampToDate, TimeStampToDateTime and
 * DateToTimeStamp, while TimestampToDataTime and CheekCrossDay start from the true unix epoch
 * shown as local time. A stamp turned into a date on one base does not come back unchanged through
 * the other unless the zone's 1970 offset is zero. The only instance state is cachedLastLoginTime,
 * which LocalLogin writes and IsSameDay compares with today.
 */
#include "foundation/tools/GameDateTools.h"

#include "engine/core/Clock.h"
#include "engine/log/Log.h"
#include "foundation/tools/FlatTextError.h"
#include "foundation/tools/TextConvert.h"
#include "services/DateTools.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

namespace Nimbus {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
// Unix seconds of 0001-01-01 00:00:00 and of 9999-12-31 23:59:59, the calendar's range.
constexpr std::int64_t kFirstCalendarSecond = -62'135'596'800;
constexpr std::int64_t kLastCalendarSecond = 253'402'300'799;

// 1970-01-01 00:00 read as local time and converted to UTC.
engine::DateTime LocalEpochBase()
{
    // In a zone that stood at UTC+8 in 1970 this is 1969-12-31 16:00 UTC, so stamp 0 reads as that
    // moment.
    return engine::DateTime(1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Local).ToUniversalTime();
}

} // namespace

std::int32_t GameDateTools::GetNowTime() { return static_cast<std::int32_t>(engine::Clock::UnixSeconds()); }

std::int64_t GameDateTools::GetNowTimeSecond() { return engine::Clock::UnixSeconds(); }

engine::DateTime GameDateTools::TimeStampToDate(std::int32_t nTimeStamp)
{
    return LocalEpochBase().AddSeconds(nTimeStamp);
}

engine::DateTime GameDateTools::TimeStampToDateTime(std::int64_t TimeStamp, bool AccurateToMilliseconds)
{
    const engine::DateTime base = LocalEpochBase();
    return AccurateToMilliseconds ? base.AddMilliseconds(TimeStamp) : base.AddSeconds(TimeStamp);
}

engine::DateTime GameDateTools::TimestampToDataTime(std::int32_t nTimeStamp)
{
    return engine::DateTime::FromUnixSeconds(0, engine::DateTimeKind::Local).AddSeconds(nTimeStamp);
}

engine::DateTime GameDateTools::ConvertToDateTime(std::int32_t timeStamp) const { return TimeStampToDate(timeStamp); }

std::int32_t GameDateTools::DateToTimeStamp(const engine::DateTime& date)
{
    const std::int64_t ticks = date.Ticks() - LocalEpochBase().Ticks();
    std::int64_t seconds = ticks / kTicksPerSecond;
    std::int64_t rest = ticks % kTicksPerSecond;
    // Division truncates towards zero, so a negative remainder is moved into the range from 0 up
    // to one second before rounding. For -15,000,000 ticks, -1 and -5,000,000 become -2 and
    // 5,000,000; that is a tie, and -2 is even, so it stays.
    if (rest < 0) {
        --seconds;
        rest += kTicksPerSecond;
    }
    // Nearest whole second, halves to even.
    if (rest * 2 > kTicksPerSecond || (rest * 2 == kTicksPerSecond && seconds % 2 != 0)) {
        ++seconds;
    }
    // Dates beyond the 32-bit range saturate instead of wrapping round to an unrelated time.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, INT32_MIN, INT32_MAX));
}

std::int32_t GameDateTools::ToBeforeDawnTimeToCommon()
{
    const engine::DateTime midnight = engine::Clock::Now().Date().AddDays(1);
    const std::int64_t ticks = midnight.Ticks() - engine::Clock::Now().Ticks();
    // The fraction is dropped: at 23:59:58.4 the answer is 1.
    return static_cast<std::int32_t>(ticks / kTicksPerSecond);
}

bool GameDateTools::CheekCrossDay(std::string_view timestamp)
{
    const auto seconds = TextConvert::ParseInteger<std::int64_t>(timestamp);
    if (!seconds) {
        throw FlatTextError::About("day change", "not a time stamp", timestamp);
    }
    // Tested before the conversion, because FromUnixSeconds can only build dates that the calendar
    // holds.
    if (*seconds < kFirstCalendarSecond || *seconds > kLastCalendarSecond) {
        throw FlatTextError::About("day change", "a time stamp outside the calendar", timestamp);
    }
    const engine::DateTime stored = engine::DateTime::FromUnixSeconds(*seconds, engine::DateTimeKind::Local);
    const std::int64_t nowSeconds =
        DateTools::GetNetworkStatus() ? DateTools::serverTimestamp : engine::Clock::UnixSeconds();
    const engine::DateTime now = engine::DateTime::FromUnixSeconds(nowSeconds, engine::DateTimeKind::Local);
    // Year first, then day of the year: a stored moment in a later year is never an earlier day.
    if (stored.Year() != now.Year()) {
        // Day numbers restart each January: 31 December 2023 is day 365 and 1 January 2024 is day
        // 1, so the year alone must decide here.
        return stored.Year() < now.Year();
    }
    // Strictly less, so a stamp from today or from a later day reports no change.
    return stored.DayOfYear() < now.DayOfYear();
}

// A clock that stands before the reference moment prints 00:00:00, since GetSecondString raises
// negatives to 0.
void GameDateTools::TestTime() { engine::Log::Info("TestTime: " + GetSecondString(GetNowTime() - 1656127104)); }

void GameDateTools::GetEndlessTime() {}

std::string GameDateTools::GetSecondString(std::int32_t second)
{
    const std::int32_t n = std::max(second, 0);
    // Hours do not roll over into days; 3725 gives "01:02:05".
    return fmt::format("{:02}:{:02}:{:02}", n / 3600, n % 3600 / 60, n % 60);
}

std::string GameDateTools::GetConvertSecond(std::int32_t second)
{
    const std::int32_t n = std::max(second, 0);
    // Leftover minutes and seconds are cut off, not rounded: 93784 gives "1d 2h".
    return fmt::format("{}d {}h", n / 86400, n % 86400 / 3600);
}

void GameDateTools::LocalLogin() { cachedLastLoginTime = engine::Clock::Now(); }

bool GameDateTools::IsSameDay() const
{
    // The kind is tested first, so a date that is not local never matches today's local date by
    // its reading alone.
    return cachedLastLoginTime.Kind() == engine::DateTimeKind::Local &&
           cachedLastLoginTime.Date() == engine::Clock::Now().Date();
}

} // namespace Nimbus
