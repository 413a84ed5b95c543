/*
 * Checks the small helpers beneath the advert mediation code: a day comparison, clock readings,
 * gated loggers and typed preferences. The comparison needs nothing but constants, while the
 * others run on the services fixture because they go through the engine's clock, log and stored
 * preferences. The log switch and the clock's zone outlive a single call, so a test that changes
 * one puts it back itself.
 */
#include "ads_analytics/GameDebugger.h"
#include "ads_analytics/mediation/Debugger.h"
#include "ads_analytics/mediation/MediationPrefs.h"
#include "ads_analytics/mediation/TimeUtils.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/core/Clock.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/prefs/PlayerPrefs.h"

#include <fstream>
#include <sstream>

namespace {

using corvane::Mediation::Debugger;
using corvane::Mediation::MediationPrefs;
using corvane::Mediation::TimeUtils;

TEST(TimeUtils, SameDayIsAWindowOfLessThanADayEitherWay)
{
    // The window is 86400 seconds with its far edge outside, whichever argument is later. Calendar
    // dates play no part: t is 22:13:20 UTC, so t + 86399 lies on the next date and still counts
    // as the same day.
    const std::int64_t t = 1'700'000'000;
    EXPECT_TRUE(TimeUtils::isSameDay(t, t + 86399));
    EXPECT_FALSE(TimeUtils::isSameDay(t, t + 86400));
    EXPECT_TRUE(TimeUtils::isSameDay(t + 86399, t));
    EXPECT_FALSE(TimeUtils::isSameDay(t + 86400, t));
}

class MediationSupportTest : public services_test::ServicesFixture {};

TEST_F(MediationSupportTest, TheClockReadingsAreUtcAndTheLocalOneCarriesTheZone)
{
    // The extra 600 ms show that the seconds reading truncates and does not round up.
    engine::Clock::SetUnixMilliseconds(1'700'000'000'600);
    EXPECT_EQ(TimeUtils::GetCurrentUTSeconds(), 1'700'000'000);
    EXPECT_EQ(TimeUtils::GetTimestamp(), 1'700'000'000'600);
    EXPECT_EQ(TimeUtils::GetCurrentUTCMilliSeconds(), 1'700'000'000'600) << "the zone is UTC";
    engine::Clock::SetTimeZone("Asia/Shanghai");
    // Despite its name this reading adds the zone offset, here 28'800'000 ms.
    EXPECT_EQ(TimeUtils::GetCurrentUTCMilliSeconds(), 1'700'000'000'600 + 8 * 3600 * 1000);
    engine::Clock::SetTimeZone("UTC");
}

TEST_F(MediationSupportTest, TheDebugLogGateAndTheMediationLogsWriteOnlyWhenOn)
{
    engine::ScopedLogCapture capture;
    GameDebugger::SetDebug(false);
    GameDebugger::LogWarning("w");
    GameDebugger::LogError("e");
    GameDebugger::LogDebug("always");
    EXPECT_EQ(capture.Entries().size(), 1u);
    EXPECT_TRUE(capture.Contains("always", engine::LogLevel::Info));

    Debugger::Log("quiet");
    Debugger::LogToFile("tag", "quiet");
    // Still the one entry from LogDebug: with IsLog off, neither call reaches the log.
    EXPECT_EQ(capture.Entries().size(), 1u);
    Debugger::IsLog = true;
    Debugger::Log("loud");
    Debugger::LogError("bad");
    Debugger::LogFormat("{0}-{1}", 1, "x");
    Debugger::LogToFile("tag", "msg");
    Debugger::IsLog = false;
    EXPECT_TRUE(capture.Contains("qvqv   loud"));
    EXPECT_TRUE(capture.Contains("<color=#FF0000>bad</color>"));
    EXPECT_TRUE(capture.Contains("1-x"));
    std::ifstream file(Debugger::DebugFile());
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("tag:tag   msg:msg  "), std::string::npos) << text.str();
}

TEST_F(MediationSupportTest, TypedPreferencesReadByTheDefaultsType)
{
    MediationPrefs& prefs = MediationPrefs::Instance();
    EXPECT_TRUE(prefs.GetBooleanValue("missing", true));
    engine::PlayerPrefs::SetInt("two", 2);
    // The default stands in for a missing key only; a stored 2 reads as false although the default
    // is true.
    EXPECT_FALSE(prefs.GetBooleanValue("two", true));
    prefs.SaveValue<bool>("flag", true);
    EXPECT_EQ(prefs.GetValue<bool>("flag", false), true);
    prefs.SaveValue<std::int64_t>("big", 9'000'000'000);
    // Saved as a 64-bit number and read back as text: the type asked for decides the form, and the
    // value is too large for 32 bits.
    EXPECT_EQ(prefs.GetValue<std::string>("big", ""), "9000000000");
    EXPECT_EQ(prefs.GetValue<std::int32_t>("n", std::nullopt), std::nullopt);
    prefs.SetVideoCapTime("12");
    EXPECT_EQ(engine::PlayerPrefs::GetString("video_cap_time"), "12");
    EXPECT_EQ(prefs.InterResetTime(), "");
}

} // namespace
