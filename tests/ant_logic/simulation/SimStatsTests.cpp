// The Wilson interval of a failure rate and its clamped half width.
#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/simulation/SimBatchResult.h"
#include "ant_logic/simulation/SimStats.h"

#include "tests/ant_logic/ExpectModelError.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Compares the interval and its half width with known values, then checks which inputs are
// refused. A case gives a rate P, a sample size N and the two bounds expected, to within 1e-4. The
// half width goes through the same argument checks, so the refusal test calls only that function.
struct WilsonCase {
    float P;
    int N;
    float Lower;
    float Upper;
};

} // namespace

TEST(SimStats, WilsonIntervalsClampToTheUnitRange)
{
    // For p = 0 and n = 10 the upper bound is z²/(n + z²) = 3.8416/13.8416 = 0.2775, with z =
    // 1.96; p = 1 mirrors it.
    const WilsonCase cases[] = {
        {0.0f, 10, 0.0f, 0.2775f},
        {1.0f, 10, 0.7225f, 1.0f},
        {0.5f, 100, 0.4038f, 0.5962f},
    };
    for (const WilsonCase& c : cases) {
        // Both start outside the unit range, so a bound left unwritten fails the comparison.
        float lower = -1;
        float upper = -1;
        SimStats::Wilson95Interval(c.P, c.N, lower, upper);
        EXPECT_NEAR(lower, c.Lower, 1e-4f) << "p=" << c.P << " n=" << c.N;
        EXPECT_NEAR(upper, c.Upper, 1e-4f) << "p=" << c.P << " n=" << c.N;
    }
    EXPECT_NEAR(SimStats::Wilson95HalfWidth(0.5f, 100), 0.0962f, 1e-4f);
    // Clamped: the half width of p = 0 is half the interval that is left, not the raw half width.
    EXPECT_NEAR(SimStats::Wilson95HalfWidth(0.0f, 10), 0.2775f / 2, 1e-4f);
}

TEST(SimStats, WilsonRefusesAnEmptySampleAndARateOutsideTheUnitRange)
{
    struct BadCase {
        float P;
        int N;
        const char* Param;
        const char* Message;
    };
    // NaN compares false with everything, so a test for p < 0 or p > 1 alone would let it through.
    const BadCase cases[] = {
        {0.5f, 0, "n", "样本数必须 > 0"},
        {0.5f, -3, "n", "样本数必须 > 0"},
        {-0.01f, 10, "p", "比例必须在 [0,1]"},
        {1.01f, 10, "p", "比例必须在 [0,1]"},
        {std::numeric_limits<float>::quiet_NaN(), 10, "p", "比例必须在 [0,1]"},
        // n is tested first.
        {2.0f, 0, "n", "样本数必须 > 0"},
    };
    for (const BadCase& c : cases) {
        modelerror::ExpectModelError([&] { SimStats::Wilson95HalfWidth(c.P, c.N); },
                                     {typeid(AntLogic::ArgumentOutOfRangeError), c.Param, c.Message, {}},
                                     "p=" + std::to_string(c.P) + " n=" + std::to_string(c.N));
    }
}

TEST(SimStats, TheHalfWidthOfAnEmptyBatchThrows)
{
    const SimBatchResult empty;
    EXPECT_THROW(empty.FailureRateCi95Half(), AntLogic::ArgumentOutOfRangeError);
}
