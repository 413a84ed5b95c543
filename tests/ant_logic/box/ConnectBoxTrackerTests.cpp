/*
 * Follows connect pairs from binding through locking and entry to rollback or break-up, on a real
 * queue and slot manager but without the engine. Boxes are queued first with the place of their
 * partner, then Bind links them, so a test must call Bind after its last Add. ResolveEntry then
 * moves a pair from the queue into two slots and appends view commands to the list passed in. The
 * tests read queue, slots and commands together, because a refused entry has to leave all of them
 * as they were.
 */
#include "ant_logic/box/AntLevelArena.h"
#include "ant_logic/box/BoxQueue.h"
#include "ant_logic/box/ConnectBoxTracker.h"
#include "ant_logic/box/SlotManager.h"
#include "ant_logic/game/AntGameConfig.h"

#include <gtest/gtest.h>

#include <vector>

using Kind = ViewCommand::Type;

namespace {

// The tracker is built from the queue, slots and config, so those members must stay declared above
// it.
struct ConnectFixture : ::testing::Test {
    AntLevelArena arena;
    BoxQueue queue{3, arena};
    SlotManager slots;
    AntGameConfig config;
    ConnectBoxTracker tracker{queue, slots, config};
    std::vector<ViewCommand> out;

    // connectCol and connectIdx name the column and position of the partner. The default of -1 for
    // both gives a plain box.
    AntBox* Add(std::int32_t col, std::int32_t connectCol = -1, std::int32_t connectIdx = -1)
    {
        AntBox* box = arena.NewBox(1, 2);
        box->ConnectCol = connectCol;
        box->ConnectIdx = connectIdx;
        queue.Enqueue(col, box);
        return box;
    }

    // Writes the slot directly instead of going through AssignSlot, so a test can fill any index.
    // Boxes are stuck by default, meaning they can send no more ants.
    void Occupy(std::int32_t slot, bool stuck = true)
    {
        AntBox* box = arena.NewBox(9, 1);
        box->IsStuck = stuck;
        slots[slot] = SlotRuntime{true, false, box};
    }
};

} // namespace

TEST_F(ConnectFixture, PairAcrossColumnsEntersSmallerColumnFirstButReportsTheTappedBoxFirst)
{
    AntBox* left = Add(0, 2, 0);
    Add(1);
    AntBox* right = Add(2, 0, 0);
    tracker.Bind(out);
    // A pair gives one command, not one for each box.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, Kind::ConnectPairBound);
    EXPECT_EQ(out[0].Box, left);
    EXPECT_EQ(out[0].BoxB, right);
    EXPECT_FALSE(left->IsLocked);
    EXPECT_TRUE(tracker.IsClickable(2));

    out.clear();
    // Column 2 is tapped, yet left takes slot 0 because its column is smaller, and right takes
    // slot 1. The result and the commands still put the tapped box first.
    const ConnectResolve r = tracker.ResolveEntry(2, 1.5f, out);
    ASSERT_TRUE(r.Accepted);
    EXPECT_EQ(r.Box, right);
    EXPECT_EQ(r.Partner, left);
    EXPECT_EQ(r.PartnerSlotIdx, 0);
    EXPECT_EQ(r.SlotIdx, 1);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].Box, right);
    EXPECT_EQ(out[0].SlotIndex, 1);
    EXPECT_EQ(out[1].Box, left);
    EXPECT_TRUE(tracker.HasOccupied());
}

TEST_F(ConnectFixture, PairInOneColumnUnlocksAsTheFirstTwoBoxes)
{
    AntBox* blocker = Add(0);
    AntBox* a = Add(0, 0, 2);
    AntBox* b = Add(0, 0, 1);
    tracker.Bind(out);
    // The pair stands at positions 1 and 2 behind the blocker, so neither box may move yet.
    EXPECT_TRUE(a->IsLocked);
    EXPECT_TRUE(b->IsLocked);
    queue.TryPop(0);
    (void)blocker;
    // The blocker was popped straight from the queue, so the test itself reports it to have the
    // locks worked out again.
    tracker.OnBoxLeftQueue();
    EXPECT_FALSE(a->IsLocked);
    EXPECT_FALSE(b->IsLocked);
    // For a pair within one column this holds for the second box and not for the head.
    EXPECT_TRUE(tracker.IsClickablePairMember(b));
    EXPECT_FALSE(tracker.IsClickablePairMember(a));
}

