#pragma once
// The server-synchronised unix-seconds clock with the device-clock helpers, day boundaries and the
// countdown texts of buttons and panels. The game service and the game-server client set the clock from
// the server's time replies; the game service advances it (GameService).

#include "engine/core/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

/// Server time as the clock keeps it, with the device clock as its fallback.
class DateTools {
public:
    DateTools() = default;

    /// The server's current time in unix seconds; 0 until a server-time reply has arrived.
    static inline std::int64_t serverTimestamp = 0;
    /// No server time known, as in a new process.
    static void ResetStatics() { serverTimestamp = {}; }
    /// 1970-01-01 00:00:00.
    static inline const engine::DateTime Epoch{1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc};
    static constexpr const char* yyyyMMddHHmmss = "yyyy-MM-dd HH:mm:ss";

    // ----- the clock and the device time -----

    /// True once a server time is known.
    static bool GetNetworkStatus();
    /// The device clock's current UTC time in whole unix seconds.
    static std::int64_t GetTimestamp_10();
    /// The server time when it is known and not behind the device clock, else the device clock.
    static std::int64_t GetTimestampOrServerTime_10();
    /// The current UTC time minus Epoch, in whole seconds.
    static std::int64_t GetCurrentUTSeconds();
    /// The device's unix seconds now plus the whole seconds left until the next local midnight.
    static std::int64_t GetToWeeHoursTimestamp();
    /// Whole seconds from now until the next local midnight.
    static std::int64_t ToBeforeDawnTimeToCommon();
    /// startTime <= currentTime <= endTime.
    static bool IsTimeLimit(std::int64_t currentTime, std::int64_t startTime, std::int64_t endTime);
    /// The two second counts lie less than 86400 s apart.
    static bool isSameDay(std::int64_t day1, std::int64_t day2);
    static std::int64_t GetServerTimestamp() { return serverTimestamp; }

    // ----- countdown texts (whole seconds) -----

    /// Text of the time left, endTime - currentTime: "End", "2d5h", "01:02:03" or "02:03".
    static std::string TimeToEnd(std::int64_t currentTime, std::int64_t endTime);
    /// The same, measured from the device clock.
    static std::string TimeToEnd(std::int64_t endTime);
    /// "End", "1d0h", "01:02:03" or "00:59".
    static std::string ButtonSecondFormat(std::int64_t timeOut);
    /// "" when nothing is left, else total minutes and seconds ("100:05": minutes are not capped).
    static std::string TimeToEndToLife(std::int64_t currentTime, std::int64_t endTime);
    /// The same, measured from the device clock.
    static std::string TimeToEndToLife(std::int64_t endTime);
    /// "" when negative, else total minutes and seconds.
    static std::string GetCountdownTimeStr(std::int64_t timeInterval);
    /// "End" when nothing is left, else total minutes and seconds.
    static std::string LimitTimeFormat(std::int64_t timeOut);
    /// Minutes as "45m", or whole hours as "2h" from 60 on.
    static std::string GetTimeLimitTime(std::int64_t difference);

    // ----- date conversions on the local epoch (1970-01-01 00:00 UTC as local wall-clock time) -----

    /// The local epoch plus the stamp in milliseconds or seconds.
    static engine::DateTime TimeStampToDateTime(std::int64_t TimeStamp, bool AccurateToMilliseconds);
    /// The local epoch plus time milliseconds.
    static engine::DateTime ConvertLongToDateTime(std::int64_t time);
    /// The local epoch plus the decimal seconds of the text (the local epoch itself, with a warning,
    /// when the text is not a whole number).
    static engine::DateTime GetDateTime(std::string_view timeStamp);
    /// The seconds' local date formatted with the pattern.
    static std::string Format(std::int64_t timestamp_10, std::string_view format);
    /// The local now formatted with the pattern.
    static std::string GetNowTime(std::string_view format);
    /// Local now minus the local epoch, in milliseconds.
    static std::int64_t GetTimestamp_13();
    /// The two dates' long date texts are equal.
    static bool CheckIfTwoDatesAreTheSameDay(const engine::DateTime& date1, const engine::DateTime& date2);
    /// (startTime - endTime) in units of 100 microseconds.
    static std::int64_t GetBetween(const engine::DateTime& startTime, const engine::DateTime& endTime);
    static std::int64_t GetTwoTimeValue(std::int64_t startTime, std::int64_t endTime) { return startTime - endTime; }
    static bool IsTimeInterval(std::int64_t time1, std::int64_t time2, std::int64_t interval)
    {
        return time1 - time2 >= interval;
    }
    static std::int64_t SecondsToMilliseconds(std::int64_t seconds) { return seconds * 1000; }
};
