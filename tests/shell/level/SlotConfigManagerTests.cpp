// The parking-slot table: member names, repeated indices, ranges, the queries' answers and log texts,
// and what is cached.
#include "tests/shell/level/LevelFixture.h"

#include <gtest/gtest.h>

namespace {

using level_test::LevelTest;

constexpr const char* kTablePath = "Configs/SplitConfig/SlotConfig.json";

class SlotConfigTest : public LevelTest {};

TEST_F(SlotConfigTest, MemberNamesAreTheIndicesAndALaterEqualIndexWins)
{
    // "1" then "01": both read as slot 1, the later one is kept. A literally repeated name is read as
    // the engine reads JSON: the first one is kept. "x" is no integer and is skipped.
    WriteResource(kTablePath, R"([{"startLevel": 1, "endLevel": 10, "slotConfigs": {
        "1": {"index": 1, "bShow": true, "openLevel": 3},
        "x": {"index": 9, "bShow": false, "openLevel": 9},
        "01": {"index": 7, "bShow": false, "openLevel": 5},
        "2": {"index": 2, "bShow": true, "openLevel": 4},
        "2": {"index": 2, "bShow": false, "openLevel": 8}}}])");
    // Level 4 lies in 1 to 10. Five members shrink to two slots: "x" is dropped and the two pairs
    // collapse. Slot 1 is in the answer although it is hidden and opens at level 5, so the query
    // filters by neither field.
    const auto slots = SlotConfigManager::GetSlotConfigsByLevel(4);
    ASSERT_TRUE(slots);
    ASSERT_EQ(slots->size(), 2u);
    EXPECT_EQ(slots->at(1).index, 7) << "stored under the parsed name, not under index";
    EXPECT_FALSE(slots->at(1).bShow);
    EXPECT_EQ(slots->at(1).openLevel, 5);
    EXPECT_EQ(slots->at(2).openLevel, 4);
    EXPECT_TRUE(slots->at(2).bShow);
}

TEST_F(SlotConfigTest, TheFirstRangeHoldingTheLevelAnswersAndEndLevelIsInclusive)
{
    // The ranges overlap from 5 to 10, and both define slot 5 with a different openLevel. That
    // value tells which range answered: 2 for the first, 15 for the second.
    WriteResource(kTablePath, R"([
        {"startLevel": 1, "endLevel": 10, "slotConfigs": {"5": {"index": 5, "bShow": true, "openLevel": 2}}},
        {"startLevel": 5, "endLevel": 20, "slotConfigs": {"5": {"index": 5, "bShow": false, "openLevel": 15}}}])");
    const struct {
        std::int32_t level;
        // No value means that no range holds the level and a warning is expected.
        std::optional<std::int32_t> openLevel;
    } rows[] = {{1, 2}, {5, 2}, {10, 2}, {11, 15}, {20, 15}, {21, std::nullopt}, {0, std::nullopt}};
    for (const auto& row : rows) {
        // A new capture for each row, so a warning logged by an earlier level cannot satisfy the
        // check of a later one.
        engine::ScopedLogCapture log;
        const std::optional<SlotConfig> slot = SlotConfigManager::GetSlotConfigByLevelAndIndex(row.level, 5);
        ASSERT_EQ(slot.has_value(), row.openLevel.has_value()) << "level " << row.level;
        if (slot) {
            EXPECT_EQ(slot->openLevel, *row.openLevel) << "level " << row.level;
        } else {
            EXPECT_TRUE(log.Contains("未找到关卡 " + std::to_string(row.level) + " 对应的SlotConfig配置",
                                     engine::LogLevel::Warning));
        }
    }
    engine::ScopedLogCapture log;
    // Level 3 has a range, but that range defines just slot 5; this case has its own warning,
    // naming both level and index.
    EXPECT_FALSE(SlotConfigManager::GetSlotConfigByLevelAndIndex(3, 4));
    EXPECT_TRUE(log.Contains("未找到关卡 3 中索引 4 对应的SlotConfig", engine::LogLevel::Warning));

    GameLevelConfig record;
    // Level 12 is past the end of the first range, so the second one answers with 15.
    record.levelId = 12;
    EXPECT_EQ(SlotConfigManager::GetSlotConfigByLevelConfigAndIndex(&record, 5)->openLevel, 15);
    EXPECT_EQ(SlotConfigManager::GetSlotConfigsByLevelConfig(&record)->size(), 1u);
    EXPECT_FALSE(SlotConfigManager::GetSlotConfigsByLevelConfig(nullptr));
    EXPECT_FALSE(SlotConfigManager::GetSlotConfigByLevelConfigAndIndex(nullptr, 5));
    // One warning comes from the missing index 4 above and two from the null records; the two
    // successful record queries add none.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u) << "levelConfig为空 twice";
    EXPECT_TRUE(log.Contains("levelConfig为空", engine::LogLevel::Warning));
}

