/*
 * Tests the arithmetic that keeps slot numbers consistent when hammers and locks are moved,
 * inserted, removed or filled in. The configs are mostly built by hand, and boxes have no stored
 * position: they take the slots that the placeholders leave free. A move has two steps, a plan
 * function that either refuses with a message or fills in a plan, and an apply function that
 * carries the plan out. Removal shifts the config in place but returns the shortened list, which
 * the caller must store. Random fill-ins are repeated over many seeds and checked for shared slots
 * and for successful assembly.
 */
#include "ant_logic/level/MechanicEditMath.h"

#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/game/Random.h"
#include "ant_logic/level/QueueAssembly.h"
#include "tests/ant_logic/level/LevelFixtures.h"

#include "tests/ant_logic/ExpectModelError.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace E = MechanicEditMath;

// The colour and the single ant are just filler. For these tests a box matters by its column, and
// its slot follows from its order in the list.
AntBoxConfig BoxAtColumn(int col)
{
    AntBoxConfig box;
    box.col = col;
    box.color = 1;
    box.antCount = 1;
    return box;
}

// Column 0: box, hammer@1, box, lock@3, box (5 items). Column 1: lock@0, box (2 items). Column 2 has a
// pipe over its boxes 1..2 (3 items).
AntLevelConfig Columns()
{
    // The locks are addressed by list index in the tests below: index 0 is the one at column 0,
    // slot 3, and index 1 the one at the head of column 1.
    AntLevelConfig cfg;
    cfg.boxColumns = 3;
    cfg.boxes.emplace();
    for (const int col : {0, 0, 0, 1, 2, 2, 2}) {
        cfg.boxes->push_back(BoxAtColumn(col));
    }
    // A null record that counting must skip. The expected totals include no slot for it.
    cfg.boxes->push_back(std::nullopt);
    cfg.hammers.emplace(1, HammerConfig{0, 1});
    cfg.locks.emplace();
    cfg.locks->push_back(LockConfig{0, 3, 5, 1});
    cfg.locks->push_back(LockConfig{1, 0, 5, 1});
    cfg.pipes.emplace(1, PipeConfig{2, 1, 2});
    return cfg;
}

// Gives column and position pairs in list order, so a comparison also shows whether a record kept
// its index. The list must be present and free of null records.
std::vector<std::pair<int, int>> Positions(const RecordList<HammerConfig>& list)
{
    std::vector<std::pair<int, int>> out;
    for (const auto& h : *list) {
        out.emplace_back(h->col, h->position);
    }
    return out;
}

std::vector<std::pair<int, int>> Positions(const RecordList<LockConfig>& list)
{
    std::vector<std::pair<int, int>> out;
    for (const auto& l : *list) {
        out.emplace_back(l->col, l->position);
    }
    return out;
}

TEST(MechanicEditMath, CountsItemsPerColumn)
{
    AntLevelConfig cfg = Columns();
    // Clamps take a slot as well: column 1 rises from 2 to 3 with its box, lock and clamp.
    cfg.clamps.emplace(1, ClampConfig{1, 1});
    EXPECT_EQ(E::SlotTotalsByColumn(cfg), (std::map<int, int>{{0, 5}, {1, 3}, {2, 3}}));
    EXPECT_TRUE(E::SlotTotalsByColumn(AntLevelConfig{}).empty());

    cfg.woodenBlocks.emplace();
    // The wood hp adds up to 2 + 3 = 5. The null board and the null hammer are skipped, which
    // leaves 1 hammer against 5 hp, so the pairing is not balanced.
    cfg.woodenBlocks->push_back(WoodenBlockConfig{1, 2, std::nullopt});
    cfg.woodenBlocks->push_back(std::nullopt);
    cfg.woodenBlocks->push_back(WoodenBlockConfig{2, 3, std::nullopt});
    cfg.hammers->push_back(std::nullopt);
    const E::HammerWoodPairing pairing = E::CalcHammerWoodPairing(cfg);
    EXPECT_EQ(pairing.Hammers, 1);
    EXPECT_EQ(pairing.WoodHpSum, 5);
    EXPECT_FALSE(pairing.Balanced());
}

