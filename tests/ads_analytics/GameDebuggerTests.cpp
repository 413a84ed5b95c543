/*
 * Checks two switches that decide whether a request has an effect: the debug flag in front of log
 * output, and the loaded state in front of the banner. Each test makes the request with the switch
 * off, then on, and observes the result from outside, through captured log entries or NativeUtils.
 */
#include "ads_analytics/AdMediationManager.h"
#include "ads_analytics/GameDebugger.h"
#include "services/NativeUtils.h"
#include "tests/ads_analytics/support/BannerState.h"

#include "engine/log/ScopedLogCapture.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

namespace {

TEST(GameDebugger, WritesByLevelOnlyWhileDebugIsOn)
{
    using Level = ENUM_GAME_DEBUGGER_MODEL;
    engine::ScopedLogCapture capture;
    GameDebugger::SetDebug(false);
    // Sent at error level to show that the flag silences even errors.
    GameDebugger::LogOut("quiet", Level::EM_DEBUGGER_ERROR);
    EXPECT_TRUE(capture.Entries().empty());

    GameDebugger::SetDebug(true);
    GameDebugger::LogOut("line", Level::EM_DEBUGGER_LOG);
    GameDebugger::LogOut("warning", Level::EM_DEBUGGER_WARNNING);
    GameDebugger::LogOut("error", Level::EM_DEBUGGER_ERROR);
    // 7 matches none of the levels used above; the final count of three entries for four calls
    // proves that it writes nothing.
    GameDebugger::LogOut("unknown", static_cast<Level>(7));
    // The flag is static, so it is turned off again to keep later tests quiet.
    GameDebugger::SetDebug(false);
    EXPECT_TRUE(capture.Contains("line", engine::LogLevel::Info));
    EXPECT_TRUE(capture.Contains("warning", engine::LogLevel::Warning));
    EXPECT_TRUE(capture.Contains("error", engine::LogLevel::Error));
    EXPECT_EQ(capture.Entries().size(), 3u);
}

TEST(AdMediationManager, TheBannerShowsOnlyOnceLoadedAndHidesThroughNativeUtils)
{
    engine::testing::Driver driver(ANT_RESOURCES_DIR);
    AdMediationManager& ads = AdMediationManager::Instance();
    ads_test::SetBannerLoaded(false);
    // A request made before loading must leave both the manager's answer and the native state
    // false.
    ads.ShowBanner();
    EXPECT_FALSE(ads.IsCanShowBanner());
    EXPECT_FALSE(NativeUtils::IsRealShowBanner());

    ads_test::SetBannerLoaded(true);
    ads.ShowBanner();
    EXPECT_TRUE(ads.IsCanShowBanner());
    EXPECT_TRUE(NativeUtils::IsRealShowBanner());
    NativeUtils::HideBanner();
    EXPECT_FALSE(NativeUtils::IsRealShowBanner());
}

} // namespace
