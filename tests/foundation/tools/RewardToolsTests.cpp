/*
 * Checks the reading of reward texts, in which ";" separates entries and "," separates id from
 * amount.
 */
#include "foundation/tools/RewardTools.h"

#include <gtest/gtest.h>

namespace {

TEST(RewardTools, ReadsEntriesInOrder)
{
    struct Case {
        const char* text;
        std::vector<PropData> expected;
    };
    // Empty entries are skipped, repeated ids are kept apart, parts after the second are ignored
    // and spaces are trimmed.
    const Case cases[] = {
        {"", {}},
        {";;", {}},
        {"99991,200;10001,1", {{99991, 200}, {10001, 1}}},
        {"99991,200;;10001,1;", {{99991, 200}, {10001, 1}}},
        {"10001,1;10001,2", {{10001, 1}, {10001, 2}}},
        {"5,1,extra", {{5, 1}}},
        {" 7 , -3 ", {{7, -3}}},
        {"2147483647,-2147483648", {{2147483647, -2147483648LL}}},
    };
    for (const auto& c : cases) {
        const auto rewards = RewardTools::ParseRewards(c.text);
        ASSERT_TRUE(rewards.has_value()) << "text: " << c.text;
        EXPECT_EQ(*rewards, c.expected) << "text: " << c.text;
    }
}

TEST(RewardTools, AbsentTextGivesNoList)
{
    // Absent text gives no list, unlike blank text, which gives an empty one.
    EXPECT_FALSE(RewardTools::ParseRewards(std::nullopt).has_value());
    EXPECT_FALSE(RewardTools::ParseRewardData(std::nullopt).has_value());
}

TEST(RewardTools, BadEntriesRaise)
{
    // One bad entry fails the whole text. 2147483648 is one above the 32-bit limit.
    for (const char* text :
         {"99991,abc", "99991", "2147483648,1", "1,2147483648", ",5", "5,", "1.5,2", "99991,200; ", "1,2;x"}) {
        EXPECT_THROW(RewardTools::ParseRewards(text), FlatTextError) << "text: " << text;
    }
}

} // namespace
