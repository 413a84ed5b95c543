/*
 * Checks countdown texts, timestamp conversions and day-change tests at the values where their
 * results switch. The first group passes plain numbers and needs no clock. The second runs on a
 * fixture that pins the device clock, the time zone and the server timestamp. These are
 * process-wide, so the fixture resets them around its tests to keep one from leaking into the
 * next.
 */
#include "foundation/tools/DateToolsExtend.h"
#include "foundation/tools/GameDateTools.h"

#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using Nimbus::GameDateTools;

// A zone eight hours east of UTC and plain UTC, in the POSIX form that needs no zone database.
constexpr const char* kEast8 = "CST-8";
// POSIX offsets are what must be added to local time to reach UTC, which is why the zone east of
// it carries a minus sign.
constexpr const char* kUtc = "UTC0";

// Unix seconds of a UTC calendar moment.
int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    // The Utc kind keeps the expected values independent of whatever zone a test has pinned.
    return engine::DateTime(year, month, day, hour, minute, second, 0, engine::DateTimeKind::Utc).ToUnixSeconds();
}

// Pins the clock, the zone and the server time for each test, and puts them back afterwards.
class DateFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The text is copied because the pointer from getenv may go stale once the variable is
        // changed.
        const char* zone = std::getenv("TZ");
        m_SavedZone = zone != nullptr ? zone : "";
        // Kept apart from the text, since an unset TZ and an empty one mean different things to
        // the C library.
        m_HadZone = zone != nullptr;
        DateTools::serverTimestamp = 0;
    }
    void TearDown() override
    {
        DateTools::serverTimestamp = 0;
        engine::Clock::UseSystemClock();
        if (m_HadZone) {
            engine::Clock::SetTimeZone(m_SavedZone);
        } else {
            unsetenv("TZ");
            // Makes the C library read the environment again; otherwise it may go on using the
            // test's zone.
            tzset();
        }
    }

    // The moment is absolute, so changing only the zone changes the local date and hour but not
    // the instant.
    static void At(const char* zone, int64_t unixSeconds)
    {
        engine::Clock::SetTimeZone(zone);
        engine::Clock::SetUnixSeconds(unixSeconds);
    }

private:
    std::string m_SavedZone;
    bool m_HadZone = false;
};

// --- texts that need no clock --------------------------------------------------------------------

TEST(DateTexts, TimeToEndAtItsBoundaries)
{
    struct Case {
        int64_t left;
        const char* expected;
    };
    // Zero or less is "End", below an hour the text is mm:ss, below a day hh:mm:ss, and from a day
    // on days and hours. Smaller units are dropped: 90061 is 86400 + 3661 and gives "1d1h".
    const Case cases[] = {
        {-5, "End"},         {0, "End"},      {1, "00:01"},       {59, "00:59"},
        {60, "01:00"},       {3599, "59:59"}, {3600, "01:00:00"}, {36000, "10:00:00"},
        {86399, "23:59:59"}, {86400, "1d0h"}, {190800, "2d5h"},   {90061, "1d1h"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTools::TimeToEnd(1000, 1000 + c.left), c.expected) << "left: " << c.left;
    }
}

TEST(DateTexts, ClockTextsAtTheirBoundaries)
{
    struct Case {
        int32_t seconds;
        const char* clock;
        const char* days;
    };
    // The clock's hours don't wrap at 24: 360005 seconds are 100 hours and 5 seconds. The day text
    // splits the same value into 4 days (345600) and 14405 seconds, which hold 4 whole hours.
    const Case cases[] = {
        {0, "00:00:00", "0d 0h"},     {59, "00:00:59", "0d 0h"},      {60, "00:01:00", "0d 0h"},
        {3599, "00:59:59", "0d 0h"},  {3600, "01:00:00", "0d 1h"},    {86399, "23:59:59", "0d 23h"},
        {86400, "24:00:00", "1d 0h"}, {360005, "100:00:05", "4d 4h"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameDateTools::GetSecondString(c.seconds), c.clock) << c.seconds;
        EXPECT_EQ(GameDateTools::GetConvertSecond(c.seconds), c.days) << c.seconds;
    }
}

