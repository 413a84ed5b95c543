#pragma once
// Device-clock date helpers: current time, time stamps to dates on the local-epoch base, seconds to
// midnight and the day-change test of stored time stamps.

#include "engine/core/DateTime.h"
#include "foundation/tools/FlatTextError.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Nimbus {

/// Date helpers that read the device clock (engine::Clock) and its time zone.
class GameDateTools {
public:
    static constexpr const char* SettingKey_LoginTime = "GameDateComponent_LoginDateTIme";

    /// The last login time this instance recorded with LocalLogin.
    engine::DateTime cachedLastLoginTime;

    /// Current unix seconds of the device clock.
    static std::int32_t GetNowTime();
    static std::int64_t GetNowTimeSecond();

    /// A UTC date-time: 1970-01-01 00:00 local, converted to UTC, plus nTimeStamp seconds. Its reading
    /// is the true UTC reading shifted back by the zone's 1970 offset.
    static engine::DateTime TimeStampToDate(std::int32_t nTimeStamp);
    /// The same from 64-bit seconds, or from milliseconds when AccurateToMilliseconds is set.
    static engine::DateTime TimeStampToDateTime(std::int64_t TimeStamp, bool AccurateToMilliseconds = false);
    /// A local date-time: 1970-01-01 00:00 UTC as local time, plus nTimeStamp seconds of wall clock.
    static engine::DateTime TimestampToDataTime(std::int32_t nTimeStamp);
    /// Inverse of TimeStampToDate: the date's calendar reading (its kind ignored) minus the local-epoch
    /// base, rounded to whole seconds, halves to even.
    static std::int32_t DateToTimeStamp(const engine::DateTime& date);

    /// Whole seconds from now until the next local midnight.
    static std::int32_t ToBeforeDawnTimeToCommon();
    /// True when the unix seconds written in the text fall on an earlier local day than now (the
    /// server clock when known, else the device clock). Throws FlatTextError when the text is not a
    /// 64-bit integer or lies outside the calendar.
    static bool CheekCrossDay(std::string_view timestamp);

    /// Writes a developer line with the time since a fixed reference moment.
    static void TestTime();
    /// Does nothing.
    static void GetEndlessTime();
    /// Hours, minutes and seconds, each of at least two digits ("100:00:05"); negative reads as 0.
    static std::string GetSecondString(std::int32_t second);
    /// Days and hours, always both ("0d 1h"); negative reads as 0.
    static std::string GetConvertSecond(std::int32_t second);

    /// Records the current local time as the last login time.
    void LocalLogin();
    /// True when the recorded login time falls on today's local date.
    bool IsSameDay() const;

private:
    engine::DateTime ConvertToDateTime(std::int32_t timeStamp) const;
};

} // namespace Nimbus
