#pragma once
// Time functions of the mediation layer: install time and install-day tests. "Same day" here is a
// 24-hour window, not a calendar day.

#include <cstdint>

namespace corvane::Mediation {

class TimeUtils {
public:
    TimeUtils() = delete;

    /// Whole UTC unix seconds now.
    static std::int64_t GetCurrentUTSeconds();
    /// True when t1 and t2 lie less than 86400 s apart, either way round.
    static bool isSameDay(std::int64_t t1, std::int64_t t2);
    /// UTC unix milliseconds now.
    static std::int64_t GetTimestamp();
    /// Milliseconds from 1970-01-01 to now, both as local wall-clock times.
    static std::int64_t GetCurrentUTCMilliSeconds();
};

} // namespace corvane::Mediation