// A rank is an insertion point counted while the item still stands in its column. Moving backwards
// within a column therefore ends one lower: the hammer at 1 sent to rank 3 lands on 2, and to rank
// 5 on 4. With 5 slots, ranks 0 to 5 are in range and 6 is refused. In another column the rank is
// the final position.
TEST(MechanicEditMath, PlansPlaceholderMoves)
{
    const AntLevelConfig cfg = Columns();
    struct Case {
        bool hammer;
        int index;
        int toCol;
        int toRank;
        std::optional<std::string> message;
        E::PlaceholderMovePlan plan;
    };
    const std::string headRefused = "锤不能放列首——升列首即触发(开局空放),前方须先有守卫盒(全库 1302 锤 position 恒 "
                                    "≥1;锁不受此限,锁挡列首是合法玩法)";
    // Hammer 0 to column 3, rank 0, breaks two rules and gets the column message, so the column
    // range is tested ahead of the ban on the head.
    const Case cases[] = {
        {true, 0, 0, 2, std::nullopt, {false, 0, 1}}, // just behind itself: no change
        {true, 0, 0, 3, std::nullopt, {true, 0, 2}},  // one position back
        {true, 0, 0, 5, std::nullopt, {true, 0, 4}},  // to the tail
        {true, 0, 1, 2, std::nullopt, {true, 1, 2}},  // into another column
        {true, 0, 1, 1, std::nullopt, {false, 1, 1}}, // other column, same position number
        {true, 0, 0, 0, headRefused, {}},
        {true, 0, 1, 0, headRefused, {}},
        {false, 0, 0, 0, std::nullopt, {true, 0, 0}}, // a lock may block the head
        {true, 1, 0, 2, "锤不存在(占位行已刷新,重试)", {}},
        {false, -1, 0, 2, "锁不存在(占位行已刷新,重试)", {}},
        {true, 0, 3, 0, "目标列 3 越界 [0,3)", {}},
        {true, 0, 2, 1, "col2 含管道——该列锤位调整暂不支持(管道区间与槽位耦合,管道编辑归盒子面板重做)", {}},
        {false, 1, 2, 1, "col2 含管道——该列锁位调整暂不支持(管道区间与槽位耦合,管道编辑归盒子面板重做)", {}},
        {true, 0, 0, 6, "落点越界 rank=6(列 0 共 5 槽)", {}},
        {false, 0, 0, -1, "落点越界 rank=-1(列 0 共 5 槽)", {}},
        {true, 0, 1, 3, "落点越界 rank=3(目标列 1 共 2 槽)", {}},
    };
    for (const auto& c : cases) {
        // Starts from values that no case expects, so a refusal that left the plan untouched would
        // be caught: the refused rows expect a default plan.
        E::PlaceholderMovePlan plan{true, 9, 9};
        const auto message = c.hammer ? E::PlanHammerMove(cfg, c.index, c.toCol, c.toRank, plan)
                                      : E::PlanLockMove(cfg, c.index, c.toCol, c.toRank, plan);
        const std::string what = std::string(c.hammer ? "hammer " : "lock ") + std::to_string(c.index) + " to (" +
                                 std::to_string(c.toCol) + "," + std::to_string(c.toRank) + ")";
        EXPECT_EQ(message, c.message) << what;
        EXPECT_EQ(plan.Changed, c.plan.Changed) << what;
        EXPECT_EQ(plan.ToCol, c.plan.ToCol) << what;
        EXPECT_EQ(plan.ToPos, c.plan.ToPos) << what;
    }
}

// Each block plans and then applies, because the apply step takes its target from the plan. A move
// acts like a removal followed by an insertion, with the other placeholders closing up and then
// making room.
TEST(MechanicEditMath, AppliesMovesAroundTheOtherPlaceholders)
{
    {
        // Hammer behind the lock: the lock moves forward into the gap.
        AntLevelConfig cfg = Columns();
        E::PlaceholderMovePlan plan;
        // An empty optional means the move was accepted. Rank 4 becomes position 3 once the
        // hammer's own slot is gone, and the lock drops from 3 to 2.
        ASSERT_FALSE(E::PlanHammerMove(cfg, 0, 0, 4, plan));
        E::ApplyHammerMove(cfg, 0, plan);
        EXPECT_EQ(Positions(cfg.hammers), (std::vector<std::pair<int, int>>{{0, 3}}));
        EXPECT_EQ(Positions(cfg.locks), (std::vector<std::pair<int, int>>{{0, 2}, {1, 0}}));
    }
    {
        // Lock to the head of its column: the hammer moves back one.
        AntLevelConfig cfg = Columns();
        E::PlaceholderMovePlan plan;
        ASSERT_FALSE(E::PlanLockMove(cfg, 0, 0, 0, plan));
        E::ApplyLockMove(cfg, 0, plan);
        EXPECT_EQ(Positions(cfg.hammers), (std::vector<std::pair<int, int>>{{0, 2}}));
        EXPECT_EQ(Positions(cfg.locks), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));
    }
    {
        // Hammer into column 1 at rank 1: column 0 closes the gap, column 1 makes room.
        AntLevelConfig cfg = Columns();
        E::PlaceholderMovePlan plan;
        ASSERT_FALSE(E::PlanHammerMove(cfg, 0, 1, 1, plan));
        E::ApplyHammerMove(cfg, 0, plan);
        EXPECT_EQ(Positions(cfg.hammers), (std::vector<std::pair<int, int>>{{1, 1}}));
        EXPECT_EQ(Positions(cfg.locks), (std::vector<std::pair<int, int>>{{0, 2}, {1, 0}}));
    }
    {
        // Lock of column 1 to the head of column 0: everything there moves back.
        AntLevelConfig cfg = Columns();
        E::PlaceholderMovePlan plan;
        // The hammer goes from 1 to 2 and the other lock from 3 to 4. The moved lock keeps list
        // index 1 although it now stands in front, so indexes held by a caller stay valid.
        ASSERT_FALSE(E::PlanLockMove(cfg, 1, 0, 0, plan));
        E::ApplyLockMove(cfg, 1, plan);
        EXPECT_EQ(Positions(cfg.hammers), (std::vector<std::pair<int, int>>{{0, 2}}));
        EXPECT_EQ(Positions(cfg.locks), (std::vector<std::pair<int, int>>{{0, 4}, {0, 0}}));
    }
}

