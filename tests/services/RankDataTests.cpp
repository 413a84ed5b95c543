// The ranking lists: the server's list text, the merge of the own entry, and when they are saved.
#include "services/EncryptSet.h"
#include "services/HttpUtils.h"
#include "services/UserData.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/Gzip.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::PlayerPrefs;

// Builds the reply a rank request would bring: the list text is gzipped, then Base64-encoded, so
// the reader has to undo the two steps in the opposite order. The Base64 text goes between the
// quotes without escaping because its alphabet holds no quote or backslash. Leaving out
// dataVersion gives a reply whose list is sound but must still be refused.
std::string Reply(const std::string& listText, bool withVersion = true)
{
    const std::string rank = engine::Base64::Encode(engine::Gzip::Compress(engine::ToBytes(listText)));
    return std::string("{") + (withVersion ? "\"dataVersion\": 3, " : "") + "\"rank\": \"" + rank + "\"}";
}

// Sets the identity and the two values the sort compares; the remaining fields keep their
// defaults, so they cannot explain an order a test sees.
RankPackModel Entry(const std::string& mid, int level, int stars)
{
    RankPackModel entry;
    entry.mid = mid;
    entry.maxLevel = level;
    entry.starAmount = stars;
    return entry;
}

// Boots the profile in the constructor, so a test body starts with a loaded profile. A test that
// must plant a stored record before the load has to start again and boot a second time itself.
class RankDataTest : public services_test::ServicesFixture {
protected:
    RankDataTest() { BootProfile(); }
};

TEST_F(RankDataTest, AServerListTextReadsIntoEntriesByPosition)
{
    // Entries are split at '@' and fields at '#', nine to an entry, read by position. The fourth
    // field, here "x", has no expectation. RankNum is the place in the text counted from 0.
    const auto list = UserData::GetRankDataList(Reply("m1#Ann#3#x#120#45#US#6#2@m2#Bo#n/a#x#7#9#DE#0#z"));
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 2u);
    const RankPackModel& ann = (*list)[0];
    EXPECT_EQ(ann.RankNum, 0);
    EXPECT_EQ(ann.mid, "m1");
    EXPECT_EQ(ann.nikeName, "Ann");
    EXPECT_EQ(ann.headId, 3);
    EXPECT_EQ(ann.starAmount, 120);
    EXPECT_EQ(ann.maxLevel, 45);
    EXPECT_EQ(ann.countryCode, "US");
    EXPECT_EQ(ann.passVip, 6);
    EXPECT_EQ(ann.badgeId, 2);
    EXPECT_EQ((*list)[1].RankNum, 1);
    EXPECT_EQ((*list)[1].headId, 0) << "a field that is no number reads 0";
    EXPECT_EQ((*list)[1].badgeId, 0);

    // A run of one letter packs into a tiny reply, so the size limit has to hold for the unpacked
    // text, not for the reply's length.
    const std::string oversized(5u * 1024u * 1024u, 'a');
    const char* why[] = {"a third entry of eight fields",
                         "no dataVersion",
                         "an empty rank",
                         "no JSON",
                         "bad Base64",
                         "text beyond 4 MiB"};
    // Paired with the reasons above by index, so both arrays must keep the same order. In the
    // first reply the third entry lacks its last field; the two complete entries before it are not
    // handed back either, as one short entry refuses the whole list.
    const std::string replies[] = {Reply("a#b#1#x#1#1#US#0#0@c#d#1#x#1#1#US#0#0@e#f#1#x#1#1#US#0"),
                                   Reply("m1#Ann#3#x#120#45#US#6#2", false),
                                   "{\"dataVersion\": 1, \"rank\": \"\"}",
                                   "rank list",
                                   "{\"dataVersion\": 1, \"rank\": \"***\"}",
                                   Reply(oversized)};
    for (std::size_t i = 0; i < std::size(replies); ++i) {
        EXPECT_FALSE(UserData::GetRankDataList(replies[i]).has_value()) << why[i];
    }
}

