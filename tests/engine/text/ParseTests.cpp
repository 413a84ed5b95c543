/*
 * Feeds good and bad text to the number and bool parsers. Each parser returns whether it accepted
 * the text and hands the value out through a reference. The tables also check that a refused text
 * leaves that reference as it was.
 */
#include "engine/text/Parse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Parse, Integers)
{
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"42", true, 42},         {" -7 ", true, -7},  {"+3", true, 3},
        {"", false, 0},           {"3.0", false, 0},   {"12a", false, 0},
        {"--1", false, 0},        {"+-1", false, 0},   {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"1,000", false, 0},
    };
    for (const auto& c : cases) {
        // No accepted row holds -999, so finding it afterwards shows that a refused text wrote
        // nothing.
        int value = -999;
        EXPECT_EQ(engine::TryParseInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -999) << c.text;
    }
    // This number needs more than 32 bits.
    std::int64_t big = 0;
    EXPECT_TRUE(engine::TryParseInt64("1700000000123", big));
    EXPECT_EQ(big, 1700000000123);
}

TEST(Parse, Floats)
{
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5}, {" -2e3", true, -2000.0}, {".5", true, 0.5}, {"+0.25 ", true, 0.25},
        {"abc", false, 0},  {"1.5x", false, 0},       {"", false, 0},    {"1e999", true, INFINITY},
    };
    for (const auto& c : cases) {
        // Unlike the integers, where 2147483648 is refused, a double too large to hold is accepted
        // as infinity.
        double value = -999;
        EXPECT_EQ(engine::TryParseDouble(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_EQ(value, -999) << c.text;
        }
    }
    float f = 0;
    EXPECT_TRUE(engine::TryParseFloat("NaN", f));
    EXPECT_TRUE(std::isnan(f));
    EXPECT_TRUE(engine::TryParseFloat("-Infinity", f));
    EXPECT_TRUE(std::isinf(f) && f < 0);
}

TEST(Parse, Bools)
{
    // Starting from false, the first call must write true and the second must write false back.
    bool b = false;
    EXPECT_TRUE(engine::TryParseBool(" True ", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(engine::TryParseBool("false", b));
    EXPECT_FALSE(b);
    EXPECT_FALSE(engine::TryParseBool("1", b));
}

} // namespace
