// The level data: the lookup order over its sources, stored instances, the remote setters, mapping
// errors returned to the caller, and the play-test flag.
#include "tests/shell/level/LevelFixture.h"

#include "services/GameService.h"

#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

namespace {

using level_test::LevelTest;

// Checks which source answers a level lookup, which records stay stored, and how errors come back,
// all through the process-wide LevelDataManager. Data enters by resource files, by
// SetRefreshConfig with an array of records, or by SetRefreshConfig2 with one downloaded record.
// Both setters return something that tests true on an error, so EXPECT_FALSE on them means
// success. GetLevelConfig looks a record up, while LevelRun and DebugRun also make one current.
// The base fixture resets the level state around each test, because the singleton outlives them.
std::string Record(std::int32_t id, std::int32_t step)
{
    return "{\"levelId\": " + std::to_string(id) + ", \"step\": " + std::to_string(step) + "}";
}

class LevelDataTest : public LevelTest {
protected:
    // A reference to the singleton, so changes made through it last until the base fixture's
    // reset.
    LevelDataManager& data = LevelDataManager::Instance();

    /// Production (not debug) unless asked: downloaded content is then enciphered.
    void SetDebugMode(bool debug)
    {
        GameServiceConfig config;
        config.environment = debug ? Environment::testEnvironment : Environment::productionEnvironment;
        GameService::Instance().SetGameServiceConfig(config);
    }

    std::int32_t StepOf(std::int32_t level)
    {
        const LevelConfigResult result = data.GetLevelConfig(level, false);
        EXPECT_TRUE(result.Ok()) << result.error;
        // The -1 lets a failed lookup show as a wrong step next to the reported error, without
        // reading through a null record.
        return result.config ? result.config->step : -1;
    }
};

TEST_F(LevelDataTest, LooksUpDownloadedThenRemoteConfigThenResourceThenDefault)
{
    SetDebugMode(false);
    // Level 101 gets a different step in each source, so the step names the source that answered:
    // 11 resource, 21 remote entry, 31 downloaded, 99 story.
    WriteResource("Configs/Level/101.txt", LevelConfigEncryptor::EncryptStringDeterministic(Record(101, 11)));
    WriteResource("Configs/Level/102.txt", LevelConfigEncryptor::EncryptStringDeterministic(Record(102, 12)));
    WriteResource("Configs/Level/103.json", Record(103, 13)); // plain JSON is accepted too
    WriteResource("Configs/Story/101.json", Record(101, 99));

    // Asked before the setters run. The 31 expected below therefore also shows that an earlier
    // answer from the resource does not stick.
    EXPECT_EQ(StepOf(101), 11);
    EXPECT_EQ(StepOf(103), 13);
    EXPECT_FALSE(data.SetRefreshConfig("[" + Record(101, 21) + "," + Record(102, 22) + "]"));
    EXPECT_FALSE(data.SetRefreshConfig2(LevelConfigEncryptor::EncryptStringDeterministic(Record(101, 31))));

    const struct {
        std::int32_t level;
        std::int32_t step;
        const char* source;
    } rows[] = {{101, 31, "downloaded content before the remote entry"},
                {102, 22, "the remote entry before the resource"},
                {103, 13, "the resource"},
                {404, 30, "the default record"}};
    for (const auto& row : rows) {
        EXPECT_EQ(StepOf(row.level), row.step) << row.source;
    }
    // No source has 404, so the default record is returned as a success, carrying the number that
    // was asked for.
    const LevelConfigResult missing = data.GetLevelConfig(404, false);
    EXPECT_EQ(missing.config->levelId, 404);
    EXPECT_EQ(missing.config->gameTime, 180);

    // Downloaded and remote entries for 101 are still stored here, and the story lookup ignores
    // them.
    const LevelConfigResult story = data.GetLevelConfig(101, true);
    EXPECT_EQ(story.config->step, 99) << "a story level reads the story resource";
}

TEST_F(LevelDataTest, RemoteRecordsAreTheStoredInstances)
{
    ASSERT_FALSE(data.SetRefreshConfig("[" + Record(8, 20) + "]"));
    const std::shared_ptr<GameLevelConfig> first = data.GetLevelConfig(8, false).config;
    first->step = 77;
    // The pointers are compared because equal values alone would not tell a shared record from a
    // copy.
    EXPECT_EQ(data.GetLevelConfig(8, false).config.get(), first.get());
    EXPECT_EQ(StepOf(8), 77) << "a caller that changes a record changes the shared copy";
    ASSERT_TRUE(data.LevelRun(8, false).Ok());
    EXPECT_EQ(data.CurrentLevelConfig().get(), first.get());
    EXPECT_EQ(data.LevelId(), 8);
}

TEST_F(LevelDataTest, TheRemoteSettersKeepTheLaterRecordAndPassErrorsOn)
{
    ASSERT_FALSE(data.SetRefreshConfig("[" + Record(5, 1) + "," + Record(5, 2) + "]"));
    EXPECT_EQ(StepOf(5), 2) << "two records of one level: the later one is kept";

    engine::ScopedLogCapture log;
    // Records are stored one at a time as the array is read: 6 is in before 7 fails on its text
    // step, and 9 is not reached. Nothing is rolled back, so a caller that gets an error may still
    // have new levels.
    const std::optional<std::string> error =
        data.SetRefreshConfig("[" + Record(6, 6) + ", {\"levelId\": 7, \"step\": \"x\"}, " + Record(9, 9) + "]");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("step"), std::string::npos) << *error;
    EXPECT_TRUE(log.Contains(*error, engine::LogLevel::Error)) << "written to the console";
    EXPECT_EQ(data.RemoteLevel2().count(6), 1u) << "records before the error stay";
    EXPECT_EQ(data.RemoteLevel2().count(9), 0u);
    EXPECT_TRUE(data.SetRefreshConfig("not json"));
    EXPECT_TRUE(data.SetRefreshConfig(Record(10, 1))) << "an object, not an array";

