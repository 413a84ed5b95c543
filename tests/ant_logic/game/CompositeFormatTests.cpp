/*
 * Checks the text formatter against patterns with numbered holes, optional specifiers and doubled
 * braces, then checks that malformed patterns throw instead of yielding partial text.
 */
#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/game/GridPos.h"
#include "ant_logic/game/Side.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using AntLogic::Format;

TEST(CompositeFormat, FillsHolesByNumberAndSpecifier)
{
    struct Case {
        std::string got;
        std::string want;
    };
    // D2 pads digits without counting the sign or cutting longer numbers. 2.25 and -0.125 are
    // exact in binary, so they are true ties and show rounding away from zero; half-to-even would
    // give 2.2 and -0.12. An enum value without a name prints as its number.
    const Case cases[] = {
        {Format("越界 ({0},{1}) range=[{2}×{3}]", -1, 0, 4, 5), "越界 (-1,0) range=[4×5]"},
        {Format("{1}-{0}-{1}", 7, "x"), "x-7-x"},
        {Format("{0:D2}:{1:D2}", 5, 123), "05:123"},
        {Format("{0:D2}", -5), "-05"},
        {Format("{0} {1} {2}", 0.5f, 12.25, 1.1f), "0.5 12.25 1.1"},
        {Format("{0:F1}|{1:F2}|{2:F2}", 2.25f, 3, -0.125), "2.3|3.00|-0.13"},
        {Format("{0} {1}", true, false), "True False"},
        {Format("{{{0}}}", 3), "{3}"},
        {Format("MarkPending 期望 Solid，实际 {0} @({1},{2})", Side::Top, 1, 2),
         "MarkPending 期望 Solid，实际 Top @(1,2)"},
        {Format("at {0}", GridPos(3, 7)), "at (3,7)"},
        {Format("{0}", static_cast<Side>(9)), "9"},
        {Format("no holes"), "no holes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(CompositeFormat, RejectsMalformedPatterns)
{
    EXPECT_THROW(Format("{0", 1), std::invalid_argument);
    EXPECT_THROW(Format("a}b", 1), std::invalid_argument);
    // Holes count from zero, so one argument fills only {0}.
    EXPECT_THROW(Format("{1}", 1), std::invalid_argument);
    EXPECT_THROW(Format("{x}", 1), std::invalid_argument);
    EXPECT_THROW(Format("{0:D2}", "text"), std::invalid_argument);
}