TEST_F(SlotConfigTest, ABadTableIsLoggedAnsweredWithNoneAndNotCached)
{
    // Each error is matched as a substring. The "not JSON" row gives just the prefix, because the
    // rest is the parser's own text, while the missing-key row ends in a line break to pin the
    // whole message. In the last row bShow is the number 1, which is not accepted as a boolean.
    const struct {
        const char* name;
        std::optional<std::string> text;
        const char* error;
    } rows[] = {
        {"missing", std::nullopt, "无法加载SlotConfig配置文件: Configs/SplitConfig/SlotConfig"},
        {"an object", R"({"startLevel": 1})", "SlotConfig配置文件格式错误：不是有效的JSON数组"},
        {"not JSON", "[{", "加载SlotConfig配置时发生错误: "},
        {"a missing key", R"([{"startLevel": 1, "slotConfigs": {}}])",
         "加载SlotConfig配置时发生错误: missing key \"endLevel\"\n"},
        {"a wrong type",
         R"([{"startLevel": 1, "endLevel": 2, "slotConfigs": {"1": {"index": 1, "bShow": 1, "openLevel": 0}}}])",
         "加载SlotConfig配置时发生错误: key \"bShow\""},
    };
    for (const auto& row : rows) {
        // The previous row ended by caching a good table, which would otherwise answer this row's
        // query without touching the file.
        SlotConfigManager::ClearCache();
        // Leaves the "missing" row without a file; the other rows write their own text next.
        resources.Remove(kTablePath);
        if (row.text) {
            WriteResource(kTablePath, *row.text);
        }
        engine::ScopedLogCapture log;
        EXPECT_FALSE(SlotConfigManager::GetSlotConfigsByLevel(1)) << row.name;
        EXPECT_TRUE(log.Contains(row.error, engine::LogLevel::Error)) << row.name;
        // Two messages per failure: an error with the cause from the load, then a warning from the
        // query that got no table.
        EXPECT_TRUE(log.Contains("未找到SlotConfig配置数据", engine::LogLevel::Warning)) << row.name;

        // Nothing was cached: a good table written now is read by the next query.
        WriteResource(kTablePath, R"([{"startLevel": 1, "endLevel": 1, "slotConfigs": {}}])");
        // The range has no slots, yet the query still answers: an empty slot map is a value,
        // unlike a level outside the ranges.
        EXPECT_TRUE(SlotConfigManager::GetSlotConfigsByLevel(1)) << row.name;
    }
}

TEST_F(SlotConfigTest, TheTableIsCachedUntilClearCache)
{
    WriteResource(kTablePath, R"([{"startLevel": 1, "endLevel": 5, "slotConfigs": {}}])");
    EXPECT_TRUE(SlotConfigManager::GetSlotConfigsByLevel(3));
    // The new file no longer covers level 3, so an answer for that level can come just from the
    // table already in memory.
    WriteResource(kTablePath, R"([{"startLevel": 6, "endLevel": 9, "slotConfigs": {}}])");
    EXPECT_TRUE(SlotConfigManager::GetSlotConfigsByLevel(3)) << "still the cached table";
    SlotConfigManager::ClearCache();
    EXPECT_FALSE(SlotConfigManager::GetSlotConfigsByLevel(3));
    // Level 7 is in the new range 6 to 9, which shows the file was read again and not merely
    // forgotten.
    EXPECT_TRUE(SlotConfigManager::GetSlotConfigsByLevel(7));

    // Valid JSON with no ranges at all; it is reported with the same warning as a table that
    // failed to load.
    WriteResource(kTablePath, "[]");
    SlotConfigManager::ClearCache();
    engine::ScopedLogCapture log;
    EXPECT_FALSE(SlotConfigManager::GetSlotConfigsByLevel(7));
    EXPECT_TRUE(log.Contains("未找到SlotConfig配置数据", engine::LogLevel::Warning)) << "an empty table";
}

TEST_F(SlotConfigTest, TheShippedTableReads)
{
    // No table is written here, so the query reads the one that comes with the fixture's
    // resources, and it must load without an error.
    engine::ScopedLogCapture log;
    EXPECT_TRUE(SlotConfigManager::GetSlotConfigsByLevel(1));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

} // namespace
