/*
 * Exercises the column queue on its own, with boxes and placeholders such as locks and hammers
 * handed out by an arena, and adds small checks of box links and the style table. Items join a
 * column at its tail and leave from its head or by position or identity. The tests set box lookups
 * against item lookups at the same place, because a placeholder takes up a position without being
 * a box. Several refused calls are followed by a look at the queue to show that nothing moved.
 */
#include "ant_logic/box/AntLevelArena.h"
#include "ant_logic/box/BoxQueue.h"
#include "ant_logic/box/BoxStyleTable.h"
#include "ant_logic/game/ModelErrors.h"

#include "tests/ant_logic/ExpectModelError.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Four columns make 0 to 3 the valid indexes. The boxes are created here but stay out of the queue
// until a test enqueues them. A and C share colour 1, while B has colour 2.
struct QueueFixture : ::testing::Test {
    AntLevelArena arena;
    BoxQueue queue{4, arena};
    AntBox* A = arena.NewBox(1, 3);
    AntBox* B = arena.NewBox(2, 4);
    AntBox* C = arena.NewBox(1, 5);
};

} // namespace

TEST_F(QueueFixture, LockAtHeadHidesTheColumnsBoxes)
{
    queue.Enqueue(0, arena.NewLock(0, 0, 3, 1));
    queue.Enqueue(0, A);
    EXPECT_TRUE(queue.HasBoxInColumn(0));
    // Peek looks at the head alone, and a lock is not a box, whereas HasBoxInColumn also finds a
    // box further back.
    EXPECT_EQ(queue.Peek(0), nullptr);
    EXPECT_EQ(queue.TryPop(0), nullptr);
    EXPECT_EQ(queue.PeekAt(0, 1), A);
    // Asking for the wrong kind must leave the head in place, or the LockItem dequeue below would
    // fail.
    EXPECT_FALSE(queue.TryDequeue<HammerItem>(0));
    EXPECT_TRUE(queue.TryDequeue<LockItem>(0));
    EXPECT_EQ(queue.TryPop(0), A);
    EXPECT_FALSE(queue.HasBoxInColumn(0));
    EXPECT_EQ(queue.PeekItem(0), nullptr);
}

TEST_F(QueueFixture, PositionsCountPlaceholders)
{
    queue.Enqueue(1, A);
    queue.Enqueue(1, arena.NewHammer(1, 1));
    queue.Enqueue(1, B);
    EXPECT_EQ(A->Col, 1);
    EXPECT_EQ(queue.PeekAt(1, 1), nullptr);
    EXPECT_EQ(queue.PeekAt(1, 2), B);
    EXPECT_EQ(queue.PeekAt(1, -1), nullptr);
    EXPECT_EQ(queue.PeekAt(1, 3), nullptr);
    // A placeholder cannot be popped as a box, and the failed try leaves it there: B is still at
    // position 2 on the next line.
    EXPECT_EQ(queue.TryPopAt(1, 1), nullptr);
    EXPECT_EQ(queue.TryPopAt(1, 2), B);
    // A and the hammer are left, and only A counts as a box.
    EXPECT_EQ(queue.TotalBoxCount(), 1);
    EXPECT_EQ(queue.PeekAt(1, 1), nullptr);
    EXPECT_TRUE(queue.PeekItem(1) != nullptr);
}

TEST_F(QueueFixture, RemovalAndSwapKeepTheOthersInOrder)
{
    queue.Enqueue(2, A);
    queue.Enqueue(2, B);
    queue.Enqueue(2, C);
    AntBox* stranger = arena.NewBox(5, 1);
    // A swap needs two different boxes that both stand in the column. The order is compared
    // afterwards to show that the three refusals moved nothing.
    EXPECT_FALSE(queue.SwapInColumn(2, A, stranger));
    EXPECT_FALSE(queue.SwapInColumn(2, A, A));
    EXPECT_FALSE(queue.SwapInColumn(2, nullptr, A));
    EXPECT_EQ(queue.GetAllBoxes(), (std::vector<AntBox*>{A, B, C}));
    EXPECT_TRUE(queue.SwapInColumn(2, A, C));
    EXPECT_EQ(queue.GetAllBoxes(), (std::vector<AntBox*>{C, B, A}));

    // Starts at 99 so that the -1 below proves that a failed removal writes the output as well.
    std::int32_t col = 99;
    EXPECT_FALSE(queue.TryRemoveBox(stranger, col));
    EXPECT_EQ(col, -1);
    EXPECT_TRUE(queue.TryRemoveBox(B, col));
    EXPECT_EQ(col, 2);
    EXPECT_EQ(queue.GetAllBoxes(), (std::vector<AntBox*>{C, A}));
    EXPECT_FALSE(queue.ContainsInColumn(2, B));
    EXPECT_EQ(queue.GetBoxesOfColor(1), (std::vector<AntBox*>{C, A}));
}

