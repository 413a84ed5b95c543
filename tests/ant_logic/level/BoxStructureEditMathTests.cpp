/*
 * Runs box and column edits on small hand-built levels and compares queue text, pipe ranges,
 * partner pointers, notes and refusals with fixed expectations. An edit changes the level in
 * place, returns a refusal text or nothing, and reports a dissolved pair through the note
 * argument. Two kinds of position are in play: a rank counts the boxes of a column, a slot counts
 * boxes and placeholders together. After the targeted cases, a sweep over a grid of arguments
 * checks that refused edits change nothing and accepted ones leave a consistent level.
 */
#include "ant_logic/level/BoxStructureEditMath.h"

#include "EditFixtures.h"

#include <gtest/gtest.h>

namespace {

namespace S = BoxStructureEditMath;
using EditFixtures::Box;
using EditFixtures::Describe;
using EditFixtures::DescribeAll;
using EditFixtures::StructureProblem;
using EditFixtures::Workshop;
using Note = std::optional<std::string>;

constexpr const char* Removed = "搭档盒被删,连接对已自动解除(需要的话重「连」新搭档)";
constexpr const char* Separated = "同列连接对被挪散(同列搭档必须相邻),已自动解除——需要的话重新「连」或挪回相邻";

TEST(BoxStructureEdit, TheWorkshopFixtureIsAValidLevel)
{
    const AntLevelConfig cfg = Workshop();
    EXPECT_TRUE(LevelValidator::Validate(cfg).Ok) << LevelValidator::Validate(cfg).Reason.value_or("");
    // Partners are written as column.slot, and slots count placeholders: b stands behind a (slot
    // 0) and the lock (slot 1), so h points at 0.2 although b has rank 1.
    EXPECT_EQ(DescribeAll(cfg), (std::vector<std::string>{"a L b:2.0 c", "d e f H g", "h:0.2 i:2.2 j:2.1"}));
}

TEST(BoxStructureEdit, AddingABoxKeepsPlaceholdersInFrontOfTheRankTheyGuard)
{
    struct Case {
        const char* what;
        std::vector<int> cols; // one box per entry, ants 10, 11, ...
        std::vector<LockConfig> locks;
        std::vector<HammerConfig> hammers;
        int rank;
        std::string before;
        std::string after;
    };
    // The new box goes directly in front of the box that holds the rank, behind any placeholder
    // before it: rank 1 in a H b gives a H + b. Rank 0 in a L b pushes the lock from slot 1 to 2.
    // A rank at or past the box count, such as 9 with two boxes, appends at the very end.
    const Case cases[] = {
        {"lock at the head", {0}, {{0, 0, 1, 0}}, {}, 0, "L a", "L + a"},
        {"lock between boxes", {0, 0}, {{0, 1, 1, 0}}, {}, 0, "a L b", "+ a L b"},
        {"behind a trailing hammer", {0}, {}, {{0, 1}}, 1, "a H", "a H +"},
        {"past the end", {0, 0}, {}, {{0, 1}}, 9, "a H b", "a H b +"},
        {"the hammer stays in front of the rank it guards", {0, 0}, {}, {{0, 1}}, 1, "a H b", "a H + b"},
    };
    for (const Case& c : cases) {
        AntLevelConfig cfg;
        cfg.boxColumns = 1;
        cfg.boxes.emplace();
        for (std::size_t i = 0; i < c.cols.size(); ++i) {
            cfg.boxes->push_back(Box(c.cols[i], 10 + static_cast<int>(i)));
        }
        if (!c.locks.empty()) {
            cfg.locks.emplace(c.locks.begin(), c.locks.end());
        }
        if (!c.hammers.empty()) {
            cfg.hammers.emplace(c.hammers.begin(), c.hammers.end());
        }
        // Adding is refused for a colour without pixels, so colour 1 has to be painted before the
        // edit.
        EditFixtures::PaintFor(cfg);
        ASSERT_EQ(Describe(cfg, 0), c.before) << c.what;
        // The leftover text shows that a successful call clears the note instead of leaving an old
        // one standing.
        Note note = "stale";
        EXPECT_EQ(S::TryAddBox(cfg, 0, c.rank, 1, note), std::nullopt) << c.what;
        EXPECT_EQ(note, std::nullopt) << c.what;
        EXPECT_EQ(Describe(cfg, 0), c.after) << c.what;
    }
}

TEST(BoxStructureEdit, AddingABoxRefusesWhatWouldBreakTheLevel)
{
    AntLevelConfig cfg = Workshop();
    const AntLevelConfig before = cfg;
    Note note;
    EXPECT_EQ(S::TryAddBox(cfg, 3, 0, 1, note), "列 3 不存在");
    EXPECT_EQ(S::TryAddBox(cfg, -1, 0, 1, note), "列 -1 不存在");
    EXPECT_EQ(S::TryAddBox(cfg, 0, -1, 1, note), "落点盒序 -1 非法(负值)");
    EXPECT_EQ(S::TryAddBox(cfg, 0, 0, 2, note), "色 2 没有像素/大块——加盒必然破坏守恒(先在像素页画该色)");
    EXPECT_EQ(cfg, before);

    // A level without a box list gets one with the new box and nothing else.
    AntLevelConfig empty;
    empty.boxColumns = 2;
    empty.pixels.emplace(1, PixelEntry{0, 0, 4, false});
    EXPECT_EQ(S::TryAddBox(empty, 1, 5, 4, note), std::nullopt);
    ASSERT_TRUE(empty.boxes.has_value());
    ASSERT_EQ(empty.boxes->size(), 1u);
    EXPECT_EQ(*(*empty.boxes)[0], Box(1, 1, 4));
}

TEST(BoxStructureEdit, InsertionsAndRemovalsMoveThePipeRange)
{
    // Column 1 is d e f H g with the pipe over slots 1..2.
    struct Case {
        const char* what;
        int rank;        // TryAddBox rank in column 1, or -1
        int removeIndex; // TryRemoveBoxAt index, or -1
        PipeConfig pipe;
        std::string column;
    };
    // The pipe starts as {1, 1, 2}. A box in front of d moves its start from 1 to 2; a box at the
    // start slot itself joins the range, so the count becomes 3. Rank 3 falls between H and g,
    // behind slot 2, and leaves the range alone. Removing e (index 4) leaves f as the one box in
    // it.
    const Case cases[] = {
        {"insert in front of the guard", 0, -1, {1, 2, 2}, "+ d e f H g"},
        {"insert at the start joins", 1, -1, {1, 1, 3}, "d + e f H g"},
        {"insert inside the range", 2, -1, {1, 1, 3}, "d e + f H g"},
        {"insert behind the range stays out", 3, -1, {1, 1, 2}, "d e f H + g"},
        {"remove inside the range", -1, 4, {1, 1, 1}, "d f H g"},
        {"remove behind the range", -1, 6, {1, 1, 2}, "d e f H"},
    };
    for (const Case& c : cases) {
        AntLevelConfig cfg = Workshop();
        Note note;
        if (c.rank >= 0) {
            EXPECT_EQ(S::TryAddBox(cfg, 1, c.rank, 1, note), std::nullopt) << c.what;
        } else {
            EXPECT_EQ(S::TryRemoveBoxAt(cfg, c.removeIndex, note), std::nullopt) << c.what;
        }
        EXPECT_EQ(*(*cfg.pipes)[0], c.pipe) << c.what;
        EXPECT_EQ(Describe(cfg, 1), c.column) << c.what;
        // Not the full validator: an added or removed box changes the ant total while the painted
        // pixels stay, so the colours no longer balance.
        EXPECT_EQ(StructureProblem(cfg), std::nullopt) << c.what;
    }

    // The guard box in front of a pipe that starts at slot 2 can go: the pipe starts one earlier.
    AntLevelConfig cfg = Workshop();
    (*cfg.pipes)[0] = PipeConfig{1, 2, 1};
    Note note;
    EXPECT_EQ(S::TryRemoveBoxAt(cfg, 3, note), std::nullopt);
    EXPECT_EQ(*(*cfg.pipes)[0], (PipeConfig{1, 1, 1}));
}

TEST(BoxStructureEdit, RefusesToTakeAPipesGuardAtTheHeadOrItsLastBox)
{
    AntLevelConfig cfg = Workshop();
    const AntLevelConfig before = cfg;
    Note note;
    // d is at slot 0 and the pipe starts at slot 1. Without d the start would drop to 0, and a
    // pipe may not start at the head; moving d away would do the same.
    EXPECT_EQ(
        S::TryRemoveBoxAt(cfg, 3, note),
        "列 1 槽 0 是管道守卫盒且管道已顶到列首——删/挪它会让 startPosition=0(管道永不在列首);先 ✕ 删管道或收缩区间");
    EXPECT_EQ(
        S::TryMoveBox(cfg, 3, 0, 0, note),
        "列 1 槽 0 是管道守卫盒且管道已顶到列首——删/挪它会让 startPosition=0(管道永不在列首);先 ✕ 删管道或收缩区间");
    EXPECT_EQ(cfg, before);

    (*cfg.pipes)[0] = PipeConfig{1, 2, 1};
    // With the range narrowed to f, taking f away would leave a box count of 0. The pipe has
    // changed since the first snapshot, so a new one is needed.
    const AntLevelConfig single = cfg;
    EXPECT_EQ(S::TryRemoveBoxAt(cfg, 5, note),
              "列 1 槽 2 是管道区间内最后一个盒——删/挪它会让 boxCount=0;先 ✕ 删管道或先挪走区间内其他盒");
    EXPECT_EQ(S::TryMoveBox(cfg, 5, 2, 0, note),
              "列 1 槽 2 是管道区间内最后一个盒——删/挪它会让 boxCount=0;先 ✕ 删管道或先挪走区间内其他盒");
    EXPECT_EQ(cfg, single);
    EXPECT_EQ(S::TryRemoveBoxAt(cfg, 99, note), "盒子不存在(面板已刷新,重试)");
}

TEST(BoxStructureEdit, RemovingABoxShiftsLaterPlaceholdersAndDissolvesItsPair)
{
    AntLevelConfig cfg = Workshop();
    Note note;
    // a leaves column 0: the lock moves to the head, b's partner follows b to its new slot.
    EXPECT_EQ(S::TryRemoveBoxAt(cfg, 0, note), std::nullopt);
    EXPECT_EQ(note, std::nullopt);
    EXPECT_EQ(DescribeAll(cfg), (std::vector<std::string>{"L b:2.0 c", "d e f H g", "h:0.1 i:2.2 j:2.1"}));

    // b goes: h is cleared, with the note.
    EXPECT_EQ(S::TryRemoveBoxAt(cfg, 0, note), std::nullopt);
    // The list has closed up, so index 0 is b this time; h would otherwise keep pointing at a box
    // that is gone.
    EXPECT_EQ(note, Removed);
    EXPECT_EQ(DescribeAll(cfg), (std::vector<std::string>{"L c", "d e f H g", "h i:2.2 j:2.1"}));
    EXPECT_EQ(StructureProblem(cfg), std::nullopt);
}

TEST(BoxStructureEdit, MovingKeepsCrossColumnPairsAndDissolvesSeparatedNeighbours)
{
    struct Case {
        const char* what;
        // index is the position in the level's box list; toRank is the rank the box ends up with
        // in the target column.
        int index, toCol, toRank;
        Note note;
        std::vector<std::string> columns;
    };
    // Partner pointers follow the new slots: b at rank 2 gives a L c b, so h changes from 0.2 to
    // 0.3. Moving j to the head puts h between it and i, and a same-column pair must be adjacent,
    // so it dissolves, while b follows h to slot 1. Sending i to column 0 makes the pair a
    // cross-column one, which needs no adjacency: i lands at slot 4 and j at slot 1.
    const Case cases[] = {
        {"a cross-column box to another column",
         1,
         1,
         0,
         std::nullopt,
         {"a L c", "b:2.0 d e f H g", "h:1.0 i:2.2 j:2.1"}},
        {"a cross-column box within its column",
         1,
         0,
         2,
         std::nullopt,
         {"a L c b:2.0", "d e f H g", "h:0.3 i:2.2 j:2.1"}},
        {"a neighbour away from its partner", 9, 2, 0, Separated, {"a L b:2.1 c", "d e f H g", "j h:0.2 i"}},
        {"neighbours swapped stay a pair", 9, 2, 1, std::nullopt, {"a L b:2.0 c", "d e f H g", "h:0.2 j:2.2 i:2.1"}},
        {"a neighbour into another column pairs across",
         8,
         0,
         3,
         std::nullopt,
         {"a L b:2.0 c i:2.1", "d e f H g", "h:0.2 j:0.4"}},
        {"into a pipe's range", 2, 1, 2, std::nullopt, {"a L b:2.0", "d e c f H g", "h:0.2 i:2.2 j:2.1"}},
    };
    for (const Case& c : cases) {
        AntLevelConfig cfg = Workshop();
        Note note = "stale";
        EXPECT_EQ(S::TryMoveBox(cfg, c.index, c.toCol, c.toRank, note), std::nullopt) << c.what;
        EXPECT_EQ(note, c.note) << c.what;
        EXPECT_EQ(DescribeAll(cfg), c.columns) << c.what;
        // A move keeps the ant total, so the colour balance must hold as well and the full
        // validator applies.
        EXPECT_TRUE(LevelValidator::Validate(cfg).Ok)
            << c.what << ": " << LevelValidator::Validate(cfg).Reason.value_or("");
    }
}

TEST(BoxStructureEdit, MoveAndNudgeRefusals)
{
    AntLevelConfig cfg = Workshop();
    const AntLevelConfig before = cfg;
    Note note;
    // The calls run in order while the array is built, on the same level, so a refusal that
    // changed something would show in the comparison below. The highest rank depends on the
    // target: with three boxes, a move within the column can take 0..2, but a box from another
    // column can also go behind the last one, 0..3.
    const std::pair<std::optional<std::string>, const char*> cases[] = {
        {S::TryMoveBox(cfg, 10, 0, 0, note), "盒子不存在(面板已刷新,重试)"},
        {S::TryMoveBox(cfg, 0, 3, 0, note), "目标列 3 越界 [0,3)"},
        {S::TryMoveBox(cfg, 0, 1, -1, note), "落点盒序 -1 非法(负值)"},
        {S::TryMoveBox(cfg, 0, 0, 3, note), "落点盒序 3 越界(列 0 现有 3 盒,同列挪动可取 0..2)"},
        {S::TryMoveBox(cfg, 0, 2, 4, note), "落点盒序 4 越界(目标列 2 现有 3 盒,可插 0..3)"},
        {S::TryNudgeBox(cfg, 0, 0, note), "delta 为 0(无操作)"},
        {S::TryNudgeBox(cfg, -1, 1, note), "盒子不存在(面板已刷新,重试)"},
        {S::TryNudgeBox(cfg, 0, -1, note), "已在列首(该盒是列内第一个盒,再上要先跨列挪)"},
        {S::TryNudgeBox(cfg, 2, 1, note), "已在列尾(该盒是列内最后一个盒,再下要先跨列挪)"},
        {S::TryNudgeBox(cfg, 1, -2, note), "已在列首(该盒是列内第一个盒,再上要先跨列挪)"},
    };
    for (const auto& [got, expected] : cases) {
        EXPECT_EQ(got, expected);
    }
    EXPECT_EQ(cfg, before);
    // The box's own rank is no move at all.
    EXPECT_EQ(S::TryMoveBox(cfg, 1, 0, 1, note), std::nullopt);
    EXPECT_EQ(cfg, before);
}

TEST(BoxStructureEdit, NudgeSwapsWithTheBoxDeltaRanksAway)
{
    AntLevelConfig cfg = Workshop();
    Note note;
    // d and f trade places; e between them stays; the pipe and the hammer keep their slots.
    EXPECT_EQ(S::TryNudgeBox(cfg, 3, 2, note), std::nullopt);
    // Delta counts boxes, so 2 takes d from rank 0 to f's place. A swap keeps the number of boxes
    // per column, and the pipe's slots still fit.
    EXPECT_EQ(Describe(cfg, 1), "f e d H g");
    EXPECT_EQ(*(*cfg.pipes)[0], (PipeConfig{1, 1, 2}));
    // i and j trade places: still neighbours, re-pointed.
    EXPECT_EQ(S::TryNudgeBox(cfg, 8, 1, note), std::nullopt);
    EXPECT_EQ(note, std::nullopt);
    // j now stands at slot 1 and points to 2, and i the reverse. Both pointers must be rewritten,
    // since the old ones would name each box's own slot.
    EXPECT_EQ(Describe(cfg, 2), "h:0.2 j:2.2 i:2.1");
    // h and j trade: i and j are now two apart and dissolved; b follows h.
    EXPECT_EQ(S::TryNudgeBox(cfg, 7, 1, note), std::nullopt);
    EXPECT_EQ(note, Separated);
    EXPECT_EQ(DescribeAll(cfg), (std::vector<std::string>{"a L b:2.1 c", "f e d H g", "j h:0.2 i"}));
    EXPECT_TRUE(LevelValidator::Validate(cfg).Ok);
}

TEST(BoxStructureEdit, RemovingAColumnMergesItsBoxesIntoTheOneBefore)
{
    AntLevelConfig cfg = Workshop();
    cfg.clamps.emplace(1, ClampConfig{2, 2});
    const AntLevelConfig withClamp = cfg;
    Note note;
    EXPECT_EQ(S::TryRemoveBoxColumn(cfg, 0, note), "列 0 含锁——机关并入邻列的落位无法定义;先在该列 ✕ 删光机关再删列");
    EXPECT_EQ(S::TryRemoveBoxColumn(cfg, 1, note),
              "列 1 含锤/管道——机关并入邻列的落位无法定义;先在该列 ✕ 删光机关再删列");
    EXPECT_EQ(S::TryRemoveBoxColumn(cfg, 3, note), "列 3 不存在");
    EXPECT_EQ(cfg, withClamp);

    // Without its lock, column 0 merges with column 1 into the new column 0 and the pairs follow.
    cfg = Workshop();
    // Without the lock b drops from slot 2 to slot 1, so h's pointer is corrected by hand to get a
    // valid starting level.
    cfg.locks.reset();
    (*cfg.boxes)[7]->ConnectIdx = 1; // b stands at slot 1 without the lock
    ASSERT_TRUE(LevelValidator::Validate(cfg).Ok);
    EXPECT_EQ(S::TryRemoveBoxColumn(cfg, 0, note), std::nullopt);
    EXPECT_EQ(note, std::nullopt);
    EXPECT_EQ(cfg.boxColumns, 2);
    // Column numbers drop by one but slots stay. The hammer remains at slot 3, which is now behind
    // a, b and c and ahead of d, and the pipe keeps slots 1..2, which now hold b and c. The boxes
    // of the removed column come first, and partners in column 2 are re-pointed to column 1.
    EXPECT_EQ(*(*cfg.hammers)[0], (HammerConfig{0, 3}));
    EXPECT_EQ(*(*cfg.pipes)[0], (PipeConfig{0, 1, 2}));
    EXPECT_EQ(DescribeAll(cfg), (std::vector<std::string>{"a b:1.0 c H d e f g", "h:0.1 i:1.2 j:1.1"}));
    EXPECT_EQ(StructureProblem(cfg), std::nullopt);

    // A clamp keeps its column, here one that no longer exists; the validator then names it.
    cfg = Workshop();
    cfg.locks.reset();
    cfg.clamps.emplace(1, ClampConfig{2, 2});
    EXPECT_EQ(S::TryRemoveBoxColumn(cfg, 0, note), std::nullopt);
    EXPECT_EQ(*(*cfg.clamps)[0], (ClampConfig{2, 2}));
    EXPECT_FALSE(LevelValidator::Validate(cfg).Ok);

    // The last remaining column stays.
    AntLevelConfig one;
    one.boxColumns = 1;
    one.boxes.emplace(1, Box(0, 10));
    EXPECT_EQ(S::TryRemoveBoxColumn(one, 0, note), "至少保留 1 列");
}

TEST(BoxStructureEdit, ClampsAndSwapTargetsAreLeftAsTheyStand)
{
    AntLevelConfig cfg = Workshop();
    cfg.clamps.emplace(1, ClampConfig{2, 3});
    // This reference must not be used after the insertion below, which shifts the list; the box is
    // looked up again by index.
    AntBoxConfig& h = *(*cfg.boxes)[7];
    h.specialStatus = AntBoxConfig::SpecialStatusSwap;
    h.swapTargetX = 2;
    h.swapTargetY = 3;
    Note note;
    // b's partner pointer has to follow h to its new slot, but clamps and swap targets keep their
    // numbers through these edits.
    EXPECT_EQ(S::TryAddBox(cfg, 2, 0, 1, note), std::nullopt);
    EXPECT_EQ(*(*cfg.clamps)[0], (ClampConfig{2, 3}));
    EXPECT_EQ((*cfg.boxes)[8]->swapTargetY, 3); // h moved one place back in the list, its target did not move
    EXPECT_EQ(S::TryRemoveBoxAt(cfg, 0, note), std::nullopt);
    EXPECT_EQ(*(*cfg.clamps)[0], (ClampConfig{2, 3}));
}

TEST(BoxStructureEdit, AnAssemblyThatFailsStopsEveryStructureEdit)
{
    AntLevelConfig cfg = Workshop();
    // Column 5 lies outside the three columns. The edits below do not touch this box, yet each is
    // refused, because the queues are assembled from the whole list.
    cfg.boxes->push_back(Box(5, 30));
    const AntLevelConfig before = cfg;
    const std::string refusal = "队列装配失败(锁/锤槽位非法),暂不可结构编辑:box[10].col=5 越界 [0,3)";
    Note note;
    EXPECT_EQ(S::TryNudgeBox(cfg, 0, 1, note), refusal);
    EXPECT_EQ(S::TryMoveBox(cfg, 0, 1, 0, note), refusal);
    EXPECT_EQ(S::TryAddBox(cfg, 0, 0, 1, note), refusal);
    EXPECT_EQ(S::TryRemoveBoxAt(cfg, 0, note), refusal);
    EXPECT_EQ(S::TryRemoveBoxColumn(cfg, 2, note), refusal);
    EXPECT_EQ(cfg, before);
}

// Every move and nudge of the workshop level is either refused, leaving the record as it was, or gives
// a level that still validates; every removal and insertion keeps placeholders, pipes and pairs whole.
TEST(BoxStructureEdit, EveryEditKeepsTheLevelConsistent)
{
    const AntLevelConfig base = Workshop();
    const int boxes = static_cast<int>(base.boxes->size());
    // Each call works on a fresh copy, so edits cannot build on one another. countsKept is true
    // for moves and nudges, which keep the ants and must pass the full validator; the other edits
    // get the structure check.
    const auto check = [&](const std::string& what, auto edit, bool countsKept) {
        AntLevelConfig cfg = base;
        Note note;
        const std::optional<std::string> refusal = edit(cfg, note);
        if (refusal) {
            EXPECT_EQ(cfg, base) << what << " refused with " << *refusal << " but changed the level";
            return;
        }
        if (countsKept) {
            const LevelValidationResult verdict = LevelValidator::Validate(cfg);
            EXPECT_TRUE(verdict.Ok) << what << ": " << verdict.Reason.value_or("");
        } else {
            EXPECT_EQ(StructureProblem(cfg), std::nullopt) << what;
        }
    };
    // The ranges run past both ends: indices -1..10 for ten boxes, columns -1..3 for three. Rank 5
    // exceeds 4, the highest place open to a box arriving in the four-box column 1.
    for (int index = -1; index <= boxes; ++index) {
        for (int toCol = -1; toCol <= 3; ++toCol) {
            for (int rank = -1; rank <= 5; ++rank) {
                check(
                    "move " + std::to_string(index) + " to " + std::to_string(toCol) + "/" + std::to_string(rank),
                    [&](AntLevelConfig& cfg, Note& note) { return S::TryMoveBox(cfg, index, toCol, rank, note); },
                    true);
            }
        }
        for (int delta = -3; delta <= 3; ++delta) {
            check(
                "nudge " + std::to_string(index) + " by " + std::to_string(delta),
                [&](AntLevelConfig& cfg, Note& note) { return S::TryNudgeBox(cfg, index, delta, note); }, true);
        }
        check(
            "remove " + std::to_string(index),
            [&](AntLevelConfig& cfg, Note& note) { return S::TryRemoveBoxAt(cfg, index, note); }, false);
    }
    for (int col = -1; col <= 3; ++col) {
        for (int rank = 0; rank <= 6; ++rank) {
            check(
                "add at " + std::to_string(col) + "/" + std::to_string(rank),
                [&](AntLevelConfig& cfg, Note& note) { return S::TryAddBox(cfg, col, rank, 1, note); }, false);
        }
        check(
            "remove column " + std::to_string(col),
            [&](AntLevelConfig& cfg, Note& note) { return S::TryRemoveBoxColumn(cfg, col, note); }, false);
    }
}

TEST(BoxStructureEdit, ListsAColumnsBoxIndices)
{
    AntLevelConfig cfg = Workshop();
    // The null entry is skipped but still counts in the numbering: b and c move to 2 and 3, and
    // column 2 goes from 7..9 to 8..10. A column that does not exist gives an empty list.
    cfg.boxes->insert(cfg.boxes->begin() + 1, std::nullopt);
    EXPECT_EQ(S::ColumnBoxIndices(cfg, 0), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(S::ColumnBoxIndices(cfg, 2), (std::vector<int>{8, 9, 10}));
    EXPECT_TRUE(S::ColumnBoxIndices(cfg, 5).empty());
}

} // namespace
