/*
 * Checks how lives are spent, refilled over time, capped and made unlimited for a while, by moving
 * the engine's clock and reading the count, the countdown, the saved values and the messages sent.
 * The saved times are absolute Unix seconds, so time spent away can be worked out on return. Tests
 * write to the store first and then make the controller read it, through InitEnergy or a regained
 * focus. Without that step it would go on with the values it holds in memory.
 */
#include "home/EnergyController.h"

#include "engine/core/Clock.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/testing/Driver.h"
#include "foundation/notify/AppMessenger.h"
#include "services/EncryptSet.h"
#include "services/GameConfig.h"
#include "tests/progression_events/support/HonorPassSeason.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Clock;

class EnergyTest : public ::testing::Test {
protected:
    // The driver and the message list are members, so both exist before the listeners are added
    // here.
    EnergyTest()
    {
        AppMessenger::Instance().AddListener<int, int>(static_cast<int>(MessageDefines::EnergyRecovery),
                                                       engine::Delegate<void(int, int)>([this](int lives, int cd) {
                                                           messages.push_back("recovery " + std::to_string(lives) +
                                                                              " " + std::to_string(cd));
                                                       }));
        AppMessenger::Instance().AddListener<int>(
            static_cast<int>(MessageDefines::EnergyVip),
            engine::Delegate<void(int)>([this](int left) { messages.push_back("vip " + std::to_string(left)); }));
    }
    // The interval is static and one test sets it to 0, so 1800 is put back for the tests that
    // follow.
    ~EnergyTest() override { GameConfig::EnergyAddGap = 1800; }

    static std::int64_t Now() { return Clock::UnixSeconds(); }
    // A key that was never saved reads as empty text, so absent and empty look the same to the
    // tests.
    static std::string Saved(const char* key) { return EncryptSet::GetString(key, ""); }
    // Writes the store only; the controller keeps its own numbers until it reads again. The due
    // time is the moment of the next life, not the seconds left.
    static void SaveLives(int lives, std::int64_t due)
    {
        EncryptSet::SetInt(EnergyController::kEnergyKey, lives);
        EncryptSet::SetString(EnergyController::kEnergyTimeKey, std::to_string(due));
    }
    /// Leaves the app and comes back after seconds.
    void AwayFor(std::int64_t seconds)
    {
        // The clock has to move while focus is lost, so that the controller meets the whole jump
        // at once when focus returns. Negative seconds turn the clock back.
        driver.SetFocus(false);
        Clock::AdvanceSeconds(seconds);
        driver.SetFocus(true);
    }

    engine::testing::Driver driver{ANT_RESOURCES_DIR};
    // Both kinds of message in the order they came, as text such as "recovery 4 1799" or "vip
    // 3600".
    std::vector<std::string> messages;
};

TEST_F(EnergyTest, AFirstRunIsFullWithoutTimerAndTheFirstSpendStartsTheRefill)
{
    EnergyController& lives = EnergyController::Instance();
    EXPECT_EQ(lives.m_nEnergy, 5);
    EXPECT_EQ(lives.m_nCDTime, 0);
    EXPECT_EQ(Saved(EnergyController::kEnergyTimeKey), "");
    driver.StepSeconds(3.0f);
    EXPECT_EQ(lives.m_nCDTime, 0) << "no timer runs";

    // Read before the spend, since the due time is counted from that moment.
    const std::int64_t spentAt = Now();
    ASSERT_TRUE(lives.bAddEnergy(-1));
    EXPECT_EQ(lives.m_nEnergy, 4);
    EXPECT_EQ(Saved(EnergyController::kEnergyTimeKey), std::to_string(spentAt + 1800));
    EXPECT_EQ(EncryptSet::GetInt(EnergyController::kEnergyKey, -1), 4);
    // Drops what the spend itself sent, so the list below holds the first tick alone.
    messages.clear();
    driver.Step(1);
    EXPECT_EQ(lives.m_nCDTime, 1799) << "the first tick comes at once";
    EXPECT_EQ(messages, (std::vector<std::string>{"recovery 4 1799"}));
    driver.StepSeconds(2.0f);
    EXPECT_EQ(lives.m_nCDTime, 1797) << "then one a second";
}