TEST_F(QueueFixture, WalksColumnsInIndexOrderHeadToTail)
{
    // These two fields alone make B a connect box for the queue, since no partner is set.
    B->ConnectCol = 0;
    B->ConnectIdx = 0;
    // Column 3 is filled first, so the expected order must come from the column index and not from
    // the order of the Enqueue calls.
    queue.Enqueue(3, C);
    queue.Enqueue(0, A);
    queue.Enqueue(0, B);
    EXPECT_EQ(queue.GetAllBoxes(), (std::vector<AntBox*>{A, B, C}));
    EXPECT_EQ(queue.GetConnectBoxes(), (std::vector<AntBox*>{B}));
    EXPECT_TRUE(queue.HasAnyBox());
}

TEST_F(QueueFixture, DeadColumnsStayDead)
{
    queue.MarkColumnDead(1);
    // Marking a column twice must not count it twice: 4 columns less 1 leaves 3.
    queue.MarkColumnDead(1);
    EXPECT_TRUE(queue.IsColumnDead(1));
    EXPECT_EQ(queue.AliveColumnCount(), 3);
    EXPECT_EQ(queue.GetAliveColumns(), (std::vector<std::int32_t>{0, 2, 3}));
}

TEST(BoxQueue, ColumnOffsetsSpreadAboutTheCentre)
{
    // The offsets fit (column - (count - 1) / 2) * spacing: (0 - 1) * 2.5 = -2.5 here, and a
    // single column lands on 0.
    EXPECT_EQ(BoxQueue::ComputeColumnX(0, 3, 2.5f), -2.5f);
    EXPECT_EQ(BoxQueue::ComputeColumnX(1, 3, 2.5f), 0.0f);
    EXPECT_EQ(BoxQueue::ComputeColumnX(0, 1, 2.5f), 0.0f);
}

TEST_F(QueueFixture, EveryColumnOperationChecksTheColumn)
{
    std::int32_t outCol = 0;
    const std::vector<std::function<void(std::int32_t)>> operations = {
        [&](std::int32_t c) { queue.Enqueue(c, A); },
        [&](std::int32_t c) { queue.Enqueue(c, static_cast<QueueItem*>(arena.NewClamp(c, 1))); },
        [&](std::int32_t c) { queue.HasBoxInColumn(c); },
        [&](std::int32_t c) { queue.PeekItem(c); },
        [&](std::int32_t c) { queue.Peek(c); },
        [&](std::int32_t c) { queue.TryPop(c); },
        [&](std::int32_t c) { queue.TryDequeue<LockItem>(c); },
        [&](std::int32_t c) { queue.PeekAt(c, 0); },
        [&](std::int32_t c) { queue.TryPopAt(c, 0); },
        [&](std::int32_t c) { queue.SwapInColumn(c, A, B); },
        [&](std::int32_t c) { queue.ContainsInColumn(c, A); },
        [&](std::int32_t c) { queue.IsColumnDead(c); },
        [&](std::int32_t c) { queue.MarkColumnDead(c); },
    };
    // One index just below the first column and one just past the last of the four.
    for (const std::int32_t bad : {-1, 4}) {
        for (const auto& operation : operations) {
            modelerror::ExpectModelError([&] { operation(bad); },
                                         {typeid(AntLogic::IndexOutOfRangeError),
                                          {},
                                          "BoxQueue column " + std::to_string(bad) + " out of range [0,4)",
                                          {}},
                                         "column " + std::to_string(bad));
        }
    }
    (void)outCol;
}

TEST(AntBox, FreshBoxAndPairLinks)
{
    AntLevelArena arena;
    AntBox* a = arena.NewBox(3, 0);
    EXPECT_EQ(a->ClickOrder, -1);
    EXPECT_EQ(a->Col, -1);
    EXPECT_EQ(a->FlyInTime, -1);
    EXPECT_EQ(a->FlyReadyTime, -1);
    EXPECT_EQ(a->LastSpawnTime, -1);
    EXPECT_TRUE(a->IsEmpty());

    AntBox* b = arena.NewBox(3, 2);
    a->ConnectCol = b->ConnectCol = 1;
    a->ConnectIdx = b->ConnectIdx = 0;
    a->SetPartner(b);
    b->SetPartner(a);
    // Destroying one side clears both links and makes the survivor b ordinary, while a keeps its
    // own connect fields.
    a->OnBeforeDestroy();
    EXPECT_EQ(a->Partner(), nullptr);
    EXPECT_EQ(b->Partner(), nullptr);
    EXPECT_FALSE(b->IsConnectBox());
    EXPECT_TRUE(a->IsConnectBox());

    // One call links both sides, and cutting from b below clears a's link too.
    a->SetSwapPartner(b);
    EXPECT_EQ(b->SwapPartner(), a);
    b->CutSwapPair();
    EXPECT_EQ(a->SwapPartner(), nullptr);
    // Null is an error here and not a way to unlink, which is what CutSwapPair does.
    EXPECT_THROW(a->SetSwapPartner(nullptr), AntLogic::ArgumentNullError);
}

TEST(BoxStyleTable, ValuesOutsideTheTableFailTheLookup)
{
    EXPECT_FALSE(BoxStyleTable::SpecOf(BoxStyle::InSlot).NumberAlpha.has_value());
    // A cast can produce an enum value that has no table entry, so the lookup has to check its
    // range.
    EXPECT_THROW(BoxStyleTable::SpecOf(static_cast<BoxStyle>(7)), AntLogic::IndexOutOfRangeError);
}
