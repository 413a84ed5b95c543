#pragma once
// Countdown texts on top of the server clock.

#include "services/DateTools.h"

#include <cstdint>
#include <string>

/// The server clock with the two texts screens show for time left and timed props.
class DateToolsExtend : public DateTools {
public:
    static constexpr const char* yyyyMMddHHmmss = "yyyy-MM-dd HH:mm:ss";
    static constexpr const char* yyyyMMdd = "yyyy-MM-dd";

    using DateTools::TimeToEnd;
    /// Time left until the unix time endTime, measured from the later of the device and server clocks.
    static std::string TimeToEnd(std::int64_t endTime);
    /// A count of minutes as "45m", "2h" or "1.5h" (tenths rounded, halves to even).
    static std::string TimeLimitPropCount(std::int64_t count);
};
