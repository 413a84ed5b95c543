// The level-run record: defaults of an empty object, the pieces' defaults and queries, enumerations as
// integers, and a whole record written and read back.
#include "shell/level/GameLevelConfig.h"

#include "engine/json/JsonRecord.h"

#include <gtest/gtest.h>

namespace {

// Checks how the level record is read from JSON and written back. Read parses a text that is
// expected to be valid and returns the record; on a failure it reports the text and the parser's
// error, and the test carries on with whatever the record then holds. The tests move from an empty
// object through missing and null members to element queries, then to a full round trip and a
// rejected input. Each works on its own local records, so their order does not matter.
GameLevelConfig Read(const std::string& text)
{
    GameLevelConfig record;
    std::string error;
    EXPECT_TRUE(engine::FromJsonText(text, record, &error)) << text << ": " << error;
    return record;
}

TEST(GameLevelConfigTest, AnEmptyObjectGivesTheDefaultRecord)
{
    const GameLevelConfig record = Read("{}");
    EXPECT_EQ(record.levelId, 0);
    EXPECT_EQ(record.scale, 1.0);
    EXPECT_EQ(record.Scale(), 1.0f);
    EXPECT_EQ(record.gameTime, 180);
    EXPECT_EQ(record.step, 30);
    EXPECT_EQ(record.width, 8);
    EXPECT_EQ(record.height, 8);
    EXPECT_TRUE(record.unableList.empty());
    EXPECT_TRUE(record.blockConfigs.empty());
    EXPECT_TRUE(record.blindQueues.empty());
}

TEST(GameLevelConfigTest, PiecesKeepTheirDefaultsAndListsAreNeverNone)
{
    // The first block leaves its lists out and the second sets them to null; both must end with
    // empty lists. The inner [] checks that an empty queue still keeps its place, giving two
    // queues.
    const GameLevelConfig record = Read(R"({"blockConfigs": [{}, {"Elements": null, "Attachments": null}],
        "blindQueues": [[{}], []], "scale": 0.85})");
    ASSERT_EQ(record.blockConfigs.size(), 2u);
    for (const BlockConfig& block : record.blockConfigs) {
        EXPECT_EQ(block.UniqId, -1);
        EXPECT_EQ(block.GroupId, 0);
        EXPECT_EQ(block.BlockType, BlockType::Block);
        EXPECT_EQ(block.Color, BlockColor::Lemon);
        EXPECT_EQ(block.Direction, TargetDirection::None);
        EXPECT_TRUE(block.Elements.empty());
        EXPECT_TRUE(block.Attachments.empty());
    }
    ASSERT_EQ(record.blindQueues.size(), 2u);
    ASSERT_EQ(record.blindQueues[0].size(), 1u);
    EXPECT_FALSE(record.blindQueues[0][0].IsHidden);
    // 0.85 has no exact binary form, so the comparison allows for float rounding, unlike the exact
    // 1.0 in the default test.
    EXPECT_FLOAT_EQ(record.Scale(), 0.85f);

    // The lambda fills a local that can be changed and returns it, which lets the element itself
    // be const.
    const BlockElementInfo element = [] {
        BlockElementInfo info;
        EXPECT_TRUE(engine::FromJsonText(R"({"ElementType": 1, "Count": 2})", info));
        return info;
    }();
    EXPECT_TRUE(element.Active) << "an element without Active is in force";
    EXPECT_EQ(element.ElementType, BlockElementType::Ice);
}

TEST(GameLevelConfigTest, ElementQueriesSeeInactiveElementsAndAnswerTheFirst)
{
    BlockConfig block;
    // Two elements share type 3 and differ in LinkId and Active, so the result tells which one a
    // query picked.
    ASSERT_TRUE(engine::FromJsonText(R"({"Elements": [
        {"ElementType": 3, "LinkId": 1, "Active": false},
        {"ElementType": 3, "LinkId": 2},
        {"ElementType": 1, "Count": 3}]})",
                                     block));
    EXPECT_TRUE(block.ElementEnable(BlockElementType::Key)) << "inactive counts";
    EXPECT_TRUE(block.ElementEnable(BlockElementType::Ice));
    EXPECT_FALSE(block.ElementEnable(BlockElementType::Lock));
    ASSERT_NE(block.GetElementInfo(BlockElementType::Key), nullptr);
    // The inactive first entry, LinkId 1, is returned rather than the active one with LinkId 2:
    // position decides, and a caller that needs an element in force has to look at Active itself.
    EXPECT_EQ(block.GetElementInfo(BlockElementType::Key)->LinkId, 1);
    // A type the block does not hold gives null, so callers must test the pointer before using it.
    EXPECT_EQ(block.GetElementInfo(BlockElementType::Question), nullptr);
}

TEST(GameLevelConfigTest, EnumerationsAreIntegersAndARecordRoundTrips)
{
    GameLevelConfig record;
    record.levelId = 12;
    record.step = 45;
    BlockConfig storage;
    storage.UniqId = 4;
    storage.BlockType = BlockType::Storage;
    storage.Direction = TargetDirection::Left;
    storage.Color = BlockColor::Black;
    storage.Attachments.push_back({0, BlockColor::Teal, true});
    BlockElementInfo lock;
    lock.ElementType = BlockElementType::Lock;
    lock.Color = BlockColor::Red;
    // Differs from the default of true, so reading false back later proves that the value was
    // written and not filled in.
    lock.Active = false;
    storage.Elements.push_back(lock);
    record.blockConfigs.push_back(storage);
    BlockConfig barrier;
    barrier.BlockType = BlockType::Barrier;
    barrier.OriginState = 15;
    record.blockConfigs.push_back(barrier);
    // One queue of two entries, with values given in the order the fields are declared; the last
    // one is IsHidden.
    record.blindQueues = {{{1, BlockColor::Pink, false}, {1, BlockColor::Blue, true}}};

    const engine::Json json = engine::ToJson(record);
    // Plain numbers are compared, not enumerators, so renumbering an enumeration fails here.
    // Stored levels hold these integers and would change meaning without any read error.
    EXPECT_EQ(json["blockConfigs"][0]["BlockType"], 3);
    EXPECT_EQ(json["blockConfigs"][0]["Direction"], 3);
    EXPECT_EQ(json["blockConfigs"][0]["Color"], 11);
    EXPECT_EQ(json["blockConfigs"][0]["Elements"][0]["ElementType"], 4);
    EXPECT_EQ(json["blockConfigs"][1]["BlockType"], 2);
    EXPECT_EQ(json["blindQueues"][0][1]["Color"], 4);

    const GameLevelConfig back = Read(engine::DumpJson(json));
    // Compares the JSON of both records, which covers every written field without needing an
    // equality operator on the record.
    EXPECT_EQ(engine::ToJson(back), json);
    EXPECT_EQ(back.blockConfigs[0].BlockType, BlockType::Storage);
    EXPECT_FALSE(back.blockConfigs[0].Elements[0].Active);
    EXPECT_TRUE(back.blindQueues[0][1].IsHidden);
}

TEST(GameLevelConfigTest, AFieldOfTheWrongTypeFailsNamingIt)
{
    GameLevelConfig record;
    std::string error;
    // The valid levelId stands beside a bad field nested in a block, so the last check can show
    // that no part of a failed read reaches the caller's record.
    EXPECT_FALSE(engine::FromJsonText(R"({"levelId": 3, "blockConfigs": [{"Row": "two"}]})", record, &error));
    EXPECT_NE(error.find("Row"), std::string::npos) << error;
    EXPECT_EQ(record.levelId, 0) << "a failed read leaves the record as it was";
}

} // namespace
