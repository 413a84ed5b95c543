/*
 * Checks only that the test program builds, links and runs, using no game code.
 */
#include <gtest/gtest.h>

TEST(Build, TestHarnessRuns)
{
    EXPECT_EQ(1 + 1, 2);
}