TEST(MechanicEditMath, InsertShiftsLocksAndHammersButNotClamps)
{
    AntLevelConfig cfg = Columns();
    cfg.clamps.emplace(1, ClampConfig{0, 4});
    // The old hammer moves from 1 to 2 and the lock from 3 to 4, while the new hammer is appended
    // to the list. The clamp stays at 4, the slot the lock now has too, so the clamp needs a shift
    // of its own; the fill-in test below covers that.
    E::InsertHammerAt(cfg, 0, 1);
    EXPECT_EQ(Positions(cfg.hammers), (std::vector<std::pair<int, int>>{{0, 2}, {0, 1}}));
    EXPECT_EQ(Positions(cfg.locks), (std::vector<std::pair<int, int>>{{0, 4}, {1, 0}}));
    EXPECT_EQ((*cfg.clamps)[0]->position, 4);
    EXPECT_EQ((*cfg.pipes)[0]->startPosition, 1);

    // Shifts what stands at 3 or later in column 0. The lock goes from 4 back to 3, and the
    // hammers at 2 and 1 lie before the limit and stay.
    E::ShiftPlaceholdersFrom(cfg, 0, 3, -1);
    EXPECT_EQ(Positions(cfg.locks), (std::vector<std::pair<int, int>>{{0, 3}, {1, 0}}));
    EXPECT_EQ(Positions(cfg.hammers), (std::vector<std::pair<int, int>>{{0, 2}, {0, 1}}));
}