TEST_F(EnergyTest, FocusRegainRefillsFromTheSavedTimes)
{
    // Both times are seconds: dueIn from the moment of saving to the next life, away the length of
    // the absence. timeRewritten tells whether the saved due time must change.
    struct Case {
        const char* name;
        int lives;
        std::int64_t dueIn;
        std::int64_t away;
        int wantLives;
        int wantCountDown;
        bool timeRewritten;
    };
    // The first case returns 100 s after the due time, so it gains one life and the next is due in
    // 1800 - 100 = 1700 s. The second earns one life at the due time and three more for 5400 s,
    // and 2 + 4 is cut to 5, where no countdown runs. A due time equal to now counts as reached.
    // With the clock a day back, 87000 s would remain, more than one interval, so the wait starts
    // again at 1800.
    const std::vector<Case> cases = {
        {"600 s left, back 700 s later", 3, 600, 700, 4, 1700, true},
        {"back after three intervals", 2, 0, 3 * 1800, 5, 0, false},
        {"due not reached", 3, 600, 100, 3, 500, false},
        {"due exactly now", 1, 100, 100, 2, 1800, true},
        {"clock set back a day", 3, 600, -86400, 3, 1800, true},
    };
    // The controller has to exist before the first loss of focus, or nothing would react to its
    // return.
    EnergyController::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Now() is read again for each case, because the case before has moved the clock.
        SaveLives(c.lives, Now() + c.dueIn);
        const std::string before = Saved(EnergyController::kEnergyTimeKey);
        AwayFor(c.away);
        EnergyController& lives = EnergyController::Instance();
        EXPECT_EQ(lives.m_nEnergy, c.wantLives);
        EXPECT_EQ(lives.m_nCDTime, c.wantCountDown);
        EXPECT_EQ(EncryptSet::GetInt(EnergyController::kEnergyKey, -1), c.wantLives);
        if (c.timeRewritten) {
            EXPECT_EQ(Saved(EnergyController::kEnergyTimeKey), std::to_string(Now() + c.wantCountDown));
        } else {
            EXPECT_EQ(Saved(EnergyController::kEnergyTimeKey), before);
        }
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), "recovery " + std::to_string(c.wantLives) + " " + std::to_string(c.wantCountDown));
    }
}

TEST_F(EnergyTest, SpendsAreRefusedBelowZeroAndFreeInUnlimitedTime)
{
    EnergyController& lives = EnergyController::Instance();
    EncryptSet::SetInt(EnergyController::kEnergyKey, 0);
    // Makes the controller take up the zero just saved; it started with full lives.
    lives.InitEnergy(false);
    EXPECT_FALSE(lives.bAddEnergy(-1));
    EXPECT_EQ(lives.m_nEnergy, 0);
    EXPECT_FALSE(lives.bHaveEnergy(1));

    lives.AddEnergyVipTime(3600, true);
    EXPECT_TRUE(lives.bIsEnergyViping());
    EXPECT_EQ(messages.back(), "vip 3600");
    // A spend in unlimited time succeeds without touching the count, so even zero lives allow a
    // start.
    EXPECT_TRUE(lives.bAddEnergy(-1));
    EXPECT_EQ(lives.m_nEnergy, 0);
    EXPECT_TRUE(lives.bHaveEnergy(1));
}

