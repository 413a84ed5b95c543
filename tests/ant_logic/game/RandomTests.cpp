/*
 * Checks the random generator for an exact known sequence, repeatability per seed, range limits
 * and refused bounds. The exact sequence matters because a changed algorithm could still pass the
 * other tests.
 */
#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/game/Random.h"

#include "tests/ant_logic/ExpectModelError.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

using AntLogic::Random;

TEST(Random, MatchesThePcg32ReferenceOutput)
{
    // The reference implementation's demo: pcg32_srandom(42, 54).
    Random rng(42u, 54u);
    const std::array<std::uint32_t, 6> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                                   0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (const std::uint32_t value : expected) {
        EXPECT_EQ(rng.NextUInt32(), value);
    }
}

TEST(Random, SameSeedSameDraws)
{
    Random a(20260820u);
    Random b(20260820u);
    Random c(20260821u);
    std::vector<int> da, db, dc;
    for (int i = 0; i < 50; ++i) {
        da.push_back(a.Next(1000));
        db.push_back(b.Next(3, 9));
        dc.push_back(c.Next(1000));
    }
    // Fresh generators must replay both the single-bound and the two-bound draws, since a and b
    // have already advanced.
    Random a2(20260820u);
    Random b2(20260820u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(a2.Next(1000), da[static_cast<std::size_t>(i)]);
        EXPECT_EQ(b2.Next(3, 9), db[static_cast<std::size_t>(i)]);
    }
    EXPECT_NE(da, dc);
}

TEST(Random, DrawsStayInRangeAndCoverIt)
{
    Random rng;
    std::array<int, 5> counts{};
    for (int i = 0; i < 5000; ++i) {
        const int v = rng.Next(5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        ++counts[static_cast<std::size_t>(v)];
        const int w = rng.Next(-3, 2);
        ASSERT_GE(w, -3);
        ASSERT_LT(w, 2);
    }
    for (const int count : counts) {
        // 5000 draws over five values average 1000 each; the standard deviation is about 28, so
        // 150 leaves ample room.
        EXPECT_NEAR(count, 1000, 150);
    }
    // An empty range returns its lower bound instead of failing: 0 here, 4 for Next(4, 4).
    EXPECT_EQ(rng.Next(0), 0);
    EXPECT_EQ(rng.Next(1), 0);
    EXPECT_EQ(rng.Next(4, 4), 4);
    EXPECT_EQ(rng.Next(4, 5), 4);
    // This span is 4294967295, too large for a signed 32-bit difference.
    const int wide = rng.Next(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, RefusesBadBounds)
{
    Random rng;
    modelerror::ExpectModelError([&] { rng.Next(-1); },
                                 {typeid(AntLogic::ArgumentOutOfRangeError), "maxValue", {}, "-1"}, "Next(-1)");
    // Equal bounds are accepted above; only reversed ones throw.
    EXPECT_THROW(rng.Next(5, 4), AntLogic::ArgumentOutOfRangeError);
}
