// Watching an advert to remove ads: when the offer may show (day count, interval, window, edition),
// the window's end, and the offer before a level through the driver.
#include "shop/WatchAdRemoveAdManager.h"
#include "shop/WatchAdRemoveAdView.h"

#include "engine/core/Clock.h"
#include "engine/json/JsonRecord.h"
#include "services/EncryptSet.h"
#include "services/UserData.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"
#include "shop/RemoveAdManager.h"
#include "tests/home/support/HomeFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

// 19676 whole days of 86400 s since the epoch, so this value lies exactly on a UTC day boundary;
// the expected day keys below are built from it.
constexpr std::int64_t kMidnight = 1'700'006'400; // 2023-11-15 00:00 UTC
constexpr std::int64_t kTen = kMidnight + 10 * 3600;

// The window runs from 2020 to the end of 2099, so it also covers the 2040 dates used below, and
// its end is already too large for a signed 32-bit number. The level range admits the level 5 set
// by the fixture. The day's counters are left out, so whatever they hold after a refresh comes
// from the manager.
std::string ConfigText(std::int64_t periods, std::int32_t effective, std::int32_t interval, std::int32_t count)
{
    return R"({"periods":)" + std::to_string(periods) + R"(,"startTime":1577836800,"endTime":4102358400,)" +
           R"("openLevel":"0-10000","effectiveTime":)" + std::to_string(effective) + R"(,"showInterval":)" +
           std::to_string(interval) + R"(,"showCount":)" + std::to_string(count) + "}";
}

// Pins the two inputs the day logic depends on, the process time zone and the engine clock, and
// puts both back afterwards because they are global to the process.
class WatchAdRemoveAdTest : public home_test::HomeFixture {
protected:
    WatchAdRemoveAdTest()
    {
        // The day key is read in the device's time zone; the dates below are UTC days.
        if (const char* zone = std::getenv("TZ")) {
            // Copied into a string because the pointer from getenv may stop being valid once
            // setenv changes the variable.
            m_Zone = zone;
        }
        UseZone("UTC");
        engine::Clock::SetUnixSeconds(kTen);
        UserData::SetLevelPass(5);
        // Loads only after zone, clock and level are set, so the record is read under the test's
        // conditions and replaces whatever the singleton held in memory.
        Manager().Load();
    }
    ~WatchAdRemoveAdTest() override
    {
        engine::Clock::UseSystemClock();
        if (m_Zone) {
            setenv("TZ", m_Zone->c_str(), 1);
        } else {
            // With no TZ at the start the variable has to be removed; an empty TZ is a different
            // setting from an absent one.
            unsetenv("TZ");
        }
        tzset();
    }

    static void UseZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        // Makes the C library reread TZ now, since localtime_r is not required to do so by itself.
        tzset();
    }
    static WatchAdRemoveAdManager& Manager() { return WatchAdRemoveAdManager::Instance(); }
    static void Configure(std::int64_t periods, std::int32_t effective, std::int32_t interval, std::int32_t count)
    {
        Manager().RefreshConfig(ConfigText(periods, effective, interval, count));
    }
    /// The global tick for the given seconds, in steps of 0.1 s.
    static void Tick(float seconds)
    {
        // Adding 0.5 rounds to the nearest step before the cast truncates: 3.5 s gives 35.5 and so
        // 35 ticks.
        const int ticks = static_cast<int>(seconds * 10.0f + 0.5f);
        for (int i = 0; i < ticks; ++i) {
            // The clock moves before the event goes out, so a handler that reads the clock sees
            // the time the tick stands for.
            engine::Clock::AdvanceSeconds(0.1);
            AppArchitecture::Interface().SendEvent(EvtGlobalRealtimeUpdate{0.1f});
        }
    }

    // The TZ value found at the start; empty optional means the variable was not set.
    std::optional<std::string> m_Zone;
};

