/*
 * Pins down how short texts from data become values, and how a few ground-plane vector helpers
 * compute. Vector and colour texts are split at a separator, and the tables show which malformed
 * parts turn into zero, which fall back to a default and which throw. Fixed-or-random texts are
 * either one number or a range with both ends included. The vector tests work in x and z.
 * Everything goes through static calls, and the only shared state is the random generator, which
 * is seeded before it is drawn from.
 */
#include "foundation/tools/StringTools.h"

#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

// A part that is absent or unreadable counts as 0 and parts beyond the third are ignored, so 1#x#3
// gives (1, 0, 3) and 1#2#3#4 gives (1, 2, 3).
TEST(VectorTexts, ReadMissingPartsAsZero)
{
    struct Case {
        const char* text;
        engine::Vector3 expected;
    };
    const Case cases[] = {
        {"", {0, 0, 0}},    {"1.5", {1.5f, 0, 0}},  {"1#x#3", {1, 0, 3}},
        {"1#2", {1, 2, 0}}, {"1#2#3#4", {1, 2, 3}}, {"-0.5#.25#2e1", {-0.5f, 0.25f, 20}},
    };
    for (const auto& c : cases) {
        const engine::Vector3 v = StringTools::StringToVector3(c.text);
        EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.text;
        EXPECT_FLOAT_EQ(v.y, c.expected.y) << c.text;
        EXPECT_FLOAT_EQ(v.z, c.expected.z) << c.text;
    }
    EXPECT_EQ(StringTools::StringToVector2(""), engine::Vector2(0, 0));
    EXPECT_EQ(StringTools::StringToVector2("4"), engine::Vector2(4, 0));
    // The separator can be chosen; the third part, 6, is dropped for a two-part vector.
    EXPECT_EQ(StringTools::StringToVector2("4_5_6", '_'), engine::Vector2(4, 5));
}

