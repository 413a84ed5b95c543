// The stored remote configuration and its derived level tables.
#include "services/EncryptSet.h"
#include "services/RemoteConfig.h"
#include "services/Utils.h"
#include "tests/services/support/ServicesFixture.h"

#include "engine/core/MainThread.h"
#include "engine/io/AsyncFile.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::PlayerPrefs;

// Does not boot a profile, so each test decides for itself what is stored before Init or a loader
// reads it.
class RemoteConfigTest : public services_test::ServicesFixture {};

TEST_F(RemoteConfigTest, WithoutVersionsNothingIsLoaded)
{
    // Init goes by the types listed in the version record, so a body without an entry there stays
    // unread, and the lookups fall back to an empty text, false and 0.
    EncryptSet::SetString("rmt_GameConfig", "{\"IALevel\": 3}");
    RemoteConfig::Init();
    EXPECT_EQ(RemoteConfig::GetConfig("GameConfig"), "") << "a type stored without a version is not loaded";
    EXPECT_FALSE(RemoteConfig::NeedBackHome(5));
    EXPECT_EQ(RemoteConfig::GetLevelHard(5), 0);

    // The GameConfig body stored above is still there; naming it in the version record is enough
    // for the second Init to load it.
    EncryptSet::SetString("rmt_dataVersion", "{\"GameConfig\": 3, \"MadeUpType\": 1}");
    EncryptSet::SetString("rmt_MadeUpType", "{}");
    RemoteConfig::Init();
    EXPECT_EQ(RemoteConfig::GetConfig("GameConfig"), "{\"IALevel\": 3}");
    EXPECT_EQ(RemoteConfig::GetConfig("MadeUpType"), "{}") << "any type name the server sends is kept";
}