TEST_F(WatchAdRemoveAdTest, OffersAreCountedPerUtcDayAndSpacedByTheInterval)
{
    struct Step {
        std::int64_t at;
        bool canShow;
        const char* why;
    };
    // With an interval of 600 s and two offers a day, each row isolates one rule. At kTen + 1300
    // the second offer is 700 s old, so the interval has passed and only the day count refuses.
    // The steps must run in this order, because every allowed one is marked as shown and changes
    // the outcome of those after it.
    const std::vector<Step> steps = {
        {kTen, true, "never shown"},
        {kTen + 599, false, "599 s after the first"},
        {kTen + 600, true, "exactly the interval later"},
        {kTen + 1300, false, "the day's two offers are used"},
        {kMidnight + 16 * 3600, false, "00:00 in Shanghai: still the same UTC day"},
        {kMidnight + 86400 - 1, false, "still the same UTC day"},
        {kMidnight + 86400, true, "the next UTC day counts anew"},
    };
    struct Zone {
        const char* name;
        std::int64_t eastOfUtc;
    };
    // The same steps must give the same answers in both zones; only the stored day key may differ.
    for (const Zone& zone : {Zone{"UTC", 0}, Zone{"Asia/Shanghai", 8 * 3600}}) {
        SCOPED_TRACE(zone.name);
        UseZone(zone.name);
        engine::Clock::SetUnixSeconds(kTen);
        // Deleting the record and loading again drops the first pass's counters, which would
        // otherwise carry over, as edition 1 is configured both times.
        EncryptSet::DeleteKey(WatchAdRemoveAdManager::SaveKey);
        Manager().Load();
        Configure(1, 1800, 600, 2);
        for (const Step& step : steps) {
            engine::Clock::SetUnixSeconds(step.at);
            const bool can = Manager().IsCanShow();
            EXPECT_EQ(can, step.canShow) << step.why;
            if (can) {
                Manager().MarkShow();
            }
        }
        // The two offers of the first day are gone from the count; only the one made after the
        // next UTC midnight remains.
        EXPECT_EQ(Manager().Config().todayShowCount, 1);
        // For Shanghai the key is 28800 s smaller than for UTC, because local midnight there comes
        // eight hours earlier.
        EXPECT_EQ(Manager().Config().todayTime, kMidnight + 86400 - zone.eastOfUtc)
            << "the key: the UTC date's midnight read in the device's zone";
    }
}

TEST_F(WatchAdRemoveAdTest, ARecordSavedWithThirtyTwoBitTimesReadsAndTimesPast2038Count)
{
    // A record as the game saved it before: its numbers read as they were.
    EncryptSet::SetString(WatchAdRemoveAdManager::SaveKey,
                          R"({"periods":1,"startTime":1577836800,"endTime":4102358400,"openLevel":"0-10000",)"
                          R"("effectiveTime":1800,"showInterval":600,"showCount":2,"todayTime":1700006400,)"
                          R"("todayShowCount":1,"lastShowTime":1700042200,"effectiveStartTime":0,)"
                          R"("effectiveEndTime":0})");
    Manager().Load();
    EXPECT_EQ(Manager().Config().todayTime, kMidnight);
    EXPECT_EQ(Manager().Config().todayShowCount, 1);
    // kTen is 1700042400 and the record holds 1700042200, hence the 200 s.
    EXPECT_EQ(Manager().Config().lastShowTime, kTen - 200);
    EXPECT_FALSE(Manager().IsCanShow()) << "200 s after the kept offer";
    // 400 s after kTen plus the 200 s before it makes exactly the 600 s interval, which is enough.
    engine::Clock::SetUnixSeconds(kTen + 400);
    EXPECT_TRUE(Manager().IsCanShow()) << "600 s after it";

    // 2040-01-01, past what 32 bits hold: a new day, an offer, its window.
    constexpr std::int64_t k2040 = 2'208'988'800;
    // Only the clock is moved here. The IsCanShow call that follows also rolls the record over to
    // the new day, which is why the key and the zero count are checked right after it.
    engine::Clock::SetUnixSeconds(k2040 + 10 * 3600);
    ASSERT_TRUE(Manager().IsCanShow());
    EXPECT_EQ(Manager().Config().todayTime, k2040);
    EXPECT_EQ(Manager().Config().todayShowCount, 0);
    Manager().MarkShow();
    Manager().RemoveAd();
    EXPECT_TRUE(Manager().IsEffective());
    EXPECT_EQ(Manager().Config().effectiveEndTime, k2040 + 10 * 3600 + 1800);
    // Reloading replaces the values in memory, so the checks after it prove that the saved text
    // kept the full 64-bit times.
    Manager().Load();
    EXPECT_EQ(Manager().Config().lastShowTime, k2040 + 10 * 3600) << "saved and read back whole";
    EXPECT_TRUE(Manager().IsEffective());
    engine::Clock::SetUnixSeconds(k2040 + 10 * 3600 + 599);
    Manager().CheckTime();
    EXPECT_FALSE(Manager().IsCanShow()) << "no offer while the window runs";
}

