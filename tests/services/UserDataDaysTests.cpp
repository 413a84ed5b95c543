// The end-of-day countdown, the day-change resets and the consecutive-login days.
#include "services/EncryptSet.h"
#include "services/UserData.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/core/Clock.h"
#include "foundation/notify/AppMessenger.h"
#include "shell/AppArchitecture.h"
#include "shell/AppEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// 2027-03-05 23:59:58 in Berlin (UTC+1).
constexpr std::int64_t kTwoSecondsBeforeMidnight = 1'804'287'598'000;

// The tests drive the day logic through a simulated clock set just before midnight in Berlin, and
// cross it either by starting again at a later time or by ticking. Stored values outlive a new
// start, so a counter that returns to 0 was reset by the change of day.
class UserDataDaysTest : public services_test::ServicesFixture {
protected:
    void StartAt(std::int64_t unixMilliseconds) { BootOnKeptData(unixMilliseconds, "Europe/Berlin"); }

    static void Tick(float seconds)
    {
        // The clock moves before the event is sent, so a handler that reads the clock finds the
        // time the event reports.
        engine::Clock::AdvanceSeconds(seconds);
        AppArchitecture::Interface().SendEvent(EvtGlobalRealtimeUpdate{seconds});
    }
};

TEST_F(UserDataDaysTest, TheCountdownReachesZeroAtMidnightAndStartsADayAgain)
{
    StartAt(kTwoSecondsBeforeMidnight);
    std::vector<int> shown;
    AppMessenger::Instance().AddListener<int>(static_cast<int>(MessageDefines::TodayCountingDown),
                                              [&shown](int left) { shown.push_back(left); });
    EXPECT_EQ(UserData::TodayLeftSeconds(), 3) << "2 s to midnight, plus one";
    // Forty ticks of 0.1 s make about 4 s, enough to pass midnight and reach the fresh day.
    for (int i = 0; i < 40; ++i) {
        Tick(0.1f);
    }
    // An assertion that stops the test, because the lines below index and slice the first four
    // values.
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 3), (std::vector<int>{2, 1, 0}));
    EXPECT_NEAR(shown[3], 86400 - 1, 2) << "one tick after 0 a fresh day is counted";
}

TEST_F(UserDataDaysTest, ALongTickCountsEverySecondInOnePass)
{
    // 100 s earlier means 102 s to midnight, so the counter starts at 103. One tick of 5 s must
    // then send five values, 102 down to 98, not just the last.
    StartAt(kTwoSecondsBeforeMidnight - 100'000);
    std::vector<int> shown;
    AppMessenger::Instance().AddListener<int>(static_cast<int>(MessageDefines::TodayCountingDown),
                                              [&shown](int left) { shown.push_back(left); });
    Tick(5.0f);
    EXPECT_EQ(shown, (std::vector<int>{102, 101, 100, 99, 98}));
}

TEST_F(UserDataDaysTest, ANewDayResetsTheDailyCountersOnce)
{
    StartAt(kTwoSecondsBeforeMidnight);
    // Two additions of 3 would make 6; the counter stops at 5.
    UserData::AddTodayTurnCount(3, false);
    UserData::AddTodayTurnCount(3, false);
    EXPECT_EQ(UserData::m_nCacheTodayTurnCount, 5) << "capped at 5";
    // 23:59:59, still the same day. The start below, at +3000 ms, is 00:00:01 on the next.
    StartAt(kTwoSecondsBeforeMidnight + 1000);
    EXPECT_EQ(UserData::m_nCacheTodayTurnCount, 5) << "the same day";
    StartAt(kTwoSecondsBeforeMidnight + 3000);
    EXPECT_EQ(UserData::m_nCacheTodayTurnCount, 0) << "after midnight";
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(EncryptSet::GetInt("CacheTodayTurnCount", -1), 0);
    EXPECT_EQ(EncryptSet::GetInt("GoldReserveToadyIsShow", -1), 0);
}

TEST_F(UserDataDaysTest, ConsecutiveLoginDaysCountByLocalShortDate)
{
    StartAt(kTwoSecondsBeforeMidnight);
    int day = -1;
    bool isFirst = false;
    // Asking does not record the login. SaveContinueLoginDayReward() stores the date and the day,
    // and after it the same question answers "not the first time today" with the day unchanged.
    UserData::GetContinueLoginDay(day, isFirst);
    EXPECT_TRUE(isFirst);
    EXPECT_EQ(day, 1);
    UserData::SaveContinueLoginDayReward(day);
    EXPECT_EQ(EncryptSet::GetString("LoginTime", ""), "3/5/2027");
    UserData::GetContinueLoginDay(day, isFirst);
    EXPECT_FALSE(isFirst) << "today";
    EXPECT_EQ(day, 1);
    // Two seconds were left, so 3 s reach the next date without a new start, and the answer goes
    // from day 1 to day 2.
    engine::Clock::AdvanceSeconds(3.0);
    UserData::GetContinueLoginDay(day, isFirst);
    EXPECT_TRUE(isFirst) << "the next day";
    EXPECT_EQ(day, 2);
    UserData::SaveContinueLoginDayReward(7);
    EXPECT_EQ(EncryptSet::GetInt("ContinueLogin", -1), 0) << "a week starts again";
}

} // namespace
