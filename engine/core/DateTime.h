#pragma once
// A calendar date and time of day, in UTC or in the local time zone (the TZ setting), with the
// invariant-culture date formats ("yyyy-MM-dd HH:mm:ss", "d", "D", ...).

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Whether a DateTime's fields are UTC or local wall-clock time.
enum class DateTimeKind { Utc, Local };

/// Day of the week, Sunday first (as the calendar tables count it).
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// A date and time to the millisecond. Fields are wall-clock values of its kind.
class DateTime {
public:
    /// 1970-01-01 00:00:00 UTC.
    DateTime() = default;
    /// From calendar fields (month 1-12, day 1-31); out-of-range fields roll over as in mktime.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Local);

    /// The UTC or local date and time of a unix time stamp in milliseconds.
    static DateTime FromUnixMilliseconds(std::int64_t unixMs, DateTimeKind kind);
    /// The UTC or local date and time of a unix time stamp in seconds.
    static DateTime FromUnixSeconds(std::int64_t unixSeconds, DateTimeKind kind);

    /// Unix milliseconds of this instant (a local value goes through the time zone).
    std::int64_t ToUnixMilliseconds() const;
    /// Unix seconds of this instant, rounded down.
    std::int64_t ToUnixSeconds() const;
    /// The same instant as UTC fields.
    DateTime ToUniversalTime() const;
    /// The same instant as local fields.
    DateTime ToLocalTime() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    /// 1 for the first of January.
    int DayOfYear() const;
    enum DayOfWeek DayOfWeek() const;
    DateTimeKind Kind() const { return m_Kind; }
    /// Midnight at the start of this date, same kind.
    DateTime Date() const;
    /// 100 ns ticks since 0001-01-01 00:00:00 of the wall-clock fields.
    std::int64_t Ticks() const;

    /// Wall-clock shifts (a local value keeps its fields, so a day is always 24 hours of fields).
    DateTime AddMilliseconds(std::int64_t ms) const;
    DateTime AddSeconds(std::int64_t seconds) const;
    DateTime AddMinutes(std::int64_t minutes) const;
    DateTime AddHours(std::int64_t hours) const;
    DateTime AddDays(std::int64_t days) const;

    /// "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    /// Standard ("d", "D", "s", "o", ...) or custom ("yyyy-MM-dd HH:mm:ss") date format.
    std::string ToString(std::string_view format) const;

    /// Equal when kind and fields are equal.
    bool operator==(const DateTime& other) const = default;
    /// Orders by wall-clock fields (compare values of the same kind).
    auto operator<=>(const DateTime& other) const = default;

    /// Days in the month of the year.
    static int DaysInMonth(int year, int month);
    /// Gregorian leap year.
    static bool IsLeapYear(int year);

private:
    DateTime(std::int64_t wallMs, DateTimeKind kind, int /*tag*/);

    // Wall-clock fields encoded as milliseconds since 1970-01-01 00:00 in civil arithmetic.
    std::int64_t m_WallMs = 0;
    DateTimeKind m_Kind = DateTimeKind::Utc;
};

/// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(int year, int month, int day);

/// Seconds east of UTC of the local time zone at a unix time stamp.
std::int64_t LocalUtcOffsetSeconds(std::int64_t unixSeconds);

} // namespace engine