TEST(MechanicEditMath, DistributesHammersOverColumns)
{
    // The remainder goes to the first columns: 7 over 3 is 2 each with 1 left over, giving 3, 2,
    // 2. A negative count is treated as 0.
    EXPECT_EQ(E::DistributeHammers(7, 3), (std::vector<int>{3, 2, 2}));
    EXPECT_EQ(E::DistributeHammers(2, 3), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(E::DistributeHammers(0, 2), (std::vector<int>{0, 0}));
    EXPECT_EQ(E::DistributeHammers(-4, 2), (std::vector<int>{0, 0}));
    // With no columns there is nothing to divide by, so the call must raise an argument error that
    // names the parameter.
    modelerror::ExpectModelError([] { E::DistributeHammers(3, 0); },
                                 {typeid(AntLogic::ArgumentError), "columnCount", "columnCount 必须 ≥ 1", {}},
                                 "no column");
}

// Wood hp 5 against 2 hammers; column 1 has a pipe and column 3 no items, so columns 0 and 2 get the
// three missing hammers.
AntLevelConfig Deficit()
{
    AntLevelConfig cfg;
    cfg.boxColumns = 4;
    cfg.boxes.emplace();
    for (const int col : {0, 0, 1, 1, 2}) {
        cfg.boxes->push_back(BoxAtColumn(col));
    }
    cfg.hammers.emplace();
    cfg.hammers->push_back(HammerConfig{0, 1});
    cfg.hammers->push_back(HammerConfig{1, 1});
    cfg.pipes.emplace(1, PipeConfig{1, 1, 1});
    cfg.woodenBlocks.emplace();
    cfg.woodenBlocks->push_back(WoodenBlockConfig{1, 2, PixelRefList{}});
    cfg.woodenBlocks->push_back(WoodenBlockConfig{2, 3, PixelRefList{}});
    return cfg;
}

// The split is fixed by DistributeHammers, 3 hammers over two columns giving 2 and 1, so the
// message can be compared exactly. The slots are drawn at random, so they are checked by rule: not
// at the head and not shared.
TEST(MechanicEditMath, FillsTheHammerDeficit)
{
    AntLevelConfig cfg = Deficit();
    AntLogic::Random rng(7);
    EXPECT_EQ(E::AutoFillHammerDeficit(cfg, rng), "自动补锤 3 个(列0×2、列2×1,随机槽位;可拖拽调位)");
    ASSERT_EQ(cfg.hammers->size(), 5u);
    EXPECT_TRUE(E::CalcHammerWoodPairing(cfg).Balanced());
    std::map<int, std::set<int>> used;
    for (const auto& h : *cfg.hammers) {
        EXPECT_GE(h->position, 1) << "a new hammer never lands at the head";
        EXPECT_TRUE(used[h->col].insert(h->position).second) << "col " << h->col << " position " << h->position;
    }
    EXPECT_EQ(used[0].size(), 3u);
    EXPECT_EQ(used[2].size(), 1u);
    // Column 0 has 2 boxes and 3 hammers, column 2 has 1 box and 1 hammer, and column 1 with the
    // pipe keeps its 3 items.
    EXPECT_EQ(E::SlotTotalsByColumn(cfg), (std::map<int, int>{{0, 5}, {1, 3}, {2, 2}}));

    // Balanced now: nothing more to do, nothing changes.
    const AntLevelConfig before = cfg;
    EXPECT_EQ(E::AutoFillHammerDeficit(cfg, rng), std::nullopt);
    EXPECT_EQ(cfg, before);
}

TEST(MechanicEditMath, ReportsADeficitItCannotPlace)
{
    AntLevelConfig cfg = Deficit();
    // The one remaining box is in the column with the pipe and the other columns are empty, so no
    // column can take a hammer. Without a hammer list the deficit is the full wood hp of 5, and
    // the list must stay absent after the refusal.
    cfg.boxes.emplace(1, BoxAtColumn(1));
    cfg.hammers.reset();
    AntLogic::Random rng(1);
    EXPECT_EQ(E::AutoFillHammerDeficit(cfg, rng), "锤木差额 5 未自动补(列全空或含管道)——到盒子页手工处理后再保存");
    EXPECT_FALSE(cfg.hammers.has_value());
}

TEST(MechanicEditMath, NewHammersNeverShareAClampsIndex)
{
    // One column: box, clamp@1, box. Three hammers go in; whatever positions are drawn, the clamp must
    // move back whenever a hammer lands at or before it.
    for (std::uint64_t seed = 0; seed < 64; ++seed) {
        AntLevelConfig cfg;
        cfg.boxColumns = 1;
        cfg.boxes.emplace();
        cfg.boxes->push_back(BoxAtColumn(0));
        cfg.boxes->push_back(BoxAtColumn(0));
        cfg.clamps.emplace(1, ClampConfig{0, 1});
        cfg.woodenBlocks.emplace(1, WoodenBlockConfig{1, 3, PixelRefList{}});
        AntLogic::Random rng(seed);
        ASSERT_TRUE(E::AutoFillHammerDeficit(cfg, rng));
        // Seeds the set with the clamp's final position, so a hammer on the clamp's slot fails in
        // the same way as two hammers sharing one.
        std::set<int> used{(*cfg.clamps)[0]->position};
        for (const auto& h : *cfg.hammers) {
            EXPECT_TRUE(used.insert(h->position).second)
                << "seed " << seed << ": index " << h->position << " taken twice";
        }
        EXPECT_GE(*used.begin(), 1) << "seed " << seed;
        // Two boxes, the clamp and three hammers make six items, so a higher index would leave a
        // hole in the column.
        EXPECT_LT(*used.rbegin(), 6) << "seed " << seed << ": six items use indexes 0..5";
        EXPECT_NO_THROW(QueueAssembly::Build(cfg)) << "seed " << seed;
    }

    // The mechanics sample with a board of hp 3 added: its clamp stands at index 2 of column 0, and
    // column 2 carries a pipe, so columns 0 and 1 take the hammers. It must still assemble.
    for (std::uint64_t seed = 0; seed < 32; ++seed) {
        AntLevelConfig cfg = LevelFixtures::Fixture("1003");
        cfg.woodenBlocks.emplace(1, WoodenBlockConfig{9, 3, std::vector<PixelRef>{{1, 1}}});
        AntLogic::Random rng(seed);
        EXPECT_EQ(E::AutoFillHammerDeficit(cfg, rng), "自动补锤 3 个(列0×2、列1×1,随机槽位;可拖拽调位)");
        EXPECT_NO_THROW(QueueAssembly::Build(cfg)) << "seed " << seed;
    }
}

TEST(MechanicEditMath, RemovingClosesTheGap)
{
    // Column 0: box, box, lock@2, box, hammer@4, box, lock@6; a pipe starting at 4 and one at 2 in
    // column 1 (same positions in its own column).
    AntLevelConfig cfg;
    cfg.boxColumns = 2;
    // No boxes are set, because removal works on the stored positions alone.
    cfg.locks.emplace();
    cfg.locks->push_back(LockConfig{0, 2, 1, 1});
    cfg.locks->push_back(LockConfig{0, 6, 1, 1});
    cfg.locks->push_back(LockConfig{1, 5, 1, 1});
    cfg.hammers.emplace(1, HammerConfig{0, 4});
    cfg.pipes.emplace();
    cfg.pipes->push_back(PipeConfig{0, 4, 1});
    cfg.pipes->push_back(PipeConfig{0, 2, 1});
    cfg.pipes->push_back(PipeConfig{1, 4, 1});

    // Removing the lock at 2 lowers what stands behind it in column 0 by one: lock 6 to 5, hammer
    // 4 to 3, pipe 4 to 3. The pipe starting at exactly 2 stays, and so do the lock and pipe of
    // column 1.
    const auto locks = E::RemoveLock(cfg, 0);
    ASSERT_EQ(locks.size(), 2u);
    EXPECT_EQ(locks[0]->position, 5);
    EXPECT_EQ(locks[1]->position, 5);
    EXPECT_EQ(locks[1]->col, 1);
    EXPECT_EQ((*cfg.hammers)[0]->position, 3);
    EXPECT_EQ((*cfg.pipes)[0]->startPosition, 3);
    EXPECT_EQ((*cfg.pipes)[1]->startPosition, 2);
    EXPECT_EQ((*cfg.pipes)[2]->startPosition, 4);
    EXPECT_EQ(cfg.locks->size(), 3u) << "the caller stores the new list";

    // The hammers and pipes have already moved, so the returned list must be stored before the
    // next edit, or the locks would still carry their old positions.
    cfg.locks = locks;
    const auto hammers = E::RemoveHammer(cfg, 0);
    EXPECT_TRUE(hammers.empty());
    EXPECT_EQ((*cfg.locks)[0]->position, 4);

    // The list returned by RemoveHammer was not stored, so the config still has one hammer and
    // index 0 is valid. The values -1 and 1 lie just outside on either side.
    for (const int bad : {-1, 1}) {
        modelerror::ExpectModelError([&] { E::RemoveHammer(cfg, bad); },
                                     {typeid(AntLogic::ArgumentOutOfRangeError), "index", {}, std::to_string(bad)},
                                     "index " + std::to_string(bad));
    }
}

TEST(MechanicEditMath, NextLockColumnAndArrayHelpers)
{
    AntLevelConfig cfg;
    cfg.boxColumns = 2;
    EXPECT_EQ(E::AutoLockColumn(cfg), 0);
    cfg.locks.emplace();
    // Three real locks over two columns give 3 % 2 = 1. Counting the null record would make it 4 %
    // 2 = 0, so the expected 1 shows that it is skipped.
    cfg.locks->push_back(LockConfig{});
    cfg.locks->push_back(std::nullopt);
    cfg.locks->push_back(LockConfig{});
    cfg.locks->push_back(LockConfig{});
    EXPECT_EQ(E::AutoLockColumn(cfg), 1);
    cfg.boxColumns = 0;
    EXPECT_THROW(E::AutoLockColumn(cfg), AntLogic::ArgumentError);

    // An absent list acts as an empty one when appending, but stays absent when removing.
    const std::optional<std::vector<int>> none;
    EXPECT_EQ(E::AppendEntity(none, 4), (std::vector<int>{4}));
    const std::optional<std::vector<int>> some = std::vector<int>{1, 2, 3};
    EXPECT_EQ(E::AppendEntity(some, 4), (std::vector<int>{1, 2, 3, 4}));
    // Removes by index, not by value: index 1 takes out the 2. An index out of range returns the
    // list unchanged, unlike RemoveHammer, which throws.
    EXPECT_EQ(E::RemoveEntity(some, 1), (std::vector<int>{1, 3}));
    EXPECT_EQ(E::RemoveEntity(some, 3), some);
    EXPECT_EQ(E::RemoveEntity(some, -1), some);
    EXPECT_EQ(E::RemoveEntity(none, 0), none);
}

} // namespace
