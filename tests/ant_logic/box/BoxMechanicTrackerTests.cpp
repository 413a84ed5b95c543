/*
 * Exercises the box mechanics one by one on a small queue: freezing, switches, swap pairs, curses
 * and pipes, then the gate that says why a box may not be tapped. Each tracker reads and changes
 * flags on the boxes in the queue and appends a ViewCommand for what it reports, so the tests
 * check both the box state and the order of the commands. The flags are also the link between
 * mechanics: a frozen switch ignores toggles, and a swap changes which head a curse reaches.
 * Commands pile up in one vector until a test clears it.
 */
#include "ant_logic/box/AntLevelArena.h"
#include "ant_logic/box/BoxQueue.h"
#include "ant_logic/box/CursedBoxTracker.h"
#include "ant_logic/box/FrozenBoxTracker.h"
#include "ant_logic/box/PipeOverlayState.h"
#include "ant_logic/box/QueueHeadGate.h"
#include "ant_logic/box/SwapBoxTracker.h"
#include "ant_logic/box/SwitchBoxTracker.h"
#include "tests/ant_logic/game/LevelHarness.h"

#include <gtest/gtest.h>

#include <vector>

using Kind = ViewCommand::Type;
using testlevel::Kinds;

namespace {

// The arena must be declared before the queue, because the queue is built from it. Boxes come from
// the arena as plain pointers, which the tests do not delete. Add appends to a column, so the
// first box added to a column is its head.
struct TrackerFixture : ::testing::Test {
    AntLevelArena arena;
    BoxQueue queue{3, arena};
    std::vector<ViewCommand> out;

    AntBox* Add(std::int32_t col, std::int32_t color = 1)
    {
        AntBox* box = arena.NewBox(color, 2);
        queue.Enqueue(col, box);
        return box;
    }
};

} // namespace

TEST_F(TrackerFixture, FrozenBoxesCountDownToZeroOnce)
{
    AntBox* frozen = Add(0);
    frozen->FrozenRemaining = 3;
    AntBox* almost = Add(1);
    almost->FrozenRemaining = 1;
    Add(1);
    FrozenBoxTracker tracker(queue);
    tracker.Tick(0, out);
    EXPECT_TRUE(out.empty());
    // A connect pair's tap takes two boxes at once: a count of 1 stops at 0.
    tracker.Tick(2, out);
    // The three ticks of 2, 1 and 1 take the first box from 3 to 1 and then to 0, and the last
    // tick finds nothing left to count, so only three commands exist.
    tracker.Tick(1, out);
    tracker.Tick(1, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].FrozenRemaining, 1);
    EXPECT_EQ(out[1].Box, almost);
    EXPECT_EQ(out[1].FrozenRemaining, 0);
    EXPECT_EQ(almost->FrozenRemaining, 0);
    EXPECT_EQ(out[2].FrozenRemaining, 0);
    EXPECT_EQ(out[2].Box, frozen);
}

TEST_F(TrackerFixture, FrozenSwitchHoldsItsStateUntilThawed)
{
    AntBox* sw = Add(0);
    sw->IsSwitchBox = true;
    sw->FrozenRemaining = 1;
    SwitchBoxTracker switches(queue);
    FrozenBoxTracker frozen(queue);
    switches.Toggle(out);
    EXPECT_TRUE(out.empty());
    frozen.Tick(1, out);
    // The toggle missed while frozen is not made up for: had it been remembered, this second one
    // would have turned the switch off again instead of on.
    switches.Toggle(out);
    EXPECT_EQ(Kinds(out), (std::vector<Kind>{Kind::BoxFrozenChanged, Kind::BoxSwitchToggled}));
    EXPECT_TRUE(out[1].SwitchActive);
    EXPECT_TRUE(sw->SwitchActive);
}