    SetDebugMode(false);
    // The undeciphered text is valid JSON, so the failure comes from mapping its text levelId to a
    // number.
    EXPECT_TRUE(data.SetRefreshConfig2("{\"levelId\": \"x\"}")) << "a text that does not decipher comes back as it is";
    // This one deciphers properly but holds an array where a single record is expected.
    EXPECT_TRUE(data.SetRefreshConfig2(LevelConfigEncryptor::EncryptString("[1]")));
    // Neither failed call left an entry behind.
    EXPECT_TRUE(data.RemoteLevelConfigs().empty());
}

TEST_F(LevelDataTest, DownloadedContentIsPlainOnlyInDebugMode)
{
    SetDebugMode(true);
    EXPECT_FALSE(data.SetRefreshConfig2(Record(4, 44)));
    EXPECT_EQ(StepOf(4), 44);
    // The base64 text is not valid JSON, so the call fails and 44 is not replaced.
    EXPECT_TRUE(data.SetRefreshConfig2(LevelConfigEncryptor::EncryptStringDeterministic(Record(4, 45))))
        << "debug mode reads it as JSON, unciphered";

    SetDebugMode(false);
    EXPECT_FALSE(data.SetRefreshConfig2(LevelConfigEncryptor::EncryptString(Record(4, 46))));
    EXPECT_EQ(StepOf(4), 46);
    EXPECT_FALSE(data.SetRefreshConfig2(Record(4, 47))) << "plain JSON still maps: decryption hands it back";
    EXPECT_EQ(StepOf(4), 47);
}

TEST_F(LevelDataTest, AMappingErrorReachesTheCallerAndTheCurrentRecordStays)
{
    // The three files fail at different stages: one deciphers but has an array for a number, one
    // is broken JSON, and one parses to null and gives no record.
    WriteResource("Configs/Level/21.txt", LevelConfigEncryptor::EncryptStringDeterministic("{\"width\": [1]}"));
    WriteResource("Configs/Level/22.json", "{broken");
    WriteResource("Configs/Level/23.json", "null");
    // Sets a current record first, so the loop can tell an untouched record from an empty one.
    ASSERT_TRUE(data.LevelRun(20, false).Ok());
    const std::shared_ptr<GameLevelConfig> current = data.CurrentLevelConfig();
    for (const std::int32_t level : {21, 22, 23}) {
        const LevelConfigResult result = data.LevelRun(level, false);
        EXPECT_FALSE(result.Ok()) << level;
        EXPECT_EQ(result.config, nullptr) << level;
        // The error names the resource path without its extension, which holds for the .txt and
        // the .json files alike.
        EXPECT_NE(result.error.find("Configs/Level/" + std::to_string(level)), std::string::npos) << result.error;
        EXPECT_EQ(data.CurrentLevelConfig(), current) << level;
    }
}

TEST_F(LevelDataTest, ThePlayTestFlagSticksUntilANormalSetUp)
{
    EXPECT_FALSE(data.IsDebugRun());
    EXPECT_EQ(data.CurrentLevelConfig(), nullptr);
    EXPECT_EQ(data.LevelId(), 0);
    auto edited = std::make_shared<GameLevelConfig>();
    edited->levelId = 1234;
    data.DebugRun(edited);
    EXPECT_TRUE(data.IsDebugRun());
    EXPECT_EQ(data.CurrentLevelConfig(), edited);
    EXPECT_EQ(data.LevelId(), 1234);
    // A looked-up record is handed to DebugRun, so the flag stays set; LevelRun below is the call
    // that clears it.
    data.DebugRun(data.GetLevelConfig(1235, false).config);
    EXPECT_TRUE(data.IsDebugRun()) << "the developer keys step levels inside the play-test";
    ASSERT_TRUE(data.LevelRun(3, false).Ok());
    EXPECT_FALSE(data.IsDebugRun());
}

} // namespace

namespace {

TEST_F(LevelDataTest, EveryShippedLevelRecordMapsUnderItsOwnNumber)
{
    const std::vector<std::string> names = engine::Resources::ListNames("Configs/Level");
    // With an empty list the loop would check nothing and the test would pass.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        // Resource names in this folder must start with the level number, since stoi throws on a
        // name without one.
        const std::int32_t level = std::stoi(name);
        engine::ScopedLogCapture log;
        const LevelConfigResult result = data.GetLevelConfig(level, false);
        ASSERT_TRUE(result.Ok()) << name << ": " << result.error;
        EXPECT_EQ(result.config->levelId, level) << name;
        const bool enciphered = engine::Resources::FindFile("Configs/Level/" + name)->extension() == ".txt";
        // A plain .json file also goes through deciphering, which fails, logs a line and hands the
        // text back for mapping. The line is thus expected for .json files and must be absent for
        // .txt files.
        EXPECT_EQ(log.Contains("解密失败"), !enciphered) << name
                                                         << ": .txt files are enciphered with the shipped "
                                                            "passphrase, a .json file is plain";
    }
}

} // namespace