TEST(DateTexts, TimedPropCountByRemainder)
{
    struct Case {
        int64_t minutes;
        const char* expected;
    };
    // Under an hour the text is in minutes, and whole hours have no decimal. The rest is rounded
    // to a tenth, which is 6 minutes: 62 is 1.03 and gives 1.0h, 63 is 1.05 and gives 1.1h. Half a
    // tenth doesn't simply go up, as 75 (1.25) gives 1.2h but 105 (1.75) gives 1.8h. 119 rounds to
    // "2.0h", while 120 is whole and gives "2h".
    const Case cases[] = {
        {0, "0m"},     {59, "59m"},   {60, "1h"},    {120, "2h"},   {61, "1.0h"},  {62, "1.0h"},
        {63, "1.1h"},  {68, "1.1h"},  {69, "1.2h"},  {75, "1.2h"},  {76, "1.3h"},  {81, "1.3h"},
        {82, "1.4h"},  {87, "1.4h"},  {88, "1.5h"},  {90, "1.5h"},  {92, "1.5h"},  {93, "1.6h"},
        {99, "1.6h"},  {100, "1.7h"}, {104, "1.7h"}, {105, "1.8h"}, {110, "1.8h"}, {111, "1.9h"},
        {117, "1.9h"}, {118, "2.0h"}, {119, "2.0h"}, {178, "3.0h"}, {1500, "25h"}, {1530, "25.5h"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateToolsExtend::TimeLimitPropCount(c.minutes), c.expected) << c.minutes << " minutes";
    }
}

// --- clock and zone ------------------------------------------------------------------------------

