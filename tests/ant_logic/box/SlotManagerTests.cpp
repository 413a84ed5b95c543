/*
 * Tests the slot bar alone: room, deadlock, compaction, age order and expansion, plus the position
 * sums for a pipe. Most tests write boxes straight into slots, then ask the manager what it makes
 * of them. A blocked slot lowers the room without being occupied, so fullness, assignment and
 * compaction all have to step around it.
 */
#include "ant_logic/box/AntLevelArena.h"
#include "ant_logic/box/PipeSlotMath.h"
#include "ant_logic/box/SlotManager.h"
#include "ant_logic/game/ModelErrors.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct SlotFixture : ::testing::Test {
    AntLevelArena arena;
    SlotManager slots;

    // Fills a slot without AssignSlot, so the test picks both the index and the fly-in time.
    AntBox* Put(std::int32_t index, float flyIn = 0)
    {
        AntBox* box = arena.NewBox(1, 1);
        box->FlyInTime = flyIn;
        slots[index].Box = box;
        slots[index].IsOccupied = true;
        return box;
    }
};

} // namespace

TEST_F(SlotFixture, BlockedSlotCountsAsNoRoom)
{
    slots.BlockInitialSlot();
    std::vector<AntBox*> boxes;
    for (int i = 0; i < 4; ++i) {
        boxes.push_back(Put(i));
    }
    // Four boxes and the blocked slot use up all five places.
    EXPECT_TRUE(slots.IsFull());
    EXPECT_EQ(slots.AssignSlot(arena.NewBox(1, 1), 1.0f), -1);
    // Full is not yet deadlocked: the boxes can still send ants until each one is stuck.
    EXPECT_FALSE(slots.IsDeadlock());
    for (AntBox* box : boxes) {
        box->IsStuck = true;
    }
    EXPECT_TRUE(slots.IsDeadlock());
    slots.UnblockInitialSlot();
    EXPECT_FALSE(slots.IsFull());
    AntBox* late = arena.NewBox(2, 2);
    EXPECT_EQ(slots.AssignSlot(late, 3.5f), 4);
    EXPECT_EQ(late->FlyInTime, 3.5f);
}

TEST_F(SlotFixture, NoOpenSlotMeansFullAndDeadlocked)
{
    // With no slots at all, both answers must be true even though there is no stuck box to find.
    slots.SetCurrentSlotCount(0);
    EXPECT_TRUE(slots.IsFull());
    EXPECT_TRUE(slots.IsDeadlock());
}

TEST_F(SlotFixture, CompactionMovesBoxesLeftAroundTheBlockedSlot)
{
    Put(1);
    Put(3);
    // The map goes from old index to new index and lists only boxes that moved.
    EXPECT_EQ(slots.CompactSlots(), (std::map<std::int32_t, std::int32_t>{{1, 0}, {3, 1}}));

    SlotManager six;
    six.SetCurrentSlotCount(6);
    six.BlockInitialSlot();
    AntBox a(1, 1), b(1, 1);
    six[3] = SlotRuntime{true, false, &a};
    six[5] = SlotRuntime{true, false, &b};
    EXPECT_EQ(six.CompactSlots(), (std::map<std::int32_t, std::int32_t>{{3, 0}, {5, 1}}));
    EXPECT_EQ(six[0].Box, &a);
    EXPECT_EQ(six[1].Box, &b);
    EXPECT_FALSE(six[5].IsOccupied);

    SlotManager jumped;
    jumped.SetCurrentSlotCount(6);
    jumped.BlockInitialSlot();
    AntBox c(1, 1);
    // The same box in four slots is enough, as only their occupancy matters here.
    for (int i = 0; i < 4; ++i) {
        jumped[i] = SlotRuntime{true, false, &c};
    }
    jumped[5] = SlotRuntime{true, false, &b};
    // Slots 0 to 3 are taken and slot 4 is blocked, so the box in slot 5 has nowhere to go and
    // must not land in the blocked one.
    EXPECT_TRUE(jumped.CompactSlots().empty());
    EXPECT_EQ(jumped[5].Box, &b);
    EXPECT_FALSE(jumped[4].IsOccupied);
}

TEST_F(SlotFixture, OldestSlotsByFlyInTime)
{
    Put(0, 5.0f);
    Put(2, 1.0f);
    // Asking for three when two are occupied returns just those two.
    EXPECT_EQ(slots.GetOldestOccupiedSlots(3), (std::vector<std::int32_t>{2, 0}));
    Put(3, 1.0f);
    Put(4, 0.5f);
    // Slots 2 and 3 tie at 1.0 and the lower index goes first. Slot 0, at 5.0, drops out as the
    // youngest.
    EXPECT_EQ(slots.GetOldestOccupiedSlots(3), (std::vector<std::int32_t>{4, 2, 3}));
}

TEST_F(SlotFixture, ExpandsOnceToSix)
{
    EXPECT_TRUE(slots.TryExpandSlot());
    EXPECT_EQ(slots.CurrentSlotCount(), 6);
    EXPECT_FALSE(slots.TryExpandSlot());
    EXPECT_EQ(slots.CurrentSlotCount(), 6);
    // With six slots the last valid index is 5.
    EXPECT_THROW(slots[6], AntLogic::IndexOutOfRangeError);
    EXPECT_THROW(slots.ReleaseSlot(-1), AntLogic::IndexOutOfRangeError);
}

TEST(PipeSlotMath, ItemsBehindTheRunCloseUp)
{
    // Index 5 lies behind the run that starts at 2 and shows two places closer, while index 1 lies
    // before it and stays. A start of -1 shifts nothing.
    EXPECT_EQ(PipeSlotMath::VisSlotOf(5, 2, 3, 2), 3);
    EXPECT_EQ(PipeSlotMath::VisSlotOf(1, 2, 3, 2), 1);
    EXPECT_EQ(PipeSlotMath::VisSlotOf(4, -1, 3, 2), 4);
}