TEST_F(ConnectFixture, EntryNeedsTwoFreeUnblockedSlotsBeforeTakingAnything)
{
    AntBox* a = Add(0, 1, 0);
    AntBox* b = Add(1, 0, 0);
    tracker.Bind(out);
    // Four of the five slots are taken, which leaves one for a pair that needs two.
    for (int i = 0; i < 4; ++i) {
        Occupy(i);
    }
    out.clear();
    EXPECT_FALSE(tracker.ResolveEntry(0, 0, out).Accepted);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(queue.Peek(0), a);
    EXPECT_EQ(queue.Peek(1), b);

    // Three slots taken and the clamp's slot blocked: one free slot only. The count of occupied slots
    // alone would let the pair in and fail late; the free unblocked count refuses it up front.
    slots.ReleaseSlot(3);
    slots.BlockInitialSlot();
    EXPECT_FALSE(tracker.ResolveEntry(0, 0, out).Accepted);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(queue.Peek(0), a);
    EXPECT_EQ(queue.Peek(1), b);
    // The refusal must not leave the pair locked, or it could not be tapped once room appears.
    EXPECT_FALSE(a->IsLocked);
}

TEST_F(ConnectFixture, AFailedLateEntryPutsBothBackAtTheHeadInOrder)
{
    AntBox* a = Add(0, 0, 1);
    AntBox* b = Add(0, 0, 0);
    AntBox* tail = Add(0);
    tracker.Bind(out);
    // Popping both by hand puts the queue in the state of an entry that has already taken them.
    ASSERT_EQ(queue.TryPop(0), a);
    ASSERT_EQ(queue.TryPop(0), b);
    // Order matters when both return to one column: placing a at the head and then b before it
    // would give b, a, tail.
    tracker.RollbackQueueBoth(0, a, 0, b);
    EXPECT_EQ(queue.GetAllBoxes(), (std::vector<AntBox*>{a, b, tail}));
    EXPECT_FALSE(a->IsLocked);
}

TEST_F(ConnectFixture, CompactionBeforeEntryReportsEachMove)
{
    Add(0, 1, 0);
    Add(1, 0, 0);
    tracker.Bind(out);
    Occupy(2, false);
    Occupy(4, false);
    out.clear();
    const ConnectResolve r = tracker.ResolveEntry(0, 2.0f, out);
    ASSERT_TRUE(r.Accepted);
    EXPECT_EQ(r.SlotRemap, (std::map<std::int32_t, std::int32_t>{{2, 0}, {4, 1}}));
    // Two moves come first, then two commands for the pair.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].type, Kind::BoxRelocate);
    EXPECT_EQ(out[0].SlotIndex, 2);
    EXPECT_EQ(out[0].NewSlotIndex, 0);
    EXPECT_EQ(out[1].NewSlotIndex, 1);
    // The moved box is ready 0.3 after the entry time of 2.0.
    EXPECT_FLOAT_EQ(slots[0].Box->FlyReadyTime, 2.3f);
    // Slots 0 and 1 now hold the moved boxes, so the pair gets 2 and 3.
    EXPECT_EQ(r.SlotIdx, 2);
    EXPECT_EQ(r.PartnerSlotIdx, 3);
}

TEST_F(ConnectFixture, BreakingAPairMakesBothOrdinary)
{
    AntBox* a = Add(0, 1, 1);
    Add(1);
    AntBox* b = Add(1, 0, 0);
    tracker.Bind(out);
    // The partner b is second in column 1, so the head of column 0 has to wait for it.
    EXPECT_FALSE(tracker.IsClickable(0));
    out.clear();
    tracker.BreakBind(a, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, Kind::ConnectPairUnbound);
    EXPECT_FALSE(a->IsConnectBox());
    EXPECT_FALSE(b->IsConnectBox());
    // Column 0 no longer depends on b, which is still behind another box.
    EXPECT_TRUE(tracker.IsClickable(0));
    EXPECT_TRUE(ConnectBoxTracker::CanDestroy(a));
}

TEST_F(ConnectFixture, QueueUnplayableWhenOnlyAPairThatCannotEnterIsLeft)
{
    Add(0, 1, 0);
    Add(1, 0, 0);
    tracker.Bind(out);
    Occupy(0);
    Occupy(1);
    Occupy(2);
    // Three of five slots are taken, so the pair still has the two it needs.
    EXPECT_FALSE(tracker.IsQueueUnplayable());
    // With the clamp's slot blocked only one slot is free: the pair can never enter.
    slots.BlockInitialSlot();
    EXPECT_TRUE(tracker.IsQueueUnplayable());
    // A slot box that can still send ants keeps the game alive.
    slots[0].Box->IsStuck = false;
    EXPECT_FALSE(tracker.IsQueueUnplayable());
}