TEST_F(RemoteConfigTest, DerivedTablesFollowTheirEntries)
{
    // The list is split at '|'. The unreadable "x" is not skipped but becomes 0, so the table has
    // three items.
    RemoteConfig::SaveConfig("BackHome", R"({"config": "5|12|x"})");
    EXPECT_EQ(RemoteConfig::BackHomeLevels, (std::vector<std::int32_t>{5, 12, 0}));
    EXPECT_TRUE(RemoteConfig::NeedBackHome(12));
    // Items are level#hardness pairs. "20" has no second part and turns into the pair 0 and 0, not
    // level 20 with hardness 0.
    RemoteConfig::SaveConfig("LevelHard", R"({"config": "10#2|15#1|20"})");
    EXPECT_EQ(RemoteConfig::LevelHardLevels, (std::map<std::int32_t, std::int32_t>{{10, 2}, {15, 1}, {0, 0}}));
    EXPECT_EQ(RemoteConfig::GetLevelHard(10), 2);
    EXPECT_EQ(PlayerPrefs::GetString("Bramblo_rmt_LevelHard"), R"({"config": "10#2|15#1|20"})");

    engine::ScopedLogCapture log;
    // A body that does not parse empties the derived table, so the levels 5 and 12 read earlier do
    // not linger.
    RemoteConfig::SaveConfig("BackHome", "{broken");
    EXPECT_TRUE(RemoteConfig::BackHomeLevels.empty());
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(RemoteConfigTest, ASentAndDisabledTypeEndsEmptyWithoutAVersion)
{
    RemoteConfig::SaveConfig("PearlRush", "{\"open\": true}");
    // PearlRush is both in the new versions and in the disabled list, and disabling wins: version
    // 12 is not kept and the saved body is emptied. GameConfig, which is not disabled, keeps its
    // version 3.
    RemoteConfig::UpdateDataVersion({{"PearlRush", 12}, {"GameConfig", 3}}, {"PearlRush"});
    const auto versions = RemoteConfig::LoadDataVersion();
    EXPECT_EQ(versions.count("PearlRush"), 0u);
    EXPECT_EQ(versions.at("GameConfig"), 3);
    EXPECT_EQ(RemoteConfig::GetConfig("PearlRush"), "");
    // The fallback "?" tells a stored empty text from a missing key: the key remains, with nothing
    // in it.
    EXPECT_EQ(PlayerPrefs::GetString("Bramblo_rmt_PearlRush", "?"), "");
}

TEST_F(RemoteConfigTest, ClearBeforeInitRemovesEveryStoredEntry)
{
    EncryptSet::SetString("rmt_dataVersion", "{\"GameConfig\": 3, \"RankConfig\": 1}");
    EncryptSet::SetString("rmt_GameConfig", "{\"IALevel\": 3}");
    // No Init comes before this in the test, so clearing has to work from what is in the store.
    // The Init that follows proves it, as it finds no type to load.
    RemoteConfig::Clear();
    EXPECT_TRUE(RemoteConfig::LoadDataVersion().empty());
    RemoteConfig::Init();
    EXPECT_TRUE(RemoteConfig::ConfigMap.empty());

    // Reading stops at "one", which is no number: the GameConfig pair before it is returned, and
    // the stored record is emptied so that the next load does not meet the same fault.
    EncryptSet::SetString("rmt_dataVersion", "{\"GameConfig\": 3, \"RankConfig\": \"one\"}");
    engine::ScopedLogCapture log;
    const auto versions = RemoteConfig::LoadDataVersion();
    EXPECT_EQ(versions.size(), 1u) << "the pairs before the fault";
    EXPECT_EQ(EncryptSet::GetString("rmt_dataVersion", "?"), "") << "reset";
    EXPECT_TRUE(log.Contains("RemoteConfig", engine::LogLevel::Warning));
}

TEST_F(RemoteConfigTest, DownloadedLevelsAreWrittenScrambledAndReadBack)
{
    // "levels" must be an array; a number there yields an empty result.
    EXPECT_EQ(RemoteConfig::UpdateRemoteLevels("{\"levels\": 3}"), "");
    // Returns the accepted level numbers joined with '|'. The middle entry has no Level and is
    // passed over without spoiling the two around it.
    const std::string joined =
        RemoteConfig::UpdateRemoteLevels(R"({"levels": [{"Level": 7, "gameTime": 90}, {"name": "x"}, {"Level": 9}]})");
    EXPECT_EQ(joined, "7|9");
    // The files are written in the background. The test waits for that work and runs a frame
    // before it looks at the disk.
    engine::AsyncFile::WaitForIdle();
    driver->Step(1);
    const std::filesystem::path file = driver->DataDir() / "remote_levels" / "7";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(RemoteConfig::LoadRemoteLevel(8).has_value()) << "not a downloaded level";

    // Reading has two stages: the returned value says whether a read was started at all, and its
    // operation finishes later, after the file work and some frames. The text must not be used
    // before the operation is done.
    auto read = RemoteConfig::LoadRemoteLevel(7);
    ASSERT_TRUE(read.has_value());
    engine::AsyncFile::WaitForIdle();
    driver->Step(2);
    ASSERT_TRUE(read->operation.IsDone());
    ASSERT_TRUE(read->operation.Succeeded()) << read->result->error;
    // The level comes back as its own compact JSON object, without the spaces it had in the
    // download.
    EXPECT_EQ(read->result->text, R"({"Level":7,"gameTime":90})");
}

TEST_F(RemoteConfigTest, LevelAdjustmentsReadTheirStyleLists)
{
    // SaveConfig stores the text and LoadAdjustLevels then builds the table. A field may be a
    // plain number, like Unit "5", or a list of style#count items, like Goal "red#4|blue#2", and
    // fills the single or the plural member accordingly. Level 4 is dropped whole because of its
    // Unit "bad", and "x" is no level number, so one level remains.
    RemoteConfig::SaveConfig("LevelAdjust", R"({"3": {"Version": 1, "Time": 60, "Goal": "red#4|blue#2", "Unit": "5"},
                                                 "4": {"Version": 1, "Time": 60, "Goal": "1", "Unit": "bad"},
                                                 "x": {"Version": 1}})");
    RemoteConfig::LoadAdjustLevels();
    ASSERT_NE(RemoteConfig::GetLevelAdjust(3), nullptr);
    const LevelAdjustSource& three = *RemoteConfig::GetLevelAdjust(3);
    EXPECT_EQ(three.Unit, 5);
    EXPECT_FALSE(three.Units.has_value());
    ASSERT_TRUE(three.Goals.has_value());
    EXPECT_EQ(three.Goals->size(), 2u);
    EXPECT_EQ(RemoteConfig::GetLevelAdjust(4), nullptr) << "a style that is not a style and a count";
    EXPECT_EQ(RemoteConfig::AdjustLevels.size(), 1u);
}

} // namespace
