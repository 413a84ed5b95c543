/*
 * Checks how counts of seconds turn into countdown, hour-and-minute, cooldown and day texts.
 * Tables of edge values run through one helper, and functions that must agree share a table.
 */
#include "foundation/tools/StringTools.h"
#include "foundation/tools/StringUtil.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct DurationCase {
    int32_t seconds;
    const char* expected;
};

// A function object prints no name of its own, so the name is passed along to tell which formatter
// failed.
void ExpectTexts(const char* name, const std::function<std::string(int32_t)>& format,
                 std::initializer_list<DurationCase> cases)
{
    for (const auto& c : cases) {
        EXPECT_EQ(format(c.seconds), c.expected) << name << "(" << c.seconds << ")";
    }
}

TEST(DurationTexts, CountdownAtItsBoundaries)
{
    // Negative input is shown as zero. From a day on, the zero hour stays: "1d 0h".
    const std::initializer_list<DurationCase> cases = {
        {0, "00:00"},     {59, "00:59"},      {60, "01:00"},      {599, "09:59"},
        {3599, "59:59"},  {3600, "01:00:00"}, {3661, "01:01:01"}, {86399, "23:59:59"},
        {86400, "1d 0h"}, {90000, "1d 1h"},   {-5, "00:00"},
    };
    ExpectTexts("GetTimeStampFromSecond", StringTools::GetTimeStampFromSecond, cases);
    ExpectTexts("GetMinSecond", StringTools::GetMinSecond, cases);
}

TEST(DurationTexts, HoursAndMinutes)
{
    // Seconds are dropped and zero units left out, so anything under a minute gives an empty text
    // and 3659 gives "1H". Hours don't roll over into days.
    const std::initializer_list<DurationCase> cases = {
        {0, ""},      {59, ""},       {60, "1m"},   {600, "10m"},      {3599, "59m"},  {3600, "1H"},
        {3659, "1H"}, {3660, "1H1m"}, {7200, "2H"}, {86399, "23H59m"}, {86400, "24H"},
    };
    ExpectTexts("GetEnergyVIP", StringTools::GetEnergyVIP, cases);
    ExpectTexts("TimeFormatHour", StringUtil::TimeFormatHour, cases);
}

TEST(DurationTexts, SkillCooldown)
{
    // Both units appear even when zero, and minutes have no upper limit: 86400 / 60 = 1440.
    ExpectTexts("GetSkillCDTime", StringTools::GetSkillCDTime,
                {{0, "0m0s"},
                 {59, "0m59s"},
                 {60, "1m0s"},
                 {125, "2m5s"},
                 {3599, "59m59s"},
                 {3600, "60m0s"},
                 {86400, "1440m0s"}});
}

TEST(DurationTexts, DayFormat)
{
    // Hours aren't padded, but minutes and seconds are: 18243 is 5 * 3600 + 4 * 60 + 3. Unlike the
    // countdown, a zero hour after the days is dropped.
    ExpectTexts("TimeFormatDay", StringUtil::TimeFormatDay,
                {{0, "00:00"},
                 {59, "00:59"},
                 {60, "01:00"},
                 {3599, "59:59"},
                 {3600, "1:00:00"},
                 {18243, "5:04:03"},
                 {36000, "10:00:00"},
                 {86399, "23:59:59"},
                 {86400, "1d"},
                 {90000, "1d 1h"},
                 {190800, "2d 5h"}});
}

} // namespace