TEST_F(TrackerFixture, SwapPairsTradePlacesAndUnbindWhenOneLeaves)
{
    Add(1);
    AntBox* a = Add(1);
    Add(1);
    AntBox* b = Add(1);
    // This box names the place of a, but a names the place of b. Only boxes that point at each
    // other are bound, so this one stays without a partner.
    AntBox* lonely = Add(0);
    a->IsSwapBox = b->IsSwapBox = lonely->IsSwapBox = true;
    a->SwapCol = 1;
    a->SwapIdx = 3;
    b->SwapCol = 1;
    b->SwapIdx = 1;
    lonely->SwapCol = 1;
    lonely->SwapIdx = 1;
    SwapBoxTracker swaps(queue);
    swaps.Bind(out);
    // A pair gives one command, not one per box, with the box nearer the head first.
    ASSERT_EQ(Kinds(out), (std::vector<Kind>{Kind::SwapPairBound}));
    EXPECT_EQ(out[0].Box, a);
    EXPECT_EQ(out[0].BoxB, b);
    EXPECT_EQ(lonely->SwapPartner(), nullptr);

    out.clear();
    swaps.SwapPairs(out, true);
    EXPECT_EQ(Kinds(out), (std::vector<Kind>{Kind::QueueBoxSwap}));
    EXPECT_EQ(queue.PeekAt(1, 1), b);
    EXPECT_EQ(queue.PeekAt(1, 3), a);
    // With false no command is added, so the count stays at the single swap from before.
    swaps.SwapPairs(out, false);
    EXPECT_EQ(out.size(), 1u);

    std::int32_t col = -1;
    // Removing a box from the queue does not undo the pair by itself. The next SwapPairs call
    // notices that a is gone, clears the partner of b and reports it, while b keeps its IsSwapBox
    // flag.
    queue.TryRemoveBox(a, col);
    out.clear();
    swaps.SwapPairs(out, true);
    ASSERT_EQ(Kinds(out), (std::vector<Kind>{Kind::SwapPairUnbound}));
    EXPECT_EQ(out[0].Box, b);
    EXPECT_EQ(b->SwapPartner(), nullptr);
    EXPECT_TRUE(b->IsSwapBox);
}

TEST_F(TrackerFixture, CursedHeadsDenyTheirPlainNeighbours)
{
    AntBox* plain = Add(0);
    AntBox* cursed1 = Add(1);
    AntBox* cursed2 = Add(2);
    cursed1->IsCursedBox = cursed2->IsCursedBox = true;
    CursedBoxTracker curses(queue);
    curses.Recompute(out);
    EXPECT_TRUE(plain->CurseDenied);
    // Only the plain head on the left counts as a cursed side; the right neighbour is itself
    // cursed. The third head has a cursed neighbour on one side and no column on the other, so its
    // sides are 0.
    EXPECT_EQ(cursed1->CurseSides, AntBox::CurseSideLeft);
    EXPECT_EQ(cursed2->CurseSides, 0);
    EXPECT_EQ(Kinds(out), (std::vector<Kind>{Kind::BoxCurseChanged, Kind::BoxCurseChanged, Kind::BoxCurseChanged}));
    EXPECT_EQ(QueueHeadGate::BodyReason(plain), HeadBlock::CurseDenied);

    // Unchanged plain heads stay quiet; cursed heads always report.
    out.clear();
    curses.Recompute(out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].Box, cursed1);
    EXPECT_TRUE(out[0].CurseIsHead);
}

TEST_F(TrackerFixture, ACursedHeadBesideADeadColumnCursesNobody)
{
    AntBox* cursed = Add(0);
    cursed->IsCursedBox = true;
    queue.MarkColumnDead(1);
    CursedBoxTracker(queue).Recompute(out);
    EXPECT_EQ(cursed->CurseSides, 0);
    // The cursed head is still reported although it affects no neighbour.
    EXPECT_EQ(out.size(), 1u);
}

TEST_F(TrackerFixture, AHeadSwappedBackLosesItsCurseFlags)
{
    AntBox* plain = Add(1);
    Add(1);
    AntBox* other = Add(1);
    AntBox* cursed = Add(0);
    cursed->IsCursedBox = true;
    plain->IsSwapBox = other->IsSwapBox = true;
    // The partner is set directly, so this test needs no swap coordinates and no call to Bind.
    plain->SetSwapPartner(other);
    CursedBoxTracker curses(queue);
    curses.Recompute(out);
    ASSERT_TRUE(plain->CurseDenied);
    // The swap brings the other box to the head of column 1 and sends the denied one to index 2.
    SwapBoxTracker(queue).SwapPairs(out, true);
    out.clear();
    curses.Recompute(out);
    EXPECT_FALSE(plain->CurseDenied);
    // The box is no longer a head, yet it must get one more command that clears its curse, besides
    // the flag being reset on the box.
    const auto reset = std::find_if(out.begin(), out.end(), [plain](const ViewCommand& c) { return c.Box == plain; });
    ASSERT_NE(reset, out.end());
    EXPECT_FALSE(reset->CurseIsHead);
    EXPECT_TRUE(other->CurseDenied);
}

