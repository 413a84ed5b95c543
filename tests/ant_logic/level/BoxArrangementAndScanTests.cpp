/*
 * Covers two helpers around the boxes of a level. The first decides whether a new box list is only
 * a rearrangement of the old one, by comparing sorted contents that leave the column out. The
 * second pulls column counts and colour statistics straight from JSON text without building a
 * level, so its results depend on how the text is laid out. Refusal messages are compared in full,
 * so a change of wording must be made here too.
 */
#include "ant_logic/level/BoxArrangementMath.h"
#include "ant_logic/level/BoxColumnScanMath.h"

#include "EditFixtures.h"
#include "LevelFixtures.h"

#include "ant_logic/level/AntLevelJson.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using EditFixtures::Box;

TEST(BoxArrangement, AcceptsOnlyMovedBoxes)
{
    const AntLevelConfig cfg = EditFixtures::Workshop();
    RecordList<AntBoxConfig> shuffled = cfg.boxes;
    std::reverse(shuffled->begin(), shuffled->end());
    for (auto& box : *shuffled) {
        // Column 0 swaps with column 2 and column 1 stays. Together with the reversal this moves
        // boxes about but leaves their contents alone.
        box->col = 2 - box->col;
    }
    // No value means the list is accepted; a refusal returns its message.
    EXPECT_EQ(BoxArrangementMath::ValidateReplacement(&cfg, shuffled), std::nullopt);

    // Changes a fresh copy of the valid list, so that each case carries one fault and the cases do
    // not affect each other.
    const auto with = [&](auto change) {
        RecordList<AntBoxConfig> boxes = cfg.boxes;
        change(*boxes);
        return boxes;
    };
    const std::string changed = "盒身内容变化——换排只许改盒子位置,色/蚂蚁数/盒身机关字段必须逐盒保持(每色 ΣantCount "
                                "守恒随内容多重集不变结构性保持)";
    // Box numbers in the messages are list indices from 0. An ant count of 0 also alters the
    // content, yet it gets its own message, so that check has to run before the contents are
    // compared.
    const std::pair<RecordList<AntBoxConfig>, std::string> cases[] = {
        {std::nullopt, "新排列为空——没有盒子可替换"},
        {std::vector<std::optional<AntBoxConfig>>{}, "新排列为空——没有盒子可替换"},
        {with([](auto& b) { b.pop_back(); }), "盒数不符:当前 10 盒,新排列 9 盒(换排不改盒数)"},
        {with([](auto& b) { b[3].reset(); }), "新排列第 3 盒为 null"},
        {with([](auto& b) { b[4]->antCount = 0; }), "新排列第 4 盒蚂蚁数 0 非法(须 ≥ 1)"},
        {with([](auto& b) { b[5]->col = 3; }), "新排列第 5 盒落在列 3——越界(关卡共 3 列)"},
        {with([](auto& b) { b[0]->antCount = 11; }), changed},
        {with([](auto& b) { b[0]->IsQuestionMark = true; }), changed},
        {with([](auto& b) { b[1]->ConnectIdx = 1; }), changed},
    };
    for (const auto& [boxes, message] : cases) {
        EXPECT_EQ(BoxArrangementMath::ValidateReplacement(&cfg, boxes), message) << message;
    }
    // Fields outside the content may change.
    EXPECT_EQ(BoxArrangementMath::ValidateReplacement(&cfg, with([](auto& b) { b[0]->specialStatus = 16; })),
              std::nullopt);
    EXPECT_EQ(BoxArrangementMath::ValidateReplacement(nullptr, cfg.boxes), "关卡不存在");
    AntLevelConfig none;
    none.boxColumns = 1;
    // A level without a box list counts as having 0 boxes rather than being an error of its own.
    EXPECT_EQ(BoxArrangementMath::ValidateReplacement(&none, std::vector<std::optional<AntBoxConfig>>{Box(0, 3)}),
              "盒数不符:当前 0 盒,新排列 1 盒(换排不改盒数)");
}