TEST_F(EnergyTest, UnlimitedTimeAddsUpAndRunsOutIntoRefilledLives)
{
    EnergyController& lives = EnergyController::Instance();
    const std::int64_t start = Now();
    lives.AddEnergyVipTime(3600, true);
    // The second hour is added to the end of the first and not to the present time, which gives
    // start + 7200.
    lives.AddEnergyVipTime(3600, true);
    EXPECT_EQ(Saved(EnergyController::kEnergyVipTimeKey), std::to_string(start + 7200));
    EXPECT_EQ(lives.m_nCDTime, 7200);

    // Three lives due to refill from 100 s before the end; the end passes while the app runs.
    EncryptSet::SetString(EnergyController::kEnergyVipTimeKey, std::to_string(Now() + 3));
    // The due time falls one second before the unlimited time ends. At the end one life is
    // therefore added, 3 becomes 4, and 1 s of the next interval has passed, which leaves 1799.
    SaveLives(3, Now() + 2);
    lives.InitEnergy(true);
    messages.clear();
    driver.StepSeconds(3.5f);
    EXPECT_EQ(lives.m_emType, EnergyStatus::Em_Energy_Recovery);
    EXPECT_EQ(Saved(EnergyController::kEnergyVipTimeKey), "");
    ASSERT_FALSE(messages.empty());
    // Searched for in the whole list, because later ticks may follow it.
    EXPECT_NE(std::find(messages.begin(), messages.end(), "recovery 4 1799"), messages.end())
        << "refilled for the time elapsed: " << ::testing::PrintToString(messages);

    // An expired end rewritten by a refresh reads as no unlimited lives.
    lives.AddEnergyVipTime(0, true);
    // With no end saved, adding 0 s gives the present second as the end, and an end equal to now
    // is already over.
    EXPECT_EQ(Saved(EnergyController::kEnergyVipTimeKey), std::to_string(Now()));
    EXPECT_FALSE(lives.bIsEnergyViping());
}

TEST_F(EnergyTest, ALifeWonInUnlimitedTimeAddsToTheSavedCount)
{
    EncryptSet::SetInt(EnergyController::kEnergyKey, 3);
    EncryptSet::SetString(EnergyController::kEnergyVipTimeKey, std::to_string(Now() + 600));
    EnergyController& lives = EnergyController::Instance();
    lives.InitEnergy(true);
    // This spend is free. If it were charged, the win would only bring the count back to 3 instead
    // of 4.
    ASSERT_TRUE(lives.bAddEnergy(-1)) << "a start in unlimited time";
    ASSERT_TRUE(lives.bAddEnergy(1)) << "a win in it";
    EXPECT_EQ(EncryptSet::GetInt(EnergyController::kEnergyKey, -1), 4);
}

TEST_F(EnergyTest, TheCapFollowsTheHonourPassAndABadIntervalFallsBackTo1800)
{
    // Stored before the controller is first used in this test. With this season the cap is 8, so 5
    // + 10 is cut to 8 and not to 5.
    honour_pass_test::Store(honour_pass_test::Season(true, true));
    EnergyController& lives = EnergyController::Instance();
    ASSERT_TRUE(lives.bAddEnergy(10));
    EXPECT_EQ(lives.m_nEnergy, 8);

    // An interval of 0 would make lives due without any wait, so the controller warns and counts
    // from 1800.
    GameConfig::EnergyAddGap = 0;
    engine::ScopedLogCapture log;
    ASSERT_TRUE(lives.bAddEnergy(-1));
    EXPECT_EQ(lives.m_nCDTime, 1800);
    EXPECT_TRUE(log.Contains("not positive", engine::LogLevel::Warning));
}

TEST_F(EnergyTest, TheBootSpendsTheLifeAForceQuitOwes)
{
    EnergyController& lives = EnergyController::Instance();
    lives.set_m_bForceQuitMinusEnergy(true);
    lives.EnterGameInitEnergy();
    EXPECT_EQ(lives.m_nEnergy, 4);
    // The debt is cleared once paid, or the next boot would take another life.
    EXPECT_FALSE(lives.m_bForceQuitMinusEnergy());
}

} // namespace
