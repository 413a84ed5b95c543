/*
 * Checks that a manual clock can move by a fixed step after each read, and that returning to the
 * system clock clears the step.
 */
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

namespace {

using engine::Clock;

TEST(ClockStepPerRead, AManualClockMovesByTheStepAfterEveryReadAndTheSystemClockEndsIt)
{
    Clock::SetUnixMilliseconds(1'700'000'000'998);
    EXPECT_EQ(Clock::UnixMilliseconds(), 1'700'000'000'998);
    EXPECT_EQ(Clock::UnixMilliseconds(), 1'700'000'000'998);

    Clock::SetStepPerRead(1);
    EXPECT_EQ(Clock::UnixMilliseconds(), 1'700'000'000'998);
    // Reads at 998, 999, 1000 and 1001 milliseconds: each returns the time before its step, so the
    // second changes at the third read.
    EXPECT_EQ(Clock::UnixSeconds(), 1'700'000'000);
    EXPECT_EQ(Clock::UtcNow().Millisecond(), 0);
    EXPECT_EQ(Clock::UnixSeconds(), 1'700'000'001);
    Clock::AdvanceSeconds(1.0);
    EXPECT_EQ(Clock::UnixMilliseconds(), 1'700'000'002'002);

    Clock::UseSystemClock();
    EXPECT_EQ(Clock::StepPerRead(), 0);
    Clock::SetUnixMilliseconds(5000);
    EXPECT_EQ(Clock::UnixMilliseconds(), 5000);
    EXPECT_EQ(Clock::UnixMilliseconds(), 5000);
    Clock::UseSystemClock();
}

} // namespace
