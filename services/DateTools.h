#pragma once
// The server-synchronised unix-seconds clock. This header holds only what the client foundation calls;
// the save-data and server services fill in the rest (resynchronisation, server replies).

#include <cstdint>
#include <string>

/// Server time as the clock keeps it, with the device clock as its fallback.
class DateTools {
public:
    DateTools() = default;

    /// The server's current time in unix seconds; 0 until a server-time reply has arrived.
    static inline std::int64_t serverTimestamp = 0;

    /// True once a server time is known.
    static bool GetNetworkStatus();
    /// The device clock's current UTC time in whole unix seconds.
    static std::int64_t GetTimestamp_10();
    /// The server time when it is known and not behind the device clock, else the device clock.
    static std::int64_t GetTimestampOrServerTime_10();
    /// The device's unix seconds now plus the whole seconds left until the next local midnight.
    static std::int64_t GetToWeeHoursTimestamp();
    /// Text of the time left, endTime - currentTime: "End", "2d5h", "01:02:03" or "02:03".
    static std::string TimeToEnd(std::int64_t currentTime, std::int64_t endTime);
};
