/*
 * Feeds JSON texts to the level reader and checks the record, the error or the warnings that come
 * back, then writes records out and reads them again. Reading yields either a level or an error
 * message, while unknown keys only produce warnings. The record keeps a missing list, an empty
 * list and a null entry apart, and the round trips depend on the writer keeping them apart too.
 * Size and nesting limits are tested at the limit and just past it.
 */
#include "ant_logic/level/AntLevelJson.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadResource(const std::string& path)
{
    // Binary mode hands the bytes over untouched. A file that cannot be opened gives an empty
    // text, which the reader then refuses as not parsing.
    std::ifstream in(std::string(ANT_RESOURCES_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

AntLevelConfig MustRead(const std::string& text)
{
    const AntLevelReadResult result = AntLevelJson::Read(text);
    // A failed read is reported here with the reader's own message, and an empty level goes back
    // to the caller. EXPECT is used because ASSERT cannot leave a function that returns a value.
    EXPECT_TRUE(result.Level.has_value()) << result.Error;
    return result.Level.value_or(AntLevelConfig{});
}

} // namespace

TEST(AntLevelJson, ReadsTheFallbackLevel)
{
    const AntLevelConfig level = MustRead(ReadResource("Configs/Ant/1001.json"));
    EXPECT_EQ(level.levelId, 1001);
    EXPECT_EQ(level.pixelRows, 6);
    EXPECT_EQ(level.pixelCols, 6);
    // The lines below dereference these optionals, so the test has to stop here when one is unset.
    ASSERT_TRUE(level.pixels && level.boxes && level.palette);
    EXPECT_EQ(level.pixels->size(), 36u);
    EXPECT_EQ(level.boxColumns, 2);
    ASSERT_EQ(level.boxes->size(), 4u);
    // Two dereferences are needed: one for the optional list and one for the optional entry in it.
    const AntBoxConfig& box = *(*level.boxes)[1];
    EXPECT_EQ(box.col, 0);
    EXPECT_EQ(box.antCount, 8);
    EXPECT_EQ(box.color, 15);
    EXPECT_EQ(box.ConnectCol, -1);
    EXPECT_EQ(box.ConnectIdx, -1);
    EXPECT_FALSE(box.IsConnectBox());
    EXPECT_FALSE(level.iceBlocks.has_value());
    EXPECT_FALSE(level.unsupportedMechanics.has_value());
}

TEST(AntLevelJson, KeepsAbsentEmptyAndNullApart)
{
    // The palette is present but empty, the first pixel is a null entry, and iceBlocks is null as
    // a whole, which reads the same as a missing key.
    const AntLevelConfig level = MustRead(
        R"({"palette":[],"pixels":[null,{"r":1,"c":2,"color":3,"IsHidden":true}],"boxes":[{"col":1,"ConnectCol":2}],)"
        R"("keys":[{"color":4,"id":1}],"iceBlocks":null})");
    ASSERT_TRUE(level.palette.has_value());
    EXPECT_TRUE(level.palette->empty());
    // The null entry keeps its place, so the indices of later entries do not shift.
    ASSERT_EQ(level.pixels->size(), 2u);
    EXPECT_FALSE((*level.pixels)[0].has_value());
    EXPECT_EQ(*(*level.pixels)[1], (PixelEntry{1, 2, 3, true}));
    const AntBoxConfig& box = *(*level.boxes)[0];
    EXPECT_EQ(box.ConnectCol, 2);
    // A missing partner slot stays at -1, and a partner column alone does not make the box
    // connected.
    EXPECT_EQ(box.ConnectIdx, -1);
    EXPECT_FALSE(box.IsConnectBox());
    EXPECT_FALSE((*level.keys)[0]->cells.has_value());
    EXPECT_FALSE(level.iceBlocks.has_value());
    EXPECT_FALSE(level.boxColumns != 0);
}

TEST(AntLevelJson, KeysAreCaseSensitiveUnknownKeysIgnoredFirstRepeatWins)
{
    // The second levelId holds an object, which would be an error for an integer key. It is passed
    // over without a type check because the first value has already been taken.
    const AntLevelConfig level =
        MustRead(R"({"levelId":5,"pixels":[{"isHidden":true,"r":2,"r":9,"extra":{"a":[1,{"b":2}]}}],)"
                 R"("levelId":{"nested":[1,2]},"boxColumns":3,"BoxColumns":9})");
    EXPECT_EQ(level.levelId, 5);
    EXPECT_EQ(level.boxColumns, 3);
    const PixelEntry& p = *(*level.pixels)[0];
    // The text spells the key isHidden, so the field keeps its default.
    EXPECT_FALSE(p.IsHidden);
    EXPECT_EQ(p.r, 2);
}

TEST(AntLevelJson, UnknownKeysAreNamedAndTheTopObjectsAreWrittenBack)
{
    const AntLevelReadResult read = AntLevelJson::Read(
        R"({"levelId":5,"author":{"name":"Mo","at":[1,2]},"BoxColumns":9,"boxes":[{"col":0,"Color":2,"note":[1]}],)"
        R"("caves":[{"id":1,"cells":[{"r":0,"c":0,"C":1}],"items":[{"color":1,"amount":2,"Amount":3}]}]})");
    ASSERT_TRUE(read.Level.has_value()) << read.Error;
    // Each warning gives the path to the object holding the key. The hint appears for keys that
    // differ from a known one only in case; "author" and "note" get none.
    EXPECT_EQ(read.Warnings, (std::vector<std::string>{
                                 R"(unknown key "author")",
                                 R"(unknown key "BoxColumns" (did you mean "boxColumns"?))",
                                 R"(boxes[0]: unknown key "Color" (did you mean "color"?))",
                                 R"(boxes[0]: unknown key "note")",
                                 R"(caves[0].cells[0]: unknown key "C" (did you mean "c"?))",
                                 R"(caves[0].items[0]: unknown key "Amount" (did you mean "amount"?))",
                             }));
    // A hint is only advice: the value under the misspelt key is not taken over.
    EXPECT_EQ(read.Level->boxColumns, 0);
    EXPECT_EQ((*read.Level->boxes)[0]->color, 0);

    // The top object's unknown keys come back after the known ones, as they stood.
    const std::string written = AntLevelJson::Write(*read.Level);
    EXPECT_NE(written.find(R"("author":{"name":"Mo","at":[1,2]},"BoxColumns":9})"), std::string::npos) << written;
    // Unknown keys of nested objects are dropped when writing; only those of the top object are
    // kept.
    EXPECT_EQ(written.find("note"), std::string::npos);
    const AntLevelReadResult again = AntLevelJson::Read(written);
    ASSERT_TRUE(again.Level.has_value());
    EXPECT_EQ(*again.Level, *read.Level);
    // A level without unknown keys must still have none after a round trip, so the writer's own
    // keys must all be known to the reader.
    EXPECT_TRUE(MustRead(AntLevelJson::Write(MustRead(R"({"levelId":1})"))).UnknownKeys.empty());
}

TEST(AntLevelJson, BadInputGivesAMessageInsteadOfARecord)
{
    struct Case {
        // A std::string, not a char pointer, because two of the texts contain a NUL that would cut
        // a C string short.
        std::string text;
        const char* mentions;
    };
    using namespace std::string_literals;
    // The s suffix keeps the bytes behind an embedded NUL. Positions in the messages count from 0:
    // {"levelId":1} fills bytes 0 to 12, so the NUL after it is byte 13.
    const Case cases[] = {
        {R"({"levelId":1,)", "does not parse"},
        {R"([1,2])", "not a JSON object"},
        {R"({"pixelRows":2147483648})", "pixelRows does not fit"},
        {R"({"pixelRows":-2147483649})", "pixelRows does not fit"},
        {R"({"pixelRows":2.5})", "pixelRows is not an integer"},
        {R"({"boxes":[{"col":"0"}]})", "boxes[0].col is not an integer"},
        {R"({"boxes":[{"IsQuestionMark":1}]})", "boxes[0].IsQuestionMark is not true or false"},
        {R"({"pixels":{"r":1}})", "pixels is not a list"},
        {R"({"pixels":[3]})", "pixels[0] is not an object"},
        {R"({"caves":[{"cells":[null]}]})", "caves[0].cells[0] is not a cell reference"},
        {R"({"unsupportedMechanics":4})", "unsupportedMechanics is not a text"},
        {"", "does not parse"},
        {"{\"levelId\":1}\0{\"levelId\":2}"s, "NUL byte at byte 13"},
        {"{\"levelId\":1,\"x\":\"a\0\"}"s, "NUL byte at byte 19"},
        {R"({"pixelRows":1000000000,"pixelCols":1000000000})", "larger than 1000 cells per side"},
        {R"({"pixelRows":10,"pixelCols":1001})", "10×1001 is larger than 1000 cells per side"},
        {R"({"boxColumns":1001})", "1001 box columns, more than 1000"},
    };
    for (const Case& c : cases) {
        const AntLevelReadResult result = AntLevelJson::Read(c.text);
        EXPECT_FALSE(result.Level.has_value()) << c.text;
        // Only a fragment of the message is required, so the wording around it may change.
        EXPECT_NE(result.Error.find(c.mentions), std::string::npos) << c.text << " -> " << result.Error;
    }
    // The smallest 32-bit integer is still read: the size limit works upward only, and negative
    // rows are not refused here.
    EXPECT_EQ(MustRead(R"({"pixelRows":-2147483648})").pixelRows, INT32_MIN);
    // The limits themselves are read.
    EXPECT_EQ(MustRead(R"({"pixelRows":1000,"pixelCols":1000,"boxColumns":1000})").boxColumns, 1000);

    // Nesting: 512 levels are read (an unknown key may hold them), 513 are refused.
    const auto nested = [](int depth) {
        return R"({"levelId":1,"deep":)" + std::string(static_cast<std::size_t>(depth - 1), '[') +
               std::string(static_cast<std::size_t>(depth - 1), ']') + "}";
    };
    EXPECT_TRUE(AntLevelJson::Read(nested(AntLevelJson::MaxDepth)).Level.has_value());
    const AntLevelReadResult deep = AntLevelJson::Read(nested(AntLevelJson::MaxDepth + 1));
    EXPECT_FALSE(deep.Level.has_value());
    EXPECT_NE(deep.Error.find("nested deeper than 512 levels"), std::string::npos) << deep.Error;
    // Very deep text must end in an error as well; recursion without a limit could exhaust the
    // stack on it.
    EXPECT_FALSE(AntLevelJson::Read(std::string(100000, '[')).Level.has_value());
}

TEST(AntLevelJson, WriterIsCompactDeclarationOrderAndRoundTrips)
{
    AntLevelConfig level;
    level.levelId = 7;
    level.pixelRows = 2;
    level.pixelCols = 3;
    level.pixels.emplace();
    level.pixels->push_back(PixelEntry{0, 1, 4, false});
    // An entry without a value has to be written as null, not skipped, or the following entries
    // would move up.
    level.pixels->push_back(std::nullopt);
    level.palette.emplace();
    level.boxColumns = 1;
    level.boxes.emplace();
    AntBoxConfig box;
    box.antCount = 1;
    box.color = 4;
    box.specialStatus = 66;
    level.boxes->push_back(box);
    level.keys.emplace();
    // The last member stays unset, and the check on the keys text below shows that no key is
    // written for it.
    level.keys->push_back(KeyClusterConfig{4, 1, std::vector<PixelRef>{{1, 1}}, std::nullopt});
    level.caves.emplace();
    // Both lists are present but empty. With std::in_place the optional holds an empty list;
    // without it the list would count as missing.
    level.caves->push_back(CaveConfig{3, std::vector<PixelRef>{}, RecordList<CaveItemConfig>(std::in_place)});
    level.unsupportedMechanics = "传送门";

    const std::string text = AntLevelJson::Write(level);
    EXPECT_EQ(text.find(' '), std::string::npos);
    EXPECT_EQ(
        text.rfind(
            R"({"levelId":7,"pixelRows":2,"pixelCols":3,"pixels":[{"r":0,"c":1,"color":4,"IsHidden":false},null],"palette":[],"boxColumns":1,"boxes":[{"col":0,)",
            0),
        0u)
        << text;
    EXPECT_NE(text.find(R"("keys":[{"color":4,"id":1,"cells":[{"r":1,"c":1}]}])"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("unsupportedMechanics":"传送门")"), std::string::npos);
    // A list that was never set leaves no key behind, unlike the empty palette, which is written
    // as [].
    EXPECT_EQ(text.find("iceBlocks"), std::string::npos);

    EXPECT_EQ(MustRead(text), level);
    const AntLevelConfig sample = MustRead(ReadResource("Configs/Ant/1001.json"));
    // The records are compared, not the texts, so the layout of the resource file does not matter.
    EXPECT_EQ(MustRead(AntLevelJson::Write(sample)), sample);
}
