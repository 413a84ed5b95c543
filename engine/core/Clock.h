#pragma once
// The wall clock: unix time and the local date. Nothing else in the program reads the system clock, so
// tests can set the time, move it, and change the time zone to exercise day changes.

#include "engine/core/DateTime.h"

#include <cstdint>
#include <string_view>

namespace engine {

/// Process-wide wall clock, the system clock by default or a manual one that tests set and move.
class Clock {
public:
    /// Unix time in whole seconds (UTC).
    static std::int64_t UnixSeconds();
    /// Unix time in milliseconds (UTC).
    static std::int64_t UnixMilliseconds();
    /// The current instant as UTC fields.
    static DateTime UtcNow();
    /// The current instant as local fields.
    static DateTime Now();
    /// Local midnight at the start of today.
    static DateTime Today();
    /// Seconds east of UTC of the local time zone now.
    static std::int64_t LocalUtcOffsetSeconds();

    /// Freezes the clock at a unix time in milliseconds; it then moves only by Advance.
    static void SetUnixMilliseconds(std::int64_t unixMs);
    /// Freezes the clock at a unix time in seconds.
    static void SetUnixSeconds(std::int64_t unixSeconds);
    /// Moves a manual clock forward (or back, for a negative value) by seconds; no effect on the system clock.
    static void AdvanceSeconds(double seconds);
    /// Returns to the system clock.
    static void UseSystemClock();
    /// True when the clock was set by SetUnix... and has not gone back to the system clock.
    static bool IsManual();
    /// Tests: a manual clock then moves forward by stepMs after every read of the time (unix seconds
    /// or milliseconds, UTC or local), so that no two reads see the same millisecond; 0 (the default,
    /// and after UseSystemClock) reads without moving.
    static void SetStepPerRead(std::int64_t stepMs);
    static std::int64_t StepPerRead();
    /// Sets the TZ time zone ("Asia/Shanghai", "UTC", "EST5EDT") for every local conversion.
    static void SetTimeZone(std::string_view timeZone);
};

} // namespace engine
