/*
 * Pins the exact text that engine::Format and the number functions beneath it produce, from
 * composite items down to single numbers in shortest, standard and custom form. The larger tests
 * are tables of value, format and expected text, so a new case is a new row. Input that cannot be
 * honoured does not throw: the text is kept or a plain form is used, and a warning is logged.
 * Tests of that kind create their log capture before the call, so the warning falls within its
 * lifetime.
 */
#include "engine/log/ScopedLogCapture.h"
#include "engine/text/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

enum class Fruit { Apple, Pear };
// Fruit prints by name because this overload exists, while Plain has none and prints its number,
// 3. The function must stay in the enum's own namespace, where argument-dependent lookup finds it.
std::string_view EnumName(Fruit f) { return f == Fruit::Apple ? "Apple" : "Pear"; }
enum class Plain { A = 3 };

TEST(Format, CompositeItems)
{
    EXPECT_EQ(engine::Format("{0} of {1}", 3, "ten"), "3 of ten");
    EXPECT_EQ(engine::Format("{1}{0}{1}", 'a', 'b'), "bab");
    // Read from the left: an escaped brace, the item {0}, then an escaped brace, giving {7}.
    EXPECT_EQ(engine::Format("{{{0}}}", 7), "{7}");
    EXPECT_EQ(engine::Format("{{0}}"), "{0}");
    EXPECT_EQ(engine::Format("{0:D2}:{1:D2}", 5, 12), "05:12");
    // Both 2.25 and the 2.5 below are exact in binary, so they are true ties and show that halves
    // round away from zero; rounding to even would give 2.2 and 2.
    EXPECT_EQ(engine::Format("{0:F1}s", 2.25f), "2.3s");
    EXPECT_EQ(engine::Format("{0:F0}", 2.5), "3");
    // A positive width pads on the left and a negative one on the right, up to four characters in
    // total.
    EXPECT_EQ(engine::Format("[{0,4}][{1,-4}]", 7, "ab"), "[   7][ab  ]");
    EXPECT_EQ(engine::Format("{0} {1}", true, false), "True False");
    EXPECT_EQ(engine::Format("{0}/{1}", Fruit::Pear, Plain::A), "Pear/3");
    EXPECT_EQ(engine::Format("{0}", std::string("文本")), "文本");
    EXPECT_EQ(engine::Format("[{0}] {1} {2} ", 12, "[Ant]", "消息"), "[12] [Ant] 消息 ");
}

TEST(Format, DateArgumentsUseDateFormats)
{
    const engine::DateTime date(2024, 3, 9, 7, 5, 2, 0, engine::DateTimeKind::Utc);
    EXPECT_EQ(engine::Format("{0:yyyy-MM-dd HH:mm:ss}", date), "2024-03-09 07:05:02");
    EXPECT_EQ(engine::Format("{0}-{1}-{2}", date.Year(), date.Month(), date.Day()), "2024-3-9");
}

TEST(Format, MalformedItemsAreKeptAndLogged)
{
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"{1}", "{1}"}, {"a {0", "a {0"}, {"{x}", "{x}"}, {"b }", "b }"}, {"{0,z}", "{0,z}"},
    };
    for (const auto& c : cases) {
        // A fresh capture per row keeps a warning from one format from satisfying the check of the
        // next. No arguments are passed, so even the well-formed {1} has nothing to refer to.
        engine::ScopedLogCapture capture;
        EXPECT_EQ(engine::Format(c.format), c.expected) << c.format;
        EXPECT_GE(capture.Count(engine::LogLevel::Warning), 1u) << c.format;
    }
}

