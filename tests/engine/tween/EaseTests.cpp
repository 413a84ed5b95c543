/*
 * Checks the easing curves, which turn a progress between 0 and 1 into an eased progress. One test
 * runs every listed ease through its end points, and another compares single points with known
 * values. The rest look at the shape between the ends: back eases must overshoot, and plain curves
 * must rise without turning round.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// The list is kept by hand, so a new ease is covered by the end-point test once it is added here.
const std::vector<Ease>& AllEases()
{
    static const std::vector<Ease> all = {
        Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
        Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
        Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
        Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
        Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
        Ease::InOutBounce,
    };
    return all;
}

// The ends are compared without a tolerance, because a tween must land on its end value and not
// merely near it.
TEST(EaseTests, EveryEaseStartsAtZeroAndEndsExactlyAtOne)
{
    for (const Ease ease : AllEases()) {
        SCOPED_TRACE(EaseName(ease));
        EXPECT_EQ(EvaluateEase(ease, 0.0), 0.0);
        EXPECT_EQ(EvaluateEase(ease, 1.0), 1.0);
        // Out of range progress is clamped rather than extrapolated.
        EXPECT_EQ(EvaluateEase(ease, -0.5), 0.0);
        EXPECT_EQ(EvaluateEase(ease, 1.5), 1.0);
        // Just inside the ends the curves are close to them (the elastic ones within their last ripple).
        EXPECT_NEAR(EvaluateEase(ease, 1e-9), 0.0, 1e-2);
        EXPECT_NEAR(EvaluateEase(ease, 1.0 - 1e-9), 1.0, 1e-2);
    }
}

TEST(EaseTests, KnownPointsOfTheCurves)
{
    struct Case {
        Ease ease;
        double t;
        double expected;
    };
    // The values follow from the usual formulas. In-quad at 0.5 is 0.5 squared, 0.25, and out-quad
    // mirrors it to 0.75. In-expo at 0.5 is 2 to the power -5, 0.03125. In-back and out-back
    // mirror each other the same way: 1 - 1.0876975 = -0.0876975.
    const std::vector<Case> cases = {
        {Ease::Linear, 0.25, 0.25},          {Ease::InQuad, 0.5, 0.25},        {Ease::OutQuad, 0.5, 0.75},
        {Ease::InOutQuad, 0.25, 0.125},      {Ease::InOutQuad, 0.75, 0.875},   {Ease::InCubic, 0.5, 0.125},
        {Ease::OutCubic, 0.5, 0.875},        {Ease::InOutSine, 0.5, 0.5},      {Ease::InSine, 0.5, 0.29289321881},
        {Ease::OutSine, 0.5, 0.70710678118}, {Ease::InExpo, 0.5, 0.03125},     {Ease::InOutExpo, 0.5, 0.5},
        {Ease::InOutCirc, 0.5, 0.5},         {Ease::OutBounce, 0.5, 0.765625}, {Ease::InBounce, 0.5, 0.234375},
        {Ease::InBack, 0.5, -0.0876975},     {Ease::OutBack, 0.5, 1.0876975},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-6);
    }
}

TEST(EaseTests, BackEasesOvershootByTheGivenAmount)
{
    // A stronger overshoot pulls further past the end; out-back with 3 is used for a bouncy pop.
    double peakDefault = 0.0;
    double peakStrong = 0.0;
    for (int i = 1; i < 100; ++i) {
        peakDefault = std::max(peakDefault, EvaluateEase(Ease::OutBack, i / 100.0));
        peakStrong = std::max(peakStrong, EvaluateEase(Ease::OutBack, i / 100.0, 3.0));
    }
    EXPECT_GT(peakDefault, 1.05);
    EXPECT_GT(peakStrong, peakDefault + 0.05);
    // In-back dips below zero before it rises, so a stronger overshoot shows as a smaller value
    // here.
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.3, 3.0), EvaluateEase(Ease::InBack, 0.3));
}

TEST(EaseTests, PlainCurvesNeverRunBackwards)
{
    // Back, elastic and bounce eases are left out because they turn round on their way.
    const std::vector<Ease> monotonic = {Ease::Linear,    Ease::InSine,     Ease::OutSine,   Ease::InOutSine,
                                         Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,
                                         Ease::OutCubic,  Ease::InOutCubic, Ease::InExpo,    Ease::OutExpo,
                                         Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,   Ease::InOutCirc};
    for (const Ease ease : monotonic) {
        SCOPED_TRACE(EaseName(ease));
        double previous = 0.0;
        for (int i = 1; i <= 1000; ++i) {
            const double value = EvaluateEase(ease, i / 1000.0);
            // The small allowance absorbs rounding. As previous starts at 0, the first sample also
            // proves that the curve does not dip below its start.
            ASSERT_GE(value, previous - 1e-12);
            ASSERT_LE(value, 1.0 + 1e-12);
            previous = value;
        }
    }
}

} // namespace
} // namespace engine
