// The edit panel's passenger columns: balancing, the incremental update that keeps the passengers that
// stay, and the shortest-column rule.

#include "car_editor/BlockEditPanel.h"

#include "engine/core/GameObject.h"
#include "engine/log/ScopedLogCapture.h"
#include "engine/math/Random.h"
#include "engine/testing/Driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Columns = BlockEditPanel::TrashColumns;

// Makes a separate object per call, so the tests can tell by pointer whether a passenger was kept
// or replaced by another of the same colour.
std::shared_ptr<TrashConfig> Passenger(BlockColor color, bool hidden = false)
{
    auto passenger = std::make_shared<TrashConfig>();
    passenger->Color = color;
    passenger->IsHidden = hidden;
    return passenger;
}

std::vector<std::shared_ptr<TrashConfig>> Many(BlockColor color, int count)
{
    std::vector<std::shared_ptr<TrashConfig>> list;
    for (int i = 0; i < count; ++i) {
        list.push_back(Passenger(color));
    }
    return list;
}

std::vector<std::size_t> Lengths(const Columns& columns)
{
    std::vector<std::size_t> lengths;
    for (const auto& column : columns) {
        lengths.push_back(column.size());
    }
    return lengths;
}

class PanelColumns : public ::testing::Test {
protected:
    PanelColumns()
    {
        // Keeps the log of the panel's creation out of the test output; the capture ends with the
        // constructor, so the tests open their own.
        engine::ScopedLogCapture quiet;
        panel = &engine::GameObject::Create("Panel").AddComponent<BlockEditPanel>();
    }

    // Declared before panel so that it is constructed first; the panel's object is created in the
    // constructor's body, when the driver already exists.
    engine::testing::Driver driver;
    BlockEditPanel* panel = nullptr;
};

TEST_F(PanelColumns, BalancingMovesFromTheLongestToTheShortestUntilWithinTwo)
{
    engine::ScopedLogCapture capture;
    // Lengths 10, 4, 7 differ by 6 at most. One moved from the first to the second gives 9, 5, 7,
    // another gives 8, 6, 7, and there the gap is 2 and the moving stops.
    Columns columns = {Many(BlockColor::Red, 10), Many(BlockColor::Blue, 4), Many(BlockColor::Green, 7)};
    BlockEditPanel::BalanceQueues(columns);
    EXPECT_EQ(Lengths(columns), (std::vector<std::size_t>{8, 6, 7}));
    EXPECT_TRUE(capture.Contains("各列数量: 8 6 7 "));
    // The second column, with 6, is the shortest after balancing. A single column gives index 0.
    EXPECT_EQ(BlockEditPanel::FindLeastCountColumn(columns), 1);
    EXPECT_EQ(BlockEditPanel::FindLeastCountColumn({Many(BlockColor::Red, 5)}), 0);
}

TEST_F(PanelColumns, TheIncrementalUpdateKeepsPassengersAndChangesOnlyTheCountsThatMoved)
{
    engine::ScopedLogCapture capture;
    engine::Random::InitState(7);
    const auto hidden = Passenger(BlockColor::Red, true);
    Columns columns = {
        {hidden, Passenger(BlockColor::Blue)}, {Passenger(BlockColor::Blue)}, {Passenger(BlockColor::Red)}};
    // Owed: 2 red, 2 blue kept; 3 green more.
    std::vector<std::shared_ptr<TrashConfig>> owed = Many(BlockColor::Red, 2);
    // The list ends up as red at 0 and 1, blue at 2 and 3, green at 4 to 6. The shrinking step
    // below cuts by these positions, so the order matters.
    for (const auto& list : {Many(BlockColor::Blue, 2), Many(BlockColor::Green, 3)}) {
        owed.insert(owed.end(), list.begin(), list.end());
    }
    Columns grown = panel->IncrementalUpdateTrashBlocks(owed, 3, columns);
    EXPECT_TRUE(capture.Contains("颜色 Green 增加 3 个块"));
    // Compares pointers, so an equal copy of the hidden passenger would not pass.
    EXPECT_EQ(grown[0][0], hidden) << "kept in its place with its hidden flag";
    // The columns start at 2, 1, 1. The first green goes to the second column (2, 2, 1), the next
    // to the third (2, 2, 2), and the last, on a tie, to the first (3, 2, 2).
    EXPECT_EQ(Lengths(grown), (std::vector<std::size_t>{3, 2, 2}));
    EXPECT_EQ(grown[1][1]->Color, BlockColor::Green) << "each new one to the first shortest column";

    // Two blue fewer: taken from the tails, one per column per sweep.
    std::vector<std::shared_ptr<TrashConfig>> fewer(owed.begin(), owed.begin() + 2);
    // Continues from position 4, which leaves out the two blues at 2 and 3.
    fewer.insert(fewer.end(), owed.begin() + 4, owed.end());
    const Columns shrunk = panel->IncrementalUpdateTrashBlocks(fewer, 3, grown);
    EXPECT_TRUE(capture.Contains("颜色 Blue 减少 2 个块"));
    for (const auto& column : shrunk) {
        for (const auto& passenger : column) {
            EXPECT_NE(passenger->Color, BlockColor::Blue);
        }
    }

    // Asking for 2 columns when 3 are passed in takes the rebuilding path instead of the
    // incremental one: the 7 owed passengers are dealt out as 4 and 3.
    const Columns dealt = panel->IncrementalUpdateTrashBlocks(owed, 2, columns);
    EXPECT_TRUE(capture.Contains("列数改变：3 → 2，重新生成垃圾块"));
    EXPECT_EQ(Lengths(dealt), (std::vector<std::size_t>{4, 3}));
}

} // namespace