TEST_F(DateFixture, NowFollowsTheDeviceClockAndTheLaterServerTime)
{
    At(kUtc, 1'700'000'000);
    EXPECT_EQ(GameDateTools::GetNowTime(), 1'700'000'000);
    EXPECT_EQ(GameDateTools::GetNowTimeSecond(), 1'700'000'000);
    // The server time is still zero here, so the device clock alone decides the results.
    EXPECT_FALSE(DateTools::GetNetworkStatus());
    EXPECT_EQ(DateTools::GetTimestampOrServerTime_10(), 1'700'000'000);
    EXPECT_EQ(DateToolsExtend::TimeToEnd(1'700'000'090), "01:30");

    DateTools::serverTimestamp = 1'700'000'030; // ahead of the device: the server counts
    // The end is 90 seconds after the device time but only 60 after the server's, so the later
    // clock shortens the countdown.
    EXPECT_EQ(DateToolsExtend::TimeToEnd(1'700'000'090), "01:00");
    DateTools::serverTimestamp = 1'699'999'000; // behind the device: the device counts
    EXPECT_EQ(DateTools::GetTimestampOrServerTime_10(), 1'700'000'000);
}

TEST_F(DateFixture, LocalEpochBaseShiftsByTheZonesOffset)
{
    At(kEast8, 0);
    // The zone's offset is taken off although the result is marked Utc: stamp 28800 gives midnight
    // in UTC+8, while the same stamp under plain UTC gives hour 8.
    const engine::DateTime date = GameDateTools::TimeStampToDate(8 * 3600);
    EXPECT_EQ(date.Kind(), engine::DateTimeKind::Utc);
    EXPECT_EQ(date, engine::DateTime(1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc));
    EXPECT_EQ(GameDateTools::TimeStampToDateTime(8 * 3600), date);
    // The flag says that the value is in milliseconds.
    EXPECT_EQ(GameDateTools::TimeStampToDateTime(8 * 3600 * 1000LL, true), date);
    EXPECT_EQ(GameDateTools::DateToTimeStamp(date), 8 * 3600);

    const int32_t stamp = 1'710'000'000;
    // The shift is applied in one direction and undone in the other, so a stamp survives the round
    // trip.
    EXPECT_EQ(GameDateTools::DateToTimeStamp(GameDateTools::TimeStampToDate(stamp)), stamp);
    // Half a second rounds to the even second.
    EXPECT_EQ(GameDateTools::DateToTimeStamp(GameDateTools::TimeStampToDateTime(1500, true)), 2);
    EXPECT_EQ(GameDateTools::DateToTimeStamp(GameDateTools::TimeStampToDateTime(2500, true)), 2);

    // This conversion gives true local time instead: stamp 0 is 08:00 in UTC+8.
    const engine::DateTime local = GameDateTools::TimestampToDataTime(0);
    EXPECT_EQ(local.Kind(), engine::DateTimeKind::Local);
    EXPECT_EQ(local.Hour(), 8);

    At(kUtc, 0);
    EXPECT_EQ(GameDateTools::TimeStampToDate(8 * 3600).Hour(), 8);
}

TEST_F(DateFixture, SecondsToLocalMidnight)
{
    // 2024-03-10 16:00:01 UTC is 00:00:01 on the 11th in UTC+8.
    At(kEast8, Utc(2024, 3, 10, 16, 0, 1));
    EXPECT_EQ(GameDateTools::ToBeforeDawnTimeToCommon(), 86399);
    At(kEast8, Utc(2024, 3, 10, 15, 59, 59));
    // 15:59:59 UTC is 23:59:59 local time, one second before the day ends.
    EXPECT_EQ(GameDateTools::ToBeforeDawnTimeToCommon(), 1);
    // Gives the next local midnight as Unix seconds, which in UTC+8 falls at 16:00 UTC.
    EXPECT_EQ(DateTools::GetToWeeHoursTimestamp(), Utc(2024, 3, 10, 16));
    At(kUtc, Utc(2024, 3, 10, 15, 59, 59));
    // The same instant read in plain UTC still has eight hours and one second to go.
    EXPECT_EQ(GameDateTools::ToBeforeDawnTimeToCommon(), 8 * 3600 + 1);
    EXPECT_EQ(DateTools::GetToWeeHoursTimestamp(), Utc(2024, 3, 11));
}

TEST_F(DateFixture, DayChangeAcrossTheZonesOffset)
{
    struct Case {
        const char* zone;
        int64_t stored;
        int64_t now;
        bool crossed;
        const char* what;
    };
    // A day counts as crossed only when the current local date is later than the stored one. In
    // UTC+8, 15:30 UTC is 23:30 and 16:30 UTC is 00:30 the next day, so the first row crosses and
    // the second, in UTC, doesn't. The two year rows guard against comparing the day of the year
    // alone: it drops from 365 to 1 at the local year's end, and 5 January 2025 would look earlier
    // than 20 December 2024.
    const Case cases[] = {
        {kEast8, Utc(2024, 3, 10, 15, 30), Utc(2024, 3, 10, 16, 30), true, "local midnight passed, same UTC date"},
        {kUtc, Utc(2024, 3, 10, 15, 30), Utc(2024, 3, 10, 16, 30), false, "same UTC date"},
        {kUtc, Utc(2024, 3, 10, 23, 30), Utc(2024, 3, 11, 0, 30), true, "UTC midnight passed"},
        {kEast8, Utc(2024, 3, 10, 23, 30), Utc(2024, 3, 11, 0, 30), false, "UTC midnight only"},
        {kEast8, Utc(2023, 12, 31, 15, 0), Utc(2023, 12, 31, 17, 0), true, "local year's end"},
        {kEast8, Utc(2024, 3, 10, 16, 30), Utc(2024, 3, 10, 16, 30), false, "now"},
        {kEast8, Utc(2024, 3, 12), Utc(2024, 3, 10), false, "a later day"},
        {kEast8, Utc(2025, 1, 5), Utc(2024, 12, 20), false, "a later year, earlier day of the year"},
    };
    for (const auto& c : cases) {
        At(c.zone, c.now);
        EXPECT_EQ(GameDateTools::CheekCrossDay(std::to_string(c.stored)), c.crossed) << c.what;
    }
}

TEST_F(DateFixture, DayChangeUsesTheServerClockOnceKnown)
{
    At(kUtc, Utc(2024, 3, 10, 12));
    const std::string stored = std::to_string(Utc(2024, 3, 10, 8));
    EXPECT_FALSE(GameDateTools::CheekCrossDay(stored));
    // The server is now past midnight while the device is still at noon the day before, so the
    // later clock flips the answer.
    DateTools::serverTimestamp = Utc(2024, 3, 11, 1);
    EXPECT_TRUE(GameDateTools::CheekCrossDay(stored));
    // Spaces around the number are accepted.
    EXPECT_TRUE(GameDateTools::CheekCrossDay(" " + stored + " "));
}

TEST_F(DateFixture, DayChangeRaisesOnBadTexts)
{
    At(kUtc, Utc(2024, 3, 10, 12));
    // The twenty nines overflow 64 bits. The last two values fit, but lie about 31.7 million years
    // from 1970, so range errors must raise as well as malformed texts.
    for (const char* text : {"", "abc", "1.5", "99999999999999999999", "999999999999999", "-999999999999999"}) {
        EXPECT_THROW(GameDateTools::CheekCrossDay(text), FlatTextError) << "text: " << text;
    }
}

TEST_F(DateFixture, LoginDayIsRecordedInMemory)
{
    GameDateTools tools;
    At(kEast8, Utc(2024, 3, 10, 10));
    // Before a login is recorded, no day counts as the same.
    EXPECT_FALSE(tools.IsSameDay());
    tools.LocalLogin();
    EXPECT_TRUE(tools.IsSameDay());
    At(kEast8, Utc(2024, 3, 10, 16, 1)); // just after local midnight
    EXPECT_FALSE(tools.IsSameDay());
}

} // namespace
