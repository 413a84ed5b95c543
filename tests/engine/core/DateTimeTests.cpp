/*
 * Checks date conversion, formatting and the manual clock against fixed Unix times. Local results
 * depend on the process's TZ variable, so tests that need a zone set it through a scoped object
 * that restores the old one. The clock is static too, and its test hands it back to the system
 * clock at the end.
 */
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sets a time zone for one test and puts the previous one back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        const char* old = std::getenv("TZ");
        // An unset TZ differs from an empty one, so the flag records which it was and the
        // destructor can unset it again.
        m_HadOld = old != nullptr;
        // Copied, because the pointer from getenv may no longer be valid once the variable
        // changes.
        m_Old = old != nullptr ? old : "";
        engine::Clock::SetTimeZone(zone);
    }
    ~ScopedTimeZone()
    {
        if (m_HadOld) {
            engine::Clock::SetTimeZone(m_Old);
        } else {
            ::unsetenv("TZ");
            ::tzset();
        }
    }

private:
    bool m_HadOld = false;
    std::string m_Old;
};

TEST(DateTime, UnixConversionsInUtc)
{
    const engine::DateTime t = engine::DateTime::FromUnixSeconds(1'709'967'902, engine::DateTimeKind::Utc);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 3);
    EXPECT_EQ(t.Day(), 9);
    EXPECT_EQ(t.Hour(), 7);
    EXPECT_EQ(t.Minute(), 5);
    EXPECT_EQ(t.Second(), 2);
    EXPECT_EQ(t.DayOfWeek(), engine::DayOfWeek::Saturday);
    // 31 days of January, 29 of February in a leap year, and 9 of March.
    EXPECT_EQ(t.DayOfYear(), 69);
    EXPECT_EQ(t.ToUnixSeconds(), 1'709'967'902);
    // One second before the epoch gives a negative stamp.
    EXPECT_EQ(engine::DateTime(1969, 12, 31, 23, 59, 59, 0, engine::DateTimeKind::Utc).ToUnixSeconds(), -1);
    EXPECT_EQ(engine::DateTime(2024, 2, 30, 0, 0, 0, 0, engine::DateTimeKind::Utc).Day(), 1); // rolls into March
    // Month 13 carries over into January of the next year.
    EXPECT_EQ(engine::DateTime(2024, 13, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc).Year(), 2025);
    EXPECT_EQ(engine::DateTime(1, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc).Ticks(), 0);
    // Ticks are 100 nanoseconds counted from the start of year 1; 62,135,596,800 seconds lie
    // between that and the Unix epoch.
    EXPECT_EQ(engine::DateTime(1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc).Ticks(), 621'355'968'000'000'000);
}

TEST(DateTime, LocalTimeFollowsTheTimeZone)
{
    const std::int64_t stamp = 1'709'942'400; // 2024-03-09 00:00:00 UTC
    {
        const ScopedTimeZone zone("Asia/Shanghai");
        // 23:59:59 UTC on the 8th is 07:59:59 on the 9th in Shanghai. Local midnight of that day
        // is therefore 8 hours before the stamp.
        const engine::DateTime local = engine::DateTime::FromUnixSeconds(stamp - 1, engine::DateTimeKind::Local);
        EXPECT_EQ(local.ToString("yyyy-MM-dd HH:mm:ss"), "2024-03-09 07:59:59");
        EXPECT_EQ(local.ToUnixSeconds(), stamp - 1);
        EXPECT_EQ(engine::LocalUtcOffsetSeconds(stamp), 8 * 3600);
        EXPECT_EQ(local.Date().ToUnixSeconds(), stamp - 8 * 3600);
    }
    {
        const ScopedTimeZone zone("America/New_York");
        // The same instant is still 18:59:59 on the 8th in New York, five hours behind.
        const engine::DateTime local = engine::DateTime::FromUnixSeconds(stamp - 1, engine::DateTimeKind::Local);
        EXPECT_EQ(local.ToString("yyyy-MM-dd"), "2024-03-08");
        // 2024-03-10 is 23 hours long there: the next local midnight is still found from the fields.
        const engine::DateTime shortDay = local.Date().AddDays(2);
        EXPECT_EQ(shortDay.AddDays(1).ToUnixSeconds() - shortDay.ToUnixSeconds(), 23 * 3600);
    }
}

TEST(DateTime, Formats)
{
    const engine::DateTime t(2024, 3, 9, 17, 5, 2, 45, engine::DateTimeKind::Utc);
    // A letter alone, such as d, is a standard format, while %d makes it a custom one and gives
    // just the day. Quoted text is copied as it stands, fff pads 45 milliseconds to 045, and an
    // empty format gives the general form.
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "2024-03-09 17:05:02"},
        {"yyyy-MM-ddTHH:mm:ss.fffZ", "2024-03-09T17:05:02.045Z"},
        {"yyyyMMddHHmmss", "20240309170502"},
        {"yyyyMMdd", "20240309"},
        {"d", "03/09/2024"},
        {"D", "Saturday, 09 March 2024"},
        {"M/d/yy h:mm tt", "3/9/24 5:05 PM"},
        {"MMM ddd", "Mar Sat"},
        {"HH'h'mm", "17h05"},
        {"s", "2024-03-09T17:05:02"},
        {"%d", "9"},
        {"ss.FFF", "02.045"},
        {"", "03/09/2024 17:05:02"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(t.ToString(c.format), c.expected) << c.format;
    }
}

TEST(Clock, ManualClockIsSetAndMoved)
{
    engine::Clock::SetUnixMilliseconds(1'700'000'000'500);
    EXPECT_TRUE(engine::Clock::IsManual());
    EXPECT_EQ(engine::Clock::UnixSeconds(), 1'700'000'000);
    // Each step is 16.67 milliseconds. Dropping the fraction each time would give 960 after 60
    // steps; the clock must carry it to reach exactly 1000.
    for (int i = 0; i < 60; ++i) {
        engine::Clock::AdvanceSeconds(1.0 / 60.0);
    }
    EXPECT_EQ(engine::Clock::UnixMilliseconds(), 1'700'000'001'500);
    // Time may go back: 1.5 seconds past the mark less 2 is half a second before it, which rounds
    // down to the second below.
    engine::Clock::AdvanceSeconds(-2.0);
    EXPECT_EQ(engine::Clock::UnixSeconds(), 1'699'999'999);
    {
        const ScopedTimeZone zone("Asia/Shanghai");
        engine::Clock::SetUnixSeconds(1'709'942'400 - 8 * 3600 - 1); // one second before local midnight
        EXPECT_EQ(engine::Clock::Now().Day(), 8);
        engine::Clock::AdvanceSeconds(1);
        EXPECT_EQ(engine::Clock::Now().Day(), 9);
        // The clock now stands exactly on local midnight, so the start of today equals the current
        // time.
        EXPECT_EQ(engine::Clock::Today().ToUnixSeconds(), engine::Clock::UnixSeconds());
        EXPECT_EQ(engine::Clock::LocalUtcOffsetSeconds(), 8 * 3600);
    }
    engine::Clock::UseSystemClock();
    EXPECT_FALSE(engine::Clock::IsManual());
    EXPECT_GT(engine::Clock::UnixSeconds(), 1'700'000'000);
}

} // namespace