TEST_F(WatchAdRemoveAdTest, TheWindowHoldsUpToItsEndAndEndsAtTheNextSecondsCheck)
{
    // Five offers a day and no MarkShow call keep the count and the interval out of play, so a
    // refusal below can only come from the running window.
    Configure(1, 1800, 600, 5);
    Manager().RemoveAd();
    EXPECT_TRUE(Manager().IsEffective());
    EXPECT_TRUE(UserData::IsAdRemoved());
    EXPECT_FALSE(Manager().IsCanShow()) << "no offer while the window runs";
    EXPECT_EQ(Manager().Config().effectiveEndTime, kTen + 1800);

    // 17990 ticks bring the clock to one second before the end at kTen + 1800.
    Tick(1799.0f);
    EXPECT_TRUE(Manager().IsEffective()) << "up to and including the end";
    // Goes about 2.5 s past the end, enough for a check made once a second to fall after it.
    Tick(3.5f);
    EXPECT_FALSE(Manager().IsEffective());
    EXPECT_FALSE(UserData::IsAdRemoved());
    EXPECT_EQ(Manager().Config().effectiveStartTime, 0) << "the stamps are cleared";
    EXPECT_EQ(Manager().Config().effectiveEndTime, 0);

    // Zero seconds of effect: the stamps are equal, nothing starts, and they are cleared.
    Configure(2, 0, 600, 5);
    Manager().RemoveAd();
    EXPECT_FALSE(Manager().IsEffective());
    EXPECT_EQ(Manager().Config().effectiveEndTime, 0);
}

TEST_F(WatchAdRemoveAdTest, AnEditionMergesItsSettingsKeepsItsCountersAndANewerOneStartsAgain)
{
    Configure(3, 1800, 600, 2);
    ASSERT_TRUE(Manager().IsCanShow());
    Manager().MarkShow();
    // Same edition number with other settings: the settings are taken over while the offer already
    // counted stays.
    Configure(3, 900, 60, 4);
    EXPECT_EQ(Manager().Config().todayShowCount, 1) << "the same edition keeps the counters";
    EXPECT_EQ(Manager().Config().effectiveTime, 900);
    EXPECT_EQ(Manager().Config().showCount, 4);
    Configure(2, 100, 1, 1);
    EXPECT_EQ(Manager().Config().effectiveTime, 900) << "an older edition changes nothing";
    // The clock has not moved since the last MarkShow, so the offer is allowed again below only
    // because the new edition also clears lastShowTime.
    Configure(4, 1200, 600, 2);
    EXPECT_EQ(Manager().Config().todayShowCount, 0) << "a newer edition starts again";
    EXPECT_EQ(Manager().Config().lastShowTime, 0);

    // Saved whole and read back on the next start; an unreadable record starts as a new one.
    ASSERT_TRUE(Manager().IsCanShow());
    Manager().MarkShow();
    Manager().Load();
    EXPECT_EQ(Manager().Config().periods, 4);
    EXPECT_EQ(Manager().Config().todayShowCount, 1);
    EncryptSet::SetString(WatchAdRemoveAdManager::SaveKey, "{not json");
    Manager().Load();
    // Text that cannot be parsed leaves the default record, whose edition 0 stands for no
    // configuration.
    EXPECT_EQ(Manager().Config().periods, 0);
    EXPECT_FALSE(Manager().IsCanShow()) << "no configuration: never open";
}

