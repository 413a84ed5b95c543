/*
 * Checks that a frame is picked from time, rate and phase, wrapping both ways, and that an empty
 * animation gives -1 and no name.
 */
#include "engine/anim/SpriteFrames.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

TEST(SpriteFramesTests, FramesFollowTheRateFromThePhaseAndWrap)
{
    const SpriteFrames walk({"ant_1_00", "ant_1_01", "ant_1_02"}, 15.f);
    struct Case {
        double seconds;
        int phase;
        int expected;
    };
    // At 15 frames a second, 0.066 s is 0.99 frames, still index 0, and 0.067 s is 1.005, index 1.
    // Time rounds down, also below zero: -0.1 s is -1.5, so -2, which wraps to 1 of 3.
    const std::vector<Case> cases = {
        {0.0, 0, 0}, {0.066, 0, 0}, {0.067, 0, 1}, {0.2, 0, 0}, {0.0, 2, 2}, {0.1, 2, 0}, {-0.1, 0, 1}, {100.0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s, phase " + std::to_string(c.phase));
        EXPECT_EQ(walk.IndexAt(c.seconds, c.phase), c.expected);
    }
    EXPECT_EQ(walk.NameAt(0.07), "ant_1_01");
    EXPECT_EQ(SpriteFrames().IndexAt(1.0), -1);
    EXPECT_EQ(SpriteFrames().NameAt(1.0), "");
}

} // namespace
} // namespace engine