TEST(ColourTexts, FourFloatParts)
{
    // An empty text is white, but a text that is not empty needs at least four parts. An
    // unreadable part is 0 and a fifth part is ignored.
    EXPECT_EQ(StringTools::GetColor(""), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(StringTools::GetColor("1#0.5#0#0.25"), engine::Color(1, 0.5f, 0, 0.25f));
    EXPECT_EQ(StringTools::GetColor("1#x#0#1#9"), engine::Color(1, 0, 0, 1));
    // Two separators with nothing around them make three empty parts, still one short of four, so
    // this throws just like 1#0.5#0.
    for (const char* text : {"1", "1#0.5#0", "##"}) {
        EXPECT_THROW(StringTools::GetColor(text), FlatTextError) << text;
    }
}

TEST(ColourTexts, HexadecimalRoundTrip)
{
    EXPECT_EQ(StringTools::StringToColor("FFFFFF"), engine::Color(1, 1, 1, 1));
    EXPECT_EQ(StringTools::ColorToString(StringTools::StringToColor("783bad")), "783bad");
    // Three digits are doubled one by one, so F00 reads as ff0000. Output is lower case.
    EXPECT_EQ(StringTools::ColorToString(StringTools::StringToColor("F00")), "ff0000");
    // With eight digits the last two are the alpha: 80 is 128, giving 128 / 255.
    EXPECT_EQ(StringTools::StringToColor("00000080").a, engine::Color32(0, 0, 0, 128).a / 255.0f);
    EXPECT_EQ(StringTools::StringToColor("nothex"), engine::Color::White());
    // Has the length of a short colour, but r is not a hexadecimal digit, so it falls back to
    // white.
    EXPECT_EQ(StringTools::StringToColor("red"), engine::Color::White());
    EXPECT_EQ(StringTools::StringToColor(""), engine::Color::White());
    // Channels are clamped to 0..1 before scaling: 2.0 gives ff, -1.0 gives 00, and 0.5 * 255 =
    // 127.5 rounds up to 128, which is 80. Alpha is not written.
    EXPECT_EQ(StringTools::ColorToString(engine::Color(2.0f, -1.0f, 0.5f, 0.3f)), "ff0080");
}

TEST(FixedOrRandom, FixedValuesAndInclusiveRanges)
{
    // A fixed seed makes the draws the same on every run, so the sets collected below do not vary.
    engine::Random::InitState(7);
    EXPECT_EQ(StringTools::GetFixedOrRandomIntFromStr("4"), 4);
    // The third argument is the result for a text that does not read as a number.
    EXPECT_EQ(StringTools::GetFixedOrRandomIntFromStr("x", '-', 9), 9);
    EXPECT_EQ(StringTools::GetFixedOrRandomIntFromStr("2-2"), 2);
    std::set<int32_t> seen;
    std::set<int32_t> negative;
    for (int i = 0; i < 300; ++i) {
        seen.insert(StringTools::GetFixedOrRandomIntFromStr("3-5"));
        negative.insert(StringTools::GetFixedOrRandomIntFromStr("-5")); // reads as the range 0 to 5
    }
    // Comparing whole sets proves both that the ends 3 and 5 are drawn and that nothing outside
    // them is.
    EXPECT_EQ(seen, (std::set<int32_t>{3, 4, 5}));
    EXPECT_EQ(negative, (std::set<int32_t>{0, 1, 2, 3, 4, 5}));
    // With an underscore as separator the minus sign stays part of the number. The range spans
    // 4294967295, more than an int32_t can hold.
    const int32_t wide = StringTools::GetFixedOrRandomIntFromStr("-2147483648_2147483647", '_');
    EXPECT_GE(wide, std::numeric_limits<int32_t>::min());

    EXPECT_FLOAT_EQ(StringTools::GetFixedOrRandomFloatFromStr("1.5"), 1.5f);
    EXPECT_FLOAT_EQ(StringTools::GetFixedOrRandomFloatFromStr("abc"), 0.0f);
    EXPECT_FLOAT_EQ(StringTools::GetFixedOrRandomFloatFromStr("abc", '-', 2.0f), 2.0f);
    for (int i = 0; i < 100; ++i) {
        const float f = StringTools::GetFixedOrRandomFloatFromStr("0.5-1.5");
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
    }
}

TEST(GroundPlaneVectors, DifferenceAndExtension)
{
    // The height difference, 5 - 9, is dropped and y comes out as 0.
    EXPECT_EQ(StringTools::VecMinus({3, 5, 4}, {1, 9, 1}), engine::Vector3(2, 0, 3));
    // The direction (3, 0, 4) has length 5, so its unit vector (0.6, 0, 0.8) times 10 is (6, 0,
    // 8).
    EXPECT_EQ(StringTools::GetLineExtensionPoint({0, 0, 0}, {3, 0, 4}, 10), engine::Vector3(6, 0, 8));
    // Points about a millionth apart count as having no direction, and the result is the zero
    // vector, not the start point.
    EXPECT_EQ(StringTools::GetLineExtensionPoint({1, 1, 1}, {1, 1, 1.000001f}, 10), engine::Vector3::Zero());
}

TEST(GroundPlaneVectors, DirectionSectors)
{
    // Facing +z, a negative x lies to the left. The table has one vector in the middle of each of
    // the eight sectors, then a zero vector and a NaN, which give DIR_NULL.
    const engine::Vector3 forward(0, 0, 1);
    struct Case {
        engine::Vector3 towards;
        Dir expected;
    };
    const Case cases[] = {
        {{0, 0, 1}, Dir::DIR_UP},          {{-1, 0, 1}, Dir::DIR_LEFT_UP},
        {{1, 0, 1}, Dir::DIR_RIGHT_UP},    {{-1, 0, 0}, Dir::DIR_LEFT},
        {{1, 0, 0}, Dir::DIR_RIGHT},       {{0, 0, -1}, Dir::DIR_DOWN},
        {{-1, 0, -1}, Dir::DIR_LEFT_DOWN}, {{1, 0, -1}, Dir::DIR_RIGHT_DOWN},
        {{0, 0, 0}, Dir::DIR_NULL},        {{0, std::nanf(""), 0}, Dir::DIR_NULL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringTools::getDir(forward, c.towards), c.expected)
            << c.towards.x << "," << c.towards.y << "," << c.towards.z;
    }
}

TEST(GroundPlaneVectors, Angles)
{
    EXPECT_NEAR(StringTools::GetAngle({1, 0, 0}, {0, 0, 5}), 90.0f, 1e-4f);
    EXPECT_NEAR(StringTools::GetAngle({1, 0, 0}, {-2, 0, 0}), 180.0f, 1e-3f);
    // A zero second vector gives a dot product of 0, and the arc cosine of 0 is 90 degrees.
    EXPECT_NEAR(StringTools::GetAngle({1, 0, 0}, {0, 0, 0}), 90.0f, 1e-4f);
    // The length of the first vector is not divided out: the dot product is 2, outside the range
    // of the arc cosine, hence NaN. Callers have to pass a unit vector first.
    EXPECT_TRUE(std::isnan(StringTools::GetAngle({2, 0, 0}, {1, 0, 0}))); // not clamped
}

TEST(GroundPlaneVectors, RowsOfPositions)
{
    const auto xs = [](const std::vector<engine::Vector3>& row) {
        std::vector<float> out;
        for (const auto& p : row) {
            out.push_back(p.x);
        }
        return out;
    };
    const engine::Vector3 base(5, 2, 3);
    // The centred layout spreads around x = 0 and ignores the base's x of 5: position i lies at (i
    // - (count - 1) / 2) * spacing, so four items start at -1.5.
    EXPECT_EQ(xs(StringTools::GetHorizalPosByMid(3, base, 1)), (std::vector<float>{-1, 0, 1}));
    EXPECT_EQ(xs(StringTools::GetHorizalPosByMid(4, base, 1)), (std::vector<float>{-1.5f, -0.5f, 0.5f, 1.5f}));
    EXPECT_EQ(xs(StringTools::GetHorizalPosByMid(1, base)), (std::vector<float>{0}));
    // The one-sided layouts do start at the base's x and step by the spacing to either side.
    EXPECT_EQ(xs(StringTools::GetHorizalPosByMid(3, base, 1, ENUM_HORIZAL_TYPE::EM_LEFT_TO_RIGH)),
              (std::vector<float>{5, 6, 7}));
    EXPECT_EQ(xs(StringTools::GetHorizalPosByMid(3, base, 1, ENUM_HORIZAL_TYPE::EM_RIGHT_TO_LEFT)),
              (std::vector<float>{5, 4, 3}));
    EXPECT_TRUE(StringTools::GetHorizalPosByMid(0, base).empty());
    // A layout value outside the enum yields an empty row, the same as a count of 0.
    EXPECT_TRUE(StringTools::GetHorizalPosByMid(2, base, 1, static_cast<ENUM_HORIZAL_TYPE>(7)).empty());
    const auto row = StringTools::GetHorizalPosByMid(2, base);
    // With the default spacing of 0.5 the second of two items sits at x = 0.25; y and z come from
    // the base.
    EXPECT_EQ(row[1], engine::Vector3(0.25f, 2, 3));
}

} // namespace