TEST(BoxArrangement, ContentIsSortedByItsFiveFields)
{
    AntBoxConfig q = Box(0, 5, 2);
    q.IsQuestionMark = true;
    AntBoxConfig linked = Box(1, 5, 2);
    linked.ConnectCol = 1;
    linked.ConnectIdx = 0;
    const RecordList<AntBoxConfig> boxes =
        std::vector<std::optional<AntBoxConfig>>{q, Box(2, 9, 1), std::nullopt, linked, Box(0, 5, 2)};
    using C = BoxArrangementMath::BoxContent;
    // The order of comparison is colour, ant count, question mark, partner column, partner slot.
    // The linked box therefore comes before the question mark box, since false sorts before true.
    // The null entry is left out.
    EXPECT_EQ(
        BoxArrangementMath::ContentMultiset(boxes),
        (std::vector<C>{{1, 9, false, -1, -1}, {2, 5, false, -1, -1}, {2, 5, false, 1, 0}, {2, 5, true, -1, -1}}));
    EXPECT_TRUE(BoxArrangementMath::ContentMultiset(std::nullopt).empty());
}

TEST(BoxColumnScan, ReadsTheColumnCountFromTheRawText)
{
    // The scan falls back to 3 when it finds no usable positive number. Digits must follow the
    // colon directly, so a space already leads to the fallback; reading stops at the first other
    // character, and a number too large ends at the int maximum.
    const std::pair<std::optional<std::string_view>, int> cases[] = {
        {std::nullopt, 3},
        {"{}", 3},
        {R"({"boxColumns":0})", 3},
        {R"({"boxColumns": 5})", 3},
        {R"({"boxColumns":-5})", 3},
        {R"({"boxColumns":7,"boxes":[]})", 7},
        {R"({"boxColumns":12x})", 12},
        {R"({"BoxColumns":4})", 3},
        {R"({"boxColumns":99999999999999})", 2147483647},
    };
    for (const auto& [text, columns] : cases) {
        EXPECT_EQ(BoxColumnScanMath::ScanBoxColumns(text), columns) << text.value_or("(null)");
    }
}

TEST(BoxColumnScan, CountsBoxesPerColumnAndColour)
{
    // The writer puts no spaces into its text, which suits a scan that reads digits right behind
    // the colon.
    const std::string text = AntLevelJson::Write(LevelFixtures::Fixture("1003"));
    // The leftover entry proves that the maps are emptied before counting.
    std::map<int, int> totals{{9, 9}};
    std::map<int, std::map<int, int>> colors;
    BoxColumnScanMath::ScanBoxColumnStats(text, totals, colors);
    EXPECT_EQ(totals, (std::map<int, int>{{0, 3}, {1, 4}, {2, 4}}));
    // Boxes are counted here, not ants: in column 0 one box of colour 5 and two of colour 12 make
    // the total of 3.
    EXPECT_EQ(colors,
              (std::map<int, std::map<int, int>>{{0, {{5, 1}, {12, 2}}}, {1, {{5, 3}, {12, 1}}}, {2, {{5, 4}}}}));

    // A box without a column counts in column 0; colour 0 is not a colour; the list ends at the first "]".
    BoxColumnScanMath::ScanBoxColumnStats(
        R"({"boxes":[{"antCount":3},{"col":2,"color":0},{"col":1,"color":4}],"x":[{"col":5}]})", totals, colors);
    EXPECT_EQ(totals, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(colors, (std::map<int, std::map<int, int>>{{1, {{4, 1}}}}));

    // A missing text, a text without boxes and a list that is never closed all leave the maps
    // empty, although both hold entries from the call before.
    for (const std::optional<std::string_view> text :
         {std::optional<std::string_view>{}, std::optional<std::string_view>{"{}"},
          std::optional<std::string_view>{R"({"boxes":[{"col":1})"}}) {
        BoxColumnScanMath::ScanBoxColumnStats(text, totals, colors);
        EXPECT_TRUE(totals.empty());
        EXPECT_TRUE(colors.empty());
    }
}

} // namespace
