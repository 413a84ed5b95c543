/*
 * Pins down how flat texts are read into lists, maps, parameter groups and numbers, and how lists
 * and maps are written back. Unreadable numbers fall back to zero or a given default, while a map
 * with a broken structure raises an error. Most tests run a table of texts against expected values
 * and name the failing text. The last one needs a running engine, because the device id is kept in
 * its data folder.
 */
#include "foundation/tools/StringTools.h"
#include "foundation/tools/StringUtil.h"

#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <map>
#include <random>

namespace {

using IntMap = FlatTextMap<int32_t, int32_t>;

// --- lists ---------------------------------------------------------------------------------------

struct IntListCase {
    const char* text;
    std::vector<int32_t> expected;
};

TEST(FlatTextList, ReadsIntegerListsLeniently)
{
    // Empty text is an empty list, but a lone "#" separates two empty parts and gives two zeros.
    // Spaces around a part and a leading plus are accepted. Anything else unreadable becomes 0 and
    // keeps its place, including 2147483648, which is one above the largest int32_t; the smallest
    // value still fits.
    const IntListCase cases[] = {
        {"", {}},
        {"7", {7}},
        {"1#2#3", {1, 2, 3}},
        {"1#2#", {1, 2, 0}},
        {"1##x", {1, 0, 0}},
        {"#", {0, 0}},
        {" 4 #-5#+6", {4, -5, 6}},
        {"1.5#2147483648#-2147483648", {0, 0, std::numeric_limits<int32_t>::min()}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringTools::getListFromString<int32_t>(c.text), c.expected) << "text: " << c.text;
    }
}

TEST(FlatTextList, ReadsWithOtherSeparators)
{
    EXPECT_EQ(StringTools::getListFromString<int32_t>("3_1_2", '_'), (std::vector<int32_t>{3, 1, 2}));
    // Another separator inside a part makes that part unreadable, not the list.
    EXPECT_EQ(StringTools::getListFromString<int32_t>("3#1_2", '_'), (std::vector<int32_t>{0, 2}));
}

TEST(FlatTextList, TextListsKeepEmptyPartsAsAbsent)
{
    // The empty part between the separators keeps its position, so the text can be written back
    // unchanged.
    const auto list = StringTools::getListFromString<std::string>("a##b");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(StringTools::getStringFromList(list), "a##b");
}

TEST(FlatTextList, WriterSkipsOnlyLeadingEmptyElements)
{
    struct Case {
        std::vector<std::string> list;
        const char* expected;
    };
    // Separators start only once something has been written. From "", "", "a", "", "b" the first
    // two vanish and the later empty one leaves a doubled separator, "a##b". A list that begins
    // with empty elements therefore does not survive a round trip.
    const Case cases[] = {
        {{}, ""}, {{"", "a"}, "a"}, {{"", "", "a", "", "b"}, "a##b"}, {{"a", ""}, "a#"}, {{"a", "", ""}, "a##"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringTools::getStringFromList(c.list), c.expected);
    }
    // A zero is written as "0", so it never counts as an empty element.
    EXPECT_EQ(StringTools::getStringFromList(std::vector<int32_t>{1, 0, -3}, "_"), "1_0_-3");
}

TEST(FlatTextList, IntegerListsRoundTrip)
{
    // Only texts already in the writer's form come back the same; " 4 " or "+6" would lose the
    // space or the sign.
    for (const char* text : {"1#2#3", "0", "-7#0#2147483647", "5#5#5"}) {
        const auto list = StringTools::getListFromString<int32_t>(text);
        EXPECT_EQ(StringTools::getStringFromList(list), text);
    }
}

// --- maps ----------------------------------------------------------------------------------------

TEST(FlatTextMap, ReadsAndWritesInTextOrder)
{
    const auto map = StringTools::getMapFromString<int32_t, int32_t>("7:1#5:2#9:3");
    ASSERT_EQ(map.size(), 3u);
    // The map keeps the order of the text and does not sort by key, so 7 stays in front of 5.
    EXPECT_EQ(map.begin()->first, 7);
    EXPECT_EQ(StringTools::getStringFromMap(map), "7:1#5:2#9:3");
}

struct MapReadCase {
    const char* text;
    IntMap expected;
};

TEST(FlatTextMap, ReadsIntegerMaps)
{
    // Numbers are read as leniently as in lists: an unreadable key or value becomes 0. Whatever
    // follows a second separator is dropped, so "5:2:9" is just 5 and 2.
    const MapReadCase cases[] = {
        {"", {}},         {"5:2#7:1", {{5, 2}, {7, 1}}}, {"5:2:9", {{5, 2}}}, {"x:3", {{0, 3}}},
        {"5:", {{5, 0}}}, {" 5 : 2 ", {{5, 2}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((StringTools::getMapFromString<int32_t, int32_t>(c.text)), c.expected) << "text: " << c.text;
    }
}

TEST(FlatTextMap, MalformedTextsRaise)
{
    // Structure is strict where numbers are not. One unreadable key passes as 0, but two of them
    // collide and raise as a repeated key.
    const char* cases[] = {
        "5:2#",     // trailing entry separator leaves an empty entry
        "5:2##7:1", // doubled entry separator
        "5:2#5:3",  // repeated key
        "#5:2",     // leading empty entry
        "5",        // no key/value separator
        "x:1#y:2",  // both keys read as 0
    };
    for (const char* text : cases) {
        EXPECT_THROW((StringTools::getMapFromString<int32_t, int32_t>(text)), FlatTextError) << "text: " << text;
    }
}

TEST(FlatTextMap, ErrorsNameTheEntryShortened)
{
    try {
        StringTools::getMapFromString<int32_t, int32_t>("5:2#5:3");
        // Reached only if nothing was thrown. The try block is used instead of EXPECT_THROW so
        // that the message can be compared.
        FAIL() << "a repeated key must raise";
    } catch (const FlatTextError& e) {
        EXPECT_STREQ(e.what(), "map text: repeated key in \"5:3\"");
    }
    // Long entries are cut to 64 characters plus dots in the message, so the 100 sevens come back
    // as 64.
    const std::string longEntry(100, '7');
    try {
        StringTools::getMapFromString<int32_t, int32_t>(longEntry);
        FAIL() << "an entry without a separator must raise";
    } catch (const FlatTextError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "map text: entry without a key/value separator in \"" + std::string(64, '7') + "...\"");
    }
}

TEST(FlatTextMap, TextKeysMustBeNonEmptyAndUnique)
{
    // A text key has no zero to fall back to, so an empty one raises; an empty value is allowed.
    EXPECT_THROW((StringTools::getMapFromString<std::string, int32_t>(":5")), FlatTextError);
    EXPECT_THROW((StringTools::getMapFromString<std::string, std::string>("a:1#a:2")), FlatTextError);
    const auto map = StringTools::getMapFromString<std::string, std::string>("area1:red#area2:");
    EXPECT_EQ(map.at("area1"), "red");
    EXPECT_EQ(map.at("area2"), "");
}

TEST(FlatTextMap, OtherSeparatorPairs)
{
    // The first separator splits key from value and the second splits entries. The writer takes
    // them in the same order, but as strings.
    const auto chest = StringTools::getMapFromString<int32_t, int64_t>("99991|200,10001|3", '|', ',');
    EXPECT_EQ(chest, (FlatTextMap<int32_t, int64_t>{{99991, 200}, {10001, 3}}));
    EXPECT_EQ(StringTools::getStringFromMap(chest, "|", ","), "99991|200,10001|3");

    // The comma now has the opposite role, inside an entry instead of between entries.
    const auto cards = StringTools::getMapFromString<int32_t, int32_t>("1,2;3,4", ',', ';');
    EXPECT_EQ(StringTools::getStringFromMap(cards, ",", ";"), "1,2;3,4");
}

TEST(FlatTextMap, RoundTripsEveryInstanceInUse)
{
    const char* intTexts[] = {"5:2#7:1", "99991:2147483647#-1:-2147483648", "0:0"};
    for (const char* text : intTexts) {
        EXPECT_EQ(StringTools::getStringFromMap(StringTools::getMapFromString<int32_t, int32_t>(text)), text);
    }
    // 9000000000 does not fit in 32 bits, so this shows that the value type is used for reading.
    EXPECT_EQ(StringTools::getStringFromMap(StringTools::getMapFromString<int32_t, int64_t>("1:9000000000")),
              "1:9000000000");
    EXPECT_EQ(StringTools::getStringFromMap(StringTools::getMapFromString<std::string, int32_t>("a:1#b:2")), "a:1#b:2");
    EXPECT_EQ(StringTools::getStringFromMap(StringTools::getMapFromString<std::string, std::string>("k:v#w:x")),
              "k:v#w:x");
}

TEST(FlatTextMap, WriterAcceptsOtherMaps)
{
    // A std::map iterates by key, so 1 is written before 2 whatever the order of insertion.
    const std::map<int32_t, int32_t> sorted{{2, 1}, {1, 5}};
    EXPECT_EQ(StringTools::getStringFromMap(sorted), "1:5#2:1");
    EXPECT_EQ(StringTools::getStringFromMap(IntMap{}), "");
}

// --- generic conversion --------------------------------------------------------------------------

TEST(ConvertType, ReadsEachKind)
{
    // Booleans ignore case and outer spaces. Any kind that cannot be read gives the default passed
    // in, as "yes" does here.
    EXPECT_TRUE(StringTools::ConvertType<bool>(" TRUE "));
    EXPECT_FALSE(StringTools::ConvertType<bool>("False"));
    EXPECT_TRUE(StringTools::ConvertType<bool>("yes", true));
    EXPECT_EQ(StringTools::ConvertType<char>("x"), 'x');
    EXPECT_EQ(StringTools::ConvertType<char>("xy", '?'), '?');
    EXPECT_EQ(StringTools::ConvertType<uint8_t>("255"), 255);
    // One past the range gives the default and does not wrap to 0; likewise "-1" for an unsigned
    // type.
    EXPECT_EQ(StringTools::ConvertType<uint8_t>("256", 9), 9);
    EXPECT_EQ(StringTools::ConvertType<int16_t>("-32768"), -32768);
    EXPECT_EQ(StringTools::ConvertType<uint32_t>("-1", 4u), 4u);
    EXPECT_EQ(StringTools::ConvertType<uint64_t>("18446744073709551615"), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(StringTools::ConvertType<int64_t>("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(StringTools::ConvertType<int64_t>("9223372036854775808", 3), 3);
    // Thousands commas are accepted for double here, while String2Int below refuses them.
    EXPECT_DOUBLE_EQ(StringTools::ConvertType<double>("1,000.5"), 1000.5);
    EXPECT_FLOAT_EQ(StringTools::ConvertType<float>("-2e3"), -2000.0f);
    // Empty text yields the default even for strings, but text with content is returned with its
    // spaces.
    EXPECT_EQ(StringTools::ConvertType<std::string>("", std::string("dflt")), "dflt");
    EXPECT_EQ(StringTools::ConvertType<std::string>(" a "), " a ");
}

// --- parameter groups and pairs ------------------------------------------------------------------

TEST(SplitParams, FirstKeyWinsAndBadPairsAreIgnored)
{
    // '|' splits groups, ';' splits pairs and ':' splits key from value. The second "a" is ignored
    // because the key is taken, and "b" because it has no value.
    const auto groups = StringTools::SplitParams("a:1;a:2;b|c:3");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], (FlatTextMap<std::string, std::string>{{"a", "1"}}));
    EXPECT_EQ(groups[1], (FlatTextMap<std::string, std::string>{{"c", "3"}}));

    EXPECT_TRUE(StringTools::SplitParams("").empty());
    // The two empty groups in front disappear. "x;y:1:2" has text but no usable pair, so it stays
    // as an empty map. "k::v" still reads as k and v, whereas the third part spoils "y:1:2".
    const auto dropped = StringTools::SplitParams("||x;y:1:2|k::v;;");
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_TRUE(dropped[0].empty());
    EXPECT_EQ(dropped[1], (FlatTextMap<std::string, std::string>{{"k", "v"}}));
}

TEST(SplitNumbers, ReadsTheFirstTwoParts)
{
    struct Case {
        const char* text;
        char separator;
        std::pair<int32_t, int32_t> expected;
    };
    // With fewer than two parts both numbers are 0, so "7" loses its 7. "7," has a second, empty
    // part, so the 7 is kept.
    const Case cases[] = {
        {"", ',', {0, 0}},   {"7", ',', {0, 0}},   {"7,3,9", ',', {7, 3}},
        {"7,", ',', {7, 0}}, {"2-5", '-', {2, 5}}, {"a#4", '#', {0, 4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtil::SplitNumbers(c.text, c.separator), c.expected) << "text: " << c.text;
    }
}

// --- number parsers ------------------------------------------------------------------------------

TEST(NumberParsers, FixedRulesWithDefaults)
{
    // Outer spaces are trimmed, but one between digits makes the whole text unreadable.
    EXPECT_EQ(StringTools::ParseIntNumber("  42  "), 42);
    EXPECT_EQ(StringTools::ParseIntNumber("4 2", -1), -1);
    EXPECT_EQ(StringTools::String2Int("1,000"), 0);
    EXPECT_EQ(StringTools::String2Int("+12"), 12);
    EXPECT_EQ(StringTools::String2Int("2147483648", 7), 7);
    EXPECT_EQ(StringTools::String2Long("-9000000000"), -9000000000LL);
    EXPECT_EQ(StringUtil::ParseInt("", 5), 5);
    EXPECT_EQ(StringUtil::ParseLong(" 12 "), 12);

    // The two float readers differ in what they return when no default is given: 1 here and 0
    // below.
    EXPECT_FLOAT_EQ(StringTools::String2Float("abc"), 1.0f);
    EXPECT_FLOAT_EQ(StringTools::ParseFloatNumber("abc"), 0.0f);
    struct FloatCase {
        const char* text;
        float expected;
    };
    const FloatCase floats[] = {{"1.5", 1.5f}, {"-2e3", -2000.0f}, {".5", 0.5f},
                                {"5.", 5.0f},  {" +3.25 ", 3.25f}, {"1E-2", 0.01f}};
    for (const auto& c : floats) {
        EXPECT_FLOAT_EQ(StringTools::ParseFloatNumber(c.text, -1.0f), c.expected) << "text: " << c.text;
    }
    // The default of -1 tells a refused text from one read as 0. Texts are refused when they lack
    // digits or an exponent's digits, overflow, or spell nan or inf.
    for (const char* bad : {"", ".", "e5", "1e", "1,5", "1.5.2", "nan", "inf", "1e999", "--1"}) {
        EXPECT_FLOAT_EQ(StringTools::ParseFloatNumber(bad, -1.0f), -1.0f) << "text: " << bad;
    }
}

TEST(NumberParsers, DigitCount)
{
    // The sign is not counted, and zero has one digit.
    const std::pair<int64_t, int32_t> cases[] = {{-7, 1}, {0, 1},    {9, 1},
                                                 {10, 2}, {1000, 4}, {std::numeric_limits<int64_t>::max(), 19}};
    for (const auto& [value, digits] : cases) {
        EXPECT_EQ(StringTools::GetNumberLength(value), digits) << "value: " << value;
    }
}

// --- device id -----------------------------------------------------------------------------------

TEST(UniqueId, IsTheDevicesKeptIdAndSurvivesARestart)
{
    engine::testing::DriverOptions options;
    options.resourcesDir = ANT_RESOURCES_DIR;
    std::random_device seed;
    // A random folder name keeps an id left by an earlier run from being picked up.
    options.dataDir = std::filesystem::temp_directory_path() / ("foundation_device_" + std::to_string(seed()));
    std::string first;
    {
        // The block ends the first driver before the second starts on the same data folder, which
        // stands for a restart.
        engine::testing::Driver driver(options);
        first = StringTools::GetUniqueId();
        EXPECT_EQ(first.size(), 32u);
        EXPECT_EQ(StringTools::GetUniqueId(), first);
    }
    {
        engine::testing::Driver restarted(options);
        // Only the data folder links the two drivers' options to the earlier run, so an equal id
        // must have been stored and read back.
        EXPECT_EQ(StringTools::GetUniqueId(), first);
    }
    // Runs after both drivers are gone, so nothing still uses the folder.
    std::filesystem::remove_all(options.dataDir);
}

} // namespace