TEST_F(RankDataTest, TheMergedListIsSortedTrimmedAndRenumbered)
{
    // The level decides first and the stars break ties: c leads with level 51 and no stars, then b
    // with 120 stars comes before a with 80, both at level 50.
    std::vector<RankPackModel> list{Entry("a", 50, 80), Entry("b", 50, 120), Entry("c", 51, 0)};
    UserData::SortRankList(list);
    EXPECT_EQ(list[0].mid, "c");
    EXPECT_EQ(list[1].mid, "b");
    EXPECT_EQ(list[2].mid, "a");

    std::optional<std::vector<RankPackModel>> full = std::vector<RankPackModel>{};
    for (int i = 0; i < 1000; ++i) {
        full->push_back(Entry("p" + std::to_string(i), 100, i));
    }
    // At level 1 the own entry sorts below the thousand entries of level 100, so it lands in place
    // 1001 and is cut off. The merge numbers places from 1, unlike the parser, which counts from
    // 0.
    RankPackModel own = Entry(UserData::GetSelfRankPackModel().mid, 1, 0);
    UserData::UpdateRadnkList(own, full);
    ASSERT_EQ(full->size(), 1000u);
    EXPECT_EQ(full->front().RankNum, 1);
    EXPECT_EQ(full->back().RankNum, 1000);
    // The rank lookup reads the pulled lists, so the merged list has to be put there before
    // asking.
    UserData::RankPullData().WorldRankPackModels = full;
    EXPECT_EQ(UserData::GetMyPlayerRank(EmRankType::World).second, 1001) << "trimmed at 1000, shown as 1001";

    // Without a list to merge into, the merge creates one that holds just the own entry.
    std::optional<std::vector<RankPackModel>> none;
    UserData::UpdateRadnkList(own, none);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->size(), 1u);
}

TEST_F(RankDataTest, RankDataIsSavedOnlyWhenAListIsAccepted)
{
    UserData::bAddStar(5);
    EXPECT_FALSE(PlayerPrefs::HasKey("Bramblo_RankData")) << "own-entry changes wait for the next list";

    // The request succeeded but its body has no rank, so the fetch time is stored while the rank
    // record is not.
    UserData::NetFromWorldRank(true, "{\"dataVersion\": 1}");
    EXPECT_TRUE(PlayerPrefs::HasKey("Bramblo_WorldRankFetchTime")) << "the fetch time is kept even without a list";
    EXPECT_FALSE(PlayerPrefs::HasKey("Bramblo_RankData"));

    UserData::NetFromWorldRank(true, Reply("m1#Ann#3#x#120#45#US#6#2"));
    ASSERT_TRUE(PlayerPrefs::HasKey("Bramblo_RankData"));
    const auto& world = UserData::getRankData(EmRankType::World);
    ASSERT_TRUE(world.has_value());
    EXPECT_EQ(world->size(), 2u) << "the server's entry and the own one";
    EXPECT_EQ(world->front().mid, "m1");
    // m1 has level 45 and stands above the freshly booted profile, which makes the player second
    // of two.
    EXPECT_EQ(UserData::GetMyPlayerRank(EmRankType::World).second, 2);

    engine::ScopedLogCapture log;
    // On failure the second argument is the error text, not a reply. It ends up in the warning,
    // and no fetch time is stored.
    UserData::NetFromChinaRank(false, "timeout");
    EXPECT_TRUE(log.Contains("NetFromChinaRank Error：timeout", engine::LogLevel::Warning));
    EXPECT_FALSE(PlayerPrefs::HasKey("Bramblo_ChinaRankFetchTime"));
}

TEST_F(RankDataTest, AnUnreadableRankRecordStartsAnew)
{
    // The constructor has already booted once. Starting again over the kept data lets the bad
    // record be in place before the next boot reads it.
    Start(ANT_RESOURCES_DIR, keptData.Path());
    PlayerPrefs::SetString("Bramblo_RankData", "{\"m_RankData\": 5}");
    engine::ScopedLogCapture log;
    BootProfile();
    EXPECT_TRUE(log.Contains("Bramblo_RankData", engine::LogLevel::Warning));
    EXPECT_EQ(UserData::GetSelfRankPackModel().RankNum, 1001);
    EXPECT_EQ(UserData::GetSelfRankPackModel().countryCode, "US");
    EXPECT_EQ(UserData::GetSelfRankPackModel().mid.size(), 32u) << "the device's id";
}

TEST_F(RankDataTest, IdentityChangesUploadOnlyWhenTheyChangeSomething)
{
    UserData::SetUserName("Kim");
    // Taken after the name is set, so an upload caused by the setup does not count; the checks
    // below compare against this number.
    const int uploads = HttpUtils::ReportRankDataCount();
    UserData::SaveNickName("Kim");
    EXPECT_EQ(HttpUtils::ReportRankDataCount(), uploads) << "the same nickname";
    UserData::SaveNickName("Lee");
    EXPECT_EQ(HttpUtils::ReportRankDataCount(), uploads + 1);
    EXPECT_EQ(UserData::GetSelfRankPackModel().nikeName, "Lee");
}

} // namespace
