/*
 * Pins two frame-driven timers by feeding them clock values or frame lengths and reading back
 * state after each step. The beat scheduler returns how many beats fell due, while the boost
 * tracker appends a command when a boost ends.
 */
#include "ant_logic/game/BeatScheduler.h"
#include "ant_logic/game/PlayerBoostTracker.h"

#include <gtest/gtest.h>

#include <limits>

TEST(BeatScheduler, BeatsStayAnchoredToTheFirstOne)
{
    BeatScheduler beat(0.25f);
    EXPECT_FALSE(beat.IsActive());
    EXPECT_EQ(beat.NextBeatTime(), std::numeric_limits<float>::max());
    struct Step {
        float clock;
        bool ready;
        int beats;
        float next;
    };
    // One scheduler runs through all rows in order, so each depends on those before. Beats due at
    // 1.50 and 1.75 both fire at 1.80, leaving 2.00 next; a not-ready frame drops the anchor, and
    // 2.10 starts a new one.
    const Step steps[] = {
        {0.50f, false, 0, std::numeric_limits<float>::max()},
        {1.00f, true, 1, 1.25f},
        {1.20f, true, 0, 1.25f},
        {1.26f, true, 1, 1.50f},
        {1.80f, true, 2, 2.00f},
        {1.90f, false, 0, std::numeric_limits<float>::max()},
        {2.10f, true, 1, 2.35f},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(beat.Update(s.clock, s.ready), s.beats) << s.clock;
        EXPECT_FLOAT_EQ(beat.NextBeatTime(), s.next) << s.clock;
    }
}

TEST(BeatScheduler, ABeatThatCannotAdvanceFiresOncePerFrame)
{
    BeatScheduler beat(0.0f);
    EXPECT_EQ(beat.Update(1.0f, true), 1);
    EXPECT_EQ(beat.Update(1.5f, true), 1);
}

TEST(PlayerBoostTracker, EveryEndReportsTheSecondsUsedOnce)
{
    std::vector<ViewCommand> out;
    PlayerBoostTracker boost;
    EXPECT_FALSE(boost.SetActive(true, 0, out));
    EXPECT_FALSE(boost.SetActive(false, 0, out));
    ASSERT_TRUE(boost.SetActive(true, 30, out));
    EXPECT_FALSE(boost.SetActive(true, 30, out));
    for (int i = 0; i < 24; ++i) {
        boost.Tick(0.5f, false, out);
    }
    EXPECT_TRUE(out.empty());
    // The ending tick still counts: 24 × 0.5 + 0.5 = 12.5 seconds.
    boost.Tick(0.5f, true, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, ViewCommand::Type::PlayerBoostDeactivated);
    EXPECT_EQ(out[0].UsedSeconds, 12.5f);
    EXPECT_FALSE(boost.IsActive());

    out.clear();
    ASSERT_TRUE(boost.SetActive(true, 30, out));
    // 35 seconds of ticks overrun the 30-second boost; usage stops at 30 and the surplus ticks
    // report nothing.
    for (int i = 0; i < 70; ++i) {
        boost.Tick(0.5f, false, out);
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].UsedSeconds, 30.0f);
    EXPECT_EQ(boost.Remaining(), 0.0f);
}
