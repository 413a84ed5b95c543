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

constexpr std::int64_t kMidnight = 1'700'006'400; // 2023-11-15 00:00 UTC
constexpr std::int64_t kTen = kMidnight + 10 * 3600;

std::string ConfigText(std::int64_t periods, std::int32_t effective, std::int32_t interval, std::int32_t count)
{
    return R"({"periods":)" + std::to_string(periods) + R"(,"startTime":1577836800,"endTime":4102358400,)" +
           R"("openLevel":"0-10000","effectiveTime":)" + std::to_string(effective) + R"(,"showInterval":)" +
           std::to_string(interval) + R"(,"showCount":)" + std::to_string(count) + "}";
}

class WatchAdRemoveAdTest : public home_test::HomeFixture {
protected:
    WatchAdRemoveAdTest()
    {
        // The day key is read in the device's time zone; the dates below are UTC days.
        if (const char* zone = std::getenv("TZ")) {
            m_Zone = zone;
        }
        setenv("TZ", "UTC", 1);
        tzset();
        engine::Clock::SetUnixSeconds(kTen);
        UserData::SetLevelPass(5);
        Manager().Load();
    }
    ~WatchAdRemoveAdTest() override
    {
        engine::Clock::UseSystemClock();
        if (m_Zone) {
            setenv("TZ", m_Zone->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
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
        const int ticks = static_cast<int>(seconds * 10.0f + 0.5f);
        for (int i = 0; i < ticks; ++i) {
            engine::Clock::AdvanceSeconds(0.1);
            AppArchitecture::Interface().SendEvent(EvtGlobalRealtimeUpdate{0.1f});
        }
    }

    std::optional<std::string> m_Zone;
};

TEST_F(WatchAdRemoveAdTest, OffersAreCountedPerUtcDayAndSpacedByTheInterval)
{
    Configure(1, 1800, 600, 2);
    struct Step {
        std::int64_t at;
        bool canShow;
        const char* why;
    };
    const std::vector<Step> steps = {
        {kTen, true, "never shown"},
        {kTen + 599, false, "599 s after the first"},
        {kTen + 600, true, "exactly the interval later"},
        {kTen + 1300, false, "the day's two offers are used"},
        {kMidnight + 86400 - 1, false, "still the same day"},
        {kMidnight + 86400, true, "the next UTC day counts anew"},
    };
    for (const Step& step : steps) {
        engine::Clock::SetUnixSeconds(step.at);
        const bool can = Manager().IsCanShow();
        EXPECT_EQ(can, step.canShow) << step.why;
        if (can) {
            Manager().MarkShow();
        }
    }
    EXPECT_EQ(Manager().Config().todayShowCount, 1);
    EXPECT_EQ(Manager().Config().todayTime, kMidnight + 86400);
}

TEST_F(WatchAdRemoveAdTest, TheWindowHoldsUpToItsEndAndEndsAtTheNextSecondsCheck)
{
    Configure(1, 1800, 600, 5);
    Manager().RemoveAd();
    EXPECT_TRUE(Manager().IsEffective());
    EXPECT_TRUE(UserData::IsAdRemoved());
    EXPECT_FALSE(Manager().IsCanShow()) << "no offer while the window runs";
    EXPECT_EQ(Manager().Config().effectiveEndTime, kTen + 1800);

    Tick(1799.0f);
    EXPECT_TRUE(Manager().IsEffective()) << "up to and including the end";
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
    Configure(3, 900, 60, 4);
    EXPECT_EQ(Manager().Config().todayShowCount, 1) << "the same edition keeps the counters";
    EXPECT_EQ(Manager().Config().effectiveTime, 900);
    EXPECT_EQ(Manager().Config().showCount, 4);
    Configure(2, 100, 1, 1);
    EXPECT_EQ(Manager().Config().effectiveTime, 900) << "an older edition changes nothing";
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
    EXPECT_EQ(Manager().Config().periods, 0);
    EXPECT_FALSE(Manager().IsCanShow()) << "no configuration: never open";
}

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
    Manager().CheckTime();
    WatchAdRemoveAdView::ShowView(enter);
    driver->StepSeconds(0.6f);
    ASSERT_TRUE(driver->Tap(Ui("WatchAdRemoveAdView/Frame/BtnClose")));
    driver->StepSeconds(0.6f);
    EXPECT_EQ(entered, 4);
    EXPECT_FALSE(Manager().IsEffective());
    engine::Clock::SetUnixSeconds(kTen + 7200);
    WatchAdRemoveAdView::ShowView(enter);
    EXPECT_EQ(entered, 5) << "the day's two offers are used";
    EXPECT_EQ(WatchAdRemoveAdView::Instance(), nullptr);

    // Adverts removed for good: no offer either.
    engine::Clock::SetUnixSeconds(kMidnight + 86400 + 60);
    RemoveAdManager::Instance().SetIsAdRemoved(true);
    WatchAdRemoveAdView::ShowView(enter);
    EXPECT_EQ(entered, 6);
    EXPECT_EQ(WatchAdRemoveAdView::Instance(), nullptr);
}

} // namespace