TEST_F(TrackerFixture, PipesReleaseOneCoveredBoxPerGuard)
{
    AntBox* guard = Add(0);
    AntBox* first = Add(0);
    AntBox* second = Add(0);
    Add(2);
    RecordList<PipeConfig> records(std::in_place);
    // This record covers two boxes of column 0 from index 1 on. Of the others, one starts at a
    // head, one names an empty column and one is absent, and none of them makes a pipe.
    records->push_back(PipeConfig{0, 1, 2});
    records->push_back(PipeConfig{2, 0, 1});
    records->push_back(PipeConfig{1, 1, 1});
    records->push_back(std::nullopt);
    PipeOverlayState pipes(queue, records);
    ASSERT_EQ(pipes.Pipes().size(), 1u);
    EXPECT_TRUE(pipes.IsPipeCovered(first));
    EXPECT_FALSE(pipes.IsPipeCovered(guard));

    // A covered box leaving releases nothing. Once the guard leaves, the first box is spat out and
    // becomes the guard of the next, so its own departure releases the second and, with none left,
    // breaks the pipe.
    pipes.OnBoxLeft(first, out);
    EXPECT_TRUE(out.empty());
    pipes.OnBoxLeft(guard, out);
    EXPECT_EQ(Kinds(out), (std::vector<Kind>{Kind::PipeSpit}));
    EXPECT_EQ(out[0].Box, first);
    EXPECT_FALSE(pipes.IsPipeCovered(first));
    pipes.OnBoxLeft(first, out);
    EXPECT_EQ(Kinds(out), (std::vector<Kind>{Kind::PipeSpit, Kind::PipeSpit, Kind::PipeBreak}));
    EXPECT_EQ(out[1].Box, second);
    EXPECT_TRUE(pipes.Pipes().empty());
}

TEST_F(TrackerFixture, VacuumingTheOnlyCoveredBoxBreaksThePipe)
{
    AntBox* guard = Add(0);
    AntBox* covered = Add(0);
    RecordList<PipeConfig> records(std::in_place);
    records->push_back(PipeConfig{0, 1, 1});
    // Starts at the same index as the record before it and adds no pipe commands of its own: the
    // whole test yields one absorb and one break.
    records->push_back(PipeConfig{0, 1, 5});
    PipeOverlayState pipes(queue, records);
    ASSERT_TRUE(pipes.IsPipeCovered(covered));
    pipes.OnCoveredBoxDestroyed(covered, out);
    // With the covered box already destroyed, the guard's departure must not cause a PipeSpit.
    pipes.OnBoxLeft(guard, out);
    EXPECT_EQ(Kinds(out), (std::vector<Kind>{Kind::PipeAbsorb, Kind::PipeBreak}));
}

TEST(QueueHeadGate, ReasonsComeInTheirOrder)
{
    AntBox frozenAndOff(1, 1);
    frozenAndOff.FrozenRemaining = 1;
    frozenAndOff.IsSwitchBox = true;
    // The box is both frozen and switched off, and the freeze is named first.
    EXPECT_EQ(QueueHeadGate::BodyReason(&frozenAndOff), HeadBlock::Frozen);
    EXPECT_EQ(QueueHeadGate::BodyReason(nullptr), HeadBlock::None);

    AntBox head(1, 1), partner(1, 1);
    head.SetPartner(&partner);
    partner.IsSwitchBox = true;
    EXPECT_EQ(QueueHeadGate::LinkReason(&head), HeadBlock::SwitchInactive);
    partner.IsSwitchBox = false;
    partner.CurseDenied = true;
    // A linked partner blocks the head through its inactive switch, but not through a curse on the
    // partner.
    EXPECT_EQ(QueueHeadGate::LinkReason(&head), HeadBlock::None);

    AntLevelArena arena;
    BoxQueue queue(1, arena);
    AntBox* guard = arena.NewBox(1, 1);
    AntBox* covered = arena.NewBox(1, 1);
    queue.Enqueue(0, guard);
    queue.Enqueue(0, covered);
    RecordList<PipeConfig> records(std::in_place);
    records->push_back(PipeConfig{0, 1, 1});
    const PipeOverlayState pipes(queue, records);
    covered->FrozenRemaining = 2;
    // The pipe outranks the freeze on the same box; without the pipe state, the next call falls
    // through to Frozen.
    EXPECT_EQ(QueueHeadGate::ClickReason(0, covered, nullptr, &pipes), HeadBlock::PipeCovered);
    EXPECT_EQ(QueueHeadGate::ClickReason(0, covered, nullptr, nullptr), HeadBlock::Frozen);
}