TEST(NumberFormat, ShortestRoundTrip)
{
    // The asFloat column picks the overload, as the shortest digits depend on the type: a third
    // takes 8 digits as a float and 16 as a double. The switch to an exponent differs too, at
    // 1E+07 for floats and 1E+15 for doubles.
    const struct {
        double value;
        bool asFloat;
        const char* expected;
    } cases[] = {
        {0.1, true, "0.1"},
        {0.1, false, "0.1"},
        {1.0 / 3.0, false, "0.3333333333333333"},
        {static_cast<double>(1.0f / 3.0f), true, "0.33333334"},
        {100.0, false, "100"},
        {123456789012345.0, false, "123456789012345"},
        {1e15, false, "1E+15"},
        {1e7, true, "1E+07"},
        {1234567.0, true, "1234567"},
        {0.0001, false, "0.0001"},
        {0.00001, false, "1E-05"},
        {-2.5, false, "-2.5"},
        {-0.0, false, "-0"},
        {0.0, true, "0"},
        {std::numeric_limits<double>::infinity(), false, "Infinity"},
        {-std::numeric_limits<double>::infinity(), true, "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), false, "NaN"},
        {0.30000000000000004, false, "0.30000000000000004"},
    };
    for (const auto& c : cases) {
        const std::string text = c.asFloat ? engine::ToString(static_cast<float>(c.value)) : engine::ToString(c.value);
        EXPECT_EQ(text, c.expected) << c.value << (c.asFloat ? "f" : "");
    }
}

TEST(NumberFormat, StandardFormats)
{
    const struct {
        double value;
        const char* format;
        const char* expected;
    } cases[] = {
        {2.675, "F2", "2.68"}, // the shortest form 2.675 rounds half away from zero
        {0.125, "F2", "0.13"},
        {-0.125, "F2", "-0.13"},
        {-0.004, "F2", "0.00"}, // rounds to zero: no minus sign
        {1.5, "F0", "2"},
        {2.5, "F0", "3"},
        {9.96, "F1", "10.0"},
        {3.0, "F", "3.00"},
        {1234567.891, "N2", "1,234,567.89"},
        {999.5, "N0", "1,000"},
        {0.256, "P1", "25.6 %"},
        {1234.5678, "E2", "1.23E+003"},
        {0.0, "E1", "0.0E+000"},
        {1234.5678, "G3", "1.23E+03"},
        {1234.5678, "G6", "1234.57"},
        {0.1, "R", "0.1"},
        {12.0, "", "12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::FormatDouble(c.value, c.format), c.expected) << c.value << " " << c.format;
    }
    // The nearest float to 0.145 lies slightly below it, so rounding the binary value would give
    // 0.14. Rounding starts from the shortest digits, 0.145, and gives 0.15.
    EXPECT_EQ(engine::FormatFloat(0.145f, "F2"), "0.15");
    EXPECT_EQ(engine::FormatFloat(16.666666f, "F1"), "16.7");
}

TEST(NumberFormat, IntegerFormats)
{
    // The D width counts digits without the sign, so -7 with D3 becomes -007, and a longer number
    // is not cut.
    EXPECT_EQ(engine::ToString(7, "D2"), "07");
    EXPECT_EQ(engine::ToString(-7, "D3"), "-007");
    EXPECT_EQ(engine::ToString(123, "D2"), "123");
    EXPECT_EQ(engine::ToString(255, "X"), "FF");
    EXPECT_EQ(engine::ToString(255, "x4"), "00ff");
    // Negative numbers show their two's complement at the width of their type: 8 digits for int,
    // 16 for int64.
    EXPECT_EQ(engine::ToString(-1, "X"), "FFFFFFFF");
    EXPECT_EQ(engine::ToString(std::int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(engine::ToString(1234567, "N0"), "1,234,567");
    EXPECT_EQ(engine::ToString(5, "F2"), "5.00");
    // The smallest int64 has no positive counterpart in its type, so its digits cannot be had by
    // plain negation.
    EXPECT_EQ(engine::ToString(std::numeric_limits<std::int64_t>::min(), ""), "-9223372036854775808");
    EXPECT_EQ(engine::ToString(std::uint64_t{18446744073709551615u}, ""), "18446744073709551615");
    EXPECT_EQ(engine::ToString(42), "42");
    EXPECT_EQ(engine::ToString(true), "True");
}

TEST(NumberFormat, CustomPatterns)
{
    // Sections split by semicolons serve positive, negative and zero values; the second writes its
    // own brackets in place of the minus sign. Digits fill placeholders from the right, so 1234 in
    // 0-00 leaves 12 before the dash.
    const struct {
        double value;
        const char* format;
        const char* expected;
    } cases[] = {
        {1.5, "0.00", "1.50"},
        {1.0, "0.##", "1"},
        {1.256, "0.##", "1.26"},
        {0.5, "#.##", ".5"},
        {5.0, "00", "05"},
        {123.0, "00", "123"},
        {1234567.0, "#,##0", "1,234,567"},
        {0.0, "#,##0", "0"},
        {-3.14159, "0.0", "-3.1"},
        {0.25, "0%", "25%"},
        {42.0, "'No.'0", "No.42"},
        {5.0, "0;(0);zero", "5"},
        {-5.0, "0;(0);zero", "(5)"},
        {0.0, "0;(0);zero", "zero"},
        {1234.0, "0-00", "12-34"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::FormatDouble(c.value, c.format), c.expected) << c.value << " " << c.format;
    }
}

TEST(NumberFormat, IntegerOnlyFormatOnAFloatFallsBackWithAWarning)
{
    engine::ScopedLogCapture capture;
    EXPECT_EQ(engine::FormatFloat(2.5f, "D2"), "2.5");
    EXPECT_TRUE(capture.Contains("integers only", engine::LogLevel::Warning));
}

} // namespace