// The callback counter shows when the level is let through: at once inside ShowView when there is
// no offer, otherwise only after the offer has closed.
TEST_F(WatchAdRemoveAdTest, BeforeALevelTheOfferShowsAndItsVideoBuysTheWindowThenTheLevelGoesOn)
{
    int entered = 0;
    const auto enter = [&entered] { ++entered; };
    WatchAdRemoveAdView::ShowView(enter);
    EXPECT_EQ(entered, 1) << "no configuration: the level starts at once";

    Configure(1, 1800, 600, 2);
    VideoReady(false);
    WatchAdRemoveAdView::ShowView(enter);
    EXPECT_EQ(entered, 2) << "no video ready: no offer";
    VideoReady(true);

    WatchAdRemoveAdView::ShowView(enter);
    driver->StepSeconds(0.6f);
    ASSERT_NE(WatchAdRemoveAdView::Instance(), nullptr);
    EXPECT_EQ(entered, 2);
    // The offer is counted when it appears, not when its video is watched.
    EXPECT_EQ(Manager().Config().todayShowCount, 1);
    ASSERT_TRUE(driver->Tap(Ui("WatchAdRemoveAdView/Frame/BtnGet")));
    AbandonVideo();
    driver->StepSeconds(0.6f);
    EXPECT_NE(WatchAdRemoveAdView::Instance(), nullptr) << "an abandoned video leaves the offer open";
    EXPECT_FALSE(Manager().IsEffective());
    ASSERT_TRUE(driver->Tap(Ui("WatchAdRemoveAdView/Frame/BtnGet")));
    WatchVideo();
    driver->StepSeconds(0.6f);
    EXPECT_TRUE(Manager().IsEffective());
    EXPECT_TRUE(UserData::IsAdRemoved());
    EXPECT_EQ(WatchAdRemoveAdView::Instance(), nullptr);
    EXPECT_EQ(entered, 3) << "the level goes on once the offer closes";

    // Later the same day, after the window: the second offer, closed without watching.
    engine::Clock::SetUnixSeconds(kTen + 3600);
    // No ticks are sent here, so the window that ended at kTen + 1800 has to be closed by an
    // explicit check before the next offer can show.
    Manager().CheckTime();
    WatchAdRemoveAdView::ShowView(enter);
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(Ui("WatchAdRemoveAdView/Frame/BtnClose")));
    driver->StepSeconds(0.6f);
    EXPECT_EQ(entered, 4);
    EXPECT_FALSE(Manager().IsEffective());
    // An hour after the second offer the interval is long over, so the day count alone refuses.
    engine::Clock::SetUnixSeconds(kTen + 7200);
    WatchAdRemoveAdView::ShowView(enter);
    EXPECT_EQ(entered, 5) << "the day's two offers are used";
    EXPECT_EQ(WatchAdRemoveAdView::Instance(), nullptr);

    // Adverts removed for good: no offer either.
    engine::Clock::SetUnixSeconds(kMidnight + 86400 + 60);
    // The clock is already in the next UTC day, where the count would start anew, so only the
    // permanent removal can hold the offer back.
    RemoveAdManager::Instance().SetIsAdRemoved(true);
    WatchAdRemoveAdView::ShowView(enter);
    EXPECT_EQ(entered, 6);
    EXPECT_EQ(WatchAdRemoveAdView::Instance(), nullptr);
}

} // namespace
