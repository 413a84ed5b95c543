#include "ant_logic/pixel/CaveTracker.h"
#include "ant_logic/pixel/PixelGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CaveConfig Cave(int id, std::vector<PixelRef> cells, std::vector<CaveItemConfig> items)
{
    CaveConfig c;
    c.id = id;
    c.cells = std::move(cells);
    std::vector<std::optional<CaveItemConfig>> list(items.begin(), items.end());
    c.items = std::move(list);
    return c;
}

RecordList<CaveConfig> Caves(std::vector<CaveConfig> caves)
{
    return std::vector<std::optional<CaveConfig>>(caves.begin(), caves.end());
}

// The cave commands in a compact text form, one per line.
std::string TrackerText(const std::vector<ViewCommand>& commands)
{
    std::string s;
    for (const ViewCommand& c : commands) {
        switch (c.type) {
        case ViewCommand::Type::CavePush:
            s += "push " + std::to_string(c.CaveId) + " colour " + std::to_string(c.Color) + " " +
                 c.PixelCell.ToString();
            break;
        case ViewCommand::Type::CaveCountChanged:
            s += "count " + std::to_string(c.CaveId) + " " + std::to_string(c.CaveCount);
            break;
        case ViewCommand::Type::CaveColorChanged:
            s += "next " + std::to_string(c.CaveId) + " colour " + std::to_string(c.Color);
            break;
        case ViewCommand::Type::CaveDisappear: s += "gone " + std::to_string(c.CaveId); break;
        default: s += ToString(c.type);
        }
        s += "\n";
    }
    return s;
}

// The cell just picked up by an ant: Pending and exposed.
void PickedUp(PixelGrid& grid, int r, int c, int color)
{
    grid.SetSolid(r, c, color);
    grid.MarkPending(r, c);
    grid.MarkExposed(r, c);
}

TEST(CaveTrackerTest, PushThenReleaseOfAnExtinctHeadColour)
{
    PixelGrid grid(3, 3);
    PickedUp(grid, 0, 0, 2);
    CaveTracker caves(Caves({Cave(7, {}, {{2, 1}, {5, 2}})}), 3, 3);
    std::vector<ViewCommand> out;
    ASSERT_TRUE(caves.PushIntoCell(grid, 0, 0, out));
    // The freed cell holds a new colour-2 pixel; no colour 5 is left on the board, so both colour-5
    // pixels come out at once, each into a free cell with no pixel of another colour around it.
    EXPECT_EQ(TrackerText(out), "push 7 colour 2 (0,0)\n"
                                "count 7 2\n"
                                "next 7 colour 5\n"
                                "push 7 colour 5 (2,0)\n"
                                "count 7 1\n"
                                "push 7 colour 5 (2,1)\n"
                                "count 7 0\n"
                                "gone 7\n");
    const PixelGrid::Cell& taken = grid.GetCell(0, 0);
    EXPECT_EQ(taken.State, CellState::Solid);
    EXPECT_EQ(taken.Color, 2);
    EXPECT_FALSE(taken.Exposed);
    EXPECT_EQ(grid.GetCell(0, 2).Color, 5);
    EXPECT_EQ(grid.GetCell(1, 2).State, CellState::Solid);
    EXPECT_FALSE(caves.Caves()[0].Alive);
    EXPECT_EQ(caves.ItemCountOf(7), 0);
    EXPECT_EQ(caves.HeadColorOf(7), 0) << "exhausted";
}

TEST(CaveTrackerTest, ReleaseWaitsWhileTheHeadColourIsOnTheBoard)
{
    PixelGrid grid(3, 3);
    PickedUp(grid, 0, 0, 2);
    grid.SetSolid(2, 2, 5);
    CaveTracker caves(Caves({Cave(1, {}, {{2, 1}, {5, 2}})}), 3, 3);
    std::vector<ViewCommand> out;
    ASSERT_TRUE(caves.PushIntoCell(grid, 0, 0, out));
    EXPECT_EQ(TrackerText(out), "push 1 colour 2 (0,0)\ncount 1 2\nnext 1 colour 5\n");
    EXPECT_TRUE(caves.Caves()[0].Alive);
    EXPECT_EQ(caves.HeadColorOf(1), 5);
}

TEST(CaveTrackerTest, NoCompliantCellLeavesTheStockUntilALaterPush)
{
    // Every free cell touches a pixel of another colour.
    PixelGrid grid(1, 3);
    PickedUp(grid, 0, 0, 2);
    grid.SetSolid(0, 2, 9);
    CaveTracker caves(Caves({Cave(1, {}, {{2, 1}, {5, 1}})}), 1, 3);
    std::vector<ViewCommand> out;
    ASSERT_TRUE(caves.PushIntoCell(grid, 0, 0, out));
    EXPECT_EQ(TrackerText(out), "push 1 colour 2 (0,0)\ncount 1 1\nnext 1 colour 5\n");
    EXPECT_EQ(grid.GetCell(0, 1).State, CellState::Empty);
    EXPECT_TRUE(caves.Caves()[0].Alive);
}

TEST(CaveTrackerTest, SmallestStockOfTheColourServesFirst)
{
    PixelGrid grid(2, 2);
    CaveTracker caves(Caves({Cave(1, {}, {{3, 4}}), Cave(2, {}, {{3, 1}, {4, 1}, {3, 1}}), Cave(3, {}, {{3, 2}})}), 2,
                      2);
    EXPECT_EQ(CaveTracker::StockOfColor(caves.Caves()[1], 3), 2);
    EXPECT_EQ(caves.FindMatchingCave(3), 1) << "stock 2 beats 4; the lower index wins 2 against 2";
    EXPECT_EQ(caves.FindMatchingCave(4), -1) << "4 is nobody's head colour";
    PickedUp(grid, 1, 1, 3);
    grid.SetSolid(0, 0, 4);
    std::vector<ViewCommand> out;
    ASSERT_TRUE(caves.PushIntoCell(grid, 1, 1, out));
    EXPECT_EQ(out.front().CaveId, 2);
}

TEST(CaveTrackerTest, PickupOfAColourNoCaveServesIsLeftAlone)
{
    PixelGrid grid(2, 2);
    PickedUp(grid, 0, 1, 6);
    CaveTracker caves(Caves({Cave(1, {}, {{2, 3}})}), 2, 2);
    std::vector<ViewCommand> out;
    EXPECT_FALSE(caves.PushIntoCell(grid, 0, 1, out));
    EXPECT_FALSE(caves.PushIntoCell(grid, 5, 1, out)) << "outside the grid";
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(grid.GetCell(0, 1).State, CellState::Pending);
}

TEST(CaveTrackerTest, ReleasePrefersTheLastCellOfItsColour)
{
    // Colour 5 last went into (0, 3); once it is free again, the next release of 5 goes back there even
    // though (0, 0) comes first in row-major order.
    PixelGrid grid(1, 6);
    CaveTracker caves(Caves({Cave(1, {}, {{5, 1}, {2, 1}, {5, 1}})}), 1, 6);
    std::vector<ViewCommand> out;
    PickedUp(grid, 0, 3, 5);
    grid.SetSolid(0, 5, 2);
    ASSERT_TRUE(caves.PushIntoCell(grid, 0, 3, out));
    EXPECT_EQ(grid.GetCell(0, 3).Color, 5);
    out.clear();
    // The colour-5 pixel at (0, 3) is picked up and carried; the colour-2 pixel is picked up too.
    grid.MarkPending(0, 3);
    grid.MarkCarried(0, 3);
    PickedUp(grid, 0, 5, 2);
    ASSERT_TRUE(caves.PushIntoCell(grid, 0, 5, out));
    EXPECT_EQ(TrackerText(out),
              "push 1 colour 2 (5,0)\ncount 1 1\nnext 1 colour 5\npush 1 colour 5 (3,0)\ncount 1 0\ngone 1\n");
}

TEST(CaveTrackerTest, DirectPlacementsClearTheExposedFlag)
{
    // A release into a cell that an ant had exposed and carried away: the new pixel is not open space.
    PixelGrid grid(1, 5);
    PickedUp(grid, 0, 4, 5);
    grid.MarkCarried(0, 4);
    PickedUp(grid, 0, 0, 2);
    CaveTracker caves(Caves({Cave(1, {}, {{2, 1}, {5, 1}})}), 1, 5);
    std::vector<ViewCommand> out;
    ASSERT_TRUE(caves.PushIntoCell(grid, 0, 0, out));
    ASSERT_EQ(grid.GetCell(0, 2).State, CellState::Solid) << TrackerText(out);
    EXPECT_EQ(grid.GetCell(0, 2).Color, 5);
    EXPECT_FALSE(grid.GetCell(0, 2).Exposed);

    // The refill of a destroyed big block whose cells were exposed when it died.
    PixelGrid blockGrid(2, 2);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            PickedUp(blockGrid, r, c, 3);
            blockGrid.ClearCell(r, c);
        }
    }
    CaveTracker refill(Caves({Cave(2, {}, {{3, 2}, {4, 5}})}), 2, 2);
    out.clear();
    refill.PushIntoClearedCells(blockGrid, 3, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, out);
    EXPECT_EQ(TrackerText(out),
              "push 2 colour 3 (0,0)\ncount 2 6\npush 2 colour 3 (1,0)\ncount 2 5\nnext 2 colour 4\n");
    for (const auto& [r, c] : {std::pair{0, 0}, std::pair{0, 1}}) {
        EXPECT_EQ(blockGrid.GetCell(r, c).State, CellState::Solid);
        EXPECT_FALSE(blockGrid.GetCell(r, c).Exposed);
    }
    EXPECT_EQ(blockGrid.GetCell(1, 0).State, CellState::Carried) << "no cave serves colour 3 any more";
}

TEST(CaveTrackerTest, RefillNeverOverwritesAPixelReleasedDuringIt)
{
    // Refilling cell (0, 0) advances the stock to colour 4, which is gone from the board, so it is
    // released at once into the first free cell clear of other colours, (0, 2), another cell of the
    // block; colour 3 heads the stock again by then, and the refill must not write it over the
    // released pixel.
    PixelGrid grid(3, 3);
    const std::vector<PixelRef> block = {{0, 0}, {0, 2}, {0, 1}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            grid.ClearCell(r, c);
        }
    }
    CaveTracker caves(Caves({Cave(1, {}, {{3, 1}, {4, 1}, {3, 5}})}), 3, 3);
    std::vector<ViewCommand> out;
    caves.PushIntoClearedCells(grid, 3, block, out);
    EXPECT_EQ(grid.GetCell(0, 2).Color, 4) << TrackerText(out);
    EXPECT_EQ(grid.GetCell(0, 2).State, CellState::Solid);
    EXPECT_EQ(grid.GetCell(0, 1).Color, 3);
    EXPECT_EQ(caves.ItemCountOf(1), 4) << "three pixels left the cave, and three are on the board";
}

TEST(CaveTrackerTest, AreaAndLookups)
{
    CaveTracker caves(Caves({Cave(4, {{0, 0}, {0, 1}, {5, 5}}, {{2, 1}}), Cave(6, {{1, 1}}, {})}), 2, 2);
    EXPECT_TRUE(caves.HasCaves());
    EXPECT_TRUE(caves.IsOccupying(0, 1));
    EXPECT_TRUE(caves.IsOccupying(1, 1)) << "a cave without stock stays for the whole level";
    EXPECT_FALSE(caves.IsOccupying(1, 0));
    EXPECT_FALSE(caves.IsOccupying(-1, 0));
    std::vector<PixelRef> cells = {{9, 9}};
    caves.FillOccupiedCells(cells);
    EXPECT_EQ(cells, (std::vector<PixelRef>{{9, 9}, {0, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(caves.IndexOf(6), 1);
    EXPECT_EQ(caves.IndexOf(5), -1);
    EXPECT_EQ(caves.HeadColorOf(4), 2);
    EXPECT_EQ(caves.HeadColorOf(6), 0);
    EXPECT_EQ(caves.HeadColorOf(5), 0);
    EXPECT_EQ(caves.ItemCountOf(4), 1);
    EXPECT_EQ(caves.CellsOf(4).size(), 3u);
    EXPECT_TRUE(caves.CellsOf(5).empty());

    // The dead cave's area opens.
    PixelGrid grid(2, 2);
    PickedUp(grid, 1, 0, 2);
    std::vector<ViewCommand> out;
    ASSERT_TRUE(caves.PushIntoCell(grid, 1, 0, out));
    EXPECT_FALSE(caves.IsOccupying(0, 0));
    cells.clear();
    caves.FillOccupiedCells(cells);
    EXPECT_EQ(cells, (std::vector<PixelRef>{{1, 1}}));

    const CaveTracker none(RecordList<CaveConfig>{}, 2, 2);
    EXPECT_FALSE(none.HasCaves());
}

TEST(CaveTrackerTest, AVacuumedColourLeavesEveryStockAndTheHeadSkipsWhatIsEmpty)
{
    // Colour 2 stands at the head and again further back; colour 5 is still on the board.
    PixelGrid grid(3, 3);
    grid.SetSolid(2, 2, 5);
    grid.SetSolid(0, 0, 3);
    CaveTracker caves(Caves({Cave(7, {{1, 1}}, {{2, 1}, {5, 2}, {2, 3}, {3, 1}}), Cave(8, {{0, 2}}, {{2, 2}}),
                             Cave(9, {{2, 0}}, {{3, 1}})}),
                      3, 3);
    std::vector<ViewCommand> out;
    ASSERT_TRUE(caves.ClearStockOfColor(grid, 2, out));
    EXPECT_EQ(TrackerText(out), "count 7 3\n"
                                "next 7 colour 5\n"
                                "count 8 0\n"
                                "gone 8\n");
    EXPECT_EQ(caves.HeadColorOf(7), 5);
    EXPECT_EQ(caves.HeadColorOf(9), 3);
    EXPECT_FALSE(caves.IsOccupying(0, 2));
    out.clear();
    EXPECT_FALSE(caves.ClearStockOfColor(grid, 2, out));
    EXPECT_TRUE(out.empty());

    // The drained colour-2 entry behind colour 5 is passed over once colour 5 is used up.
    PickedUp(grid, 2, 2, 5);
    ASSERT_TRUE(caves.PushIntoCell(grid, 2, 2, out));
    PickedUp(grid, 2, 2, 5);
    out.clear();
    ASSERT_TRUE(caves.PushIntoCell(grid, 2, 2, out));
    EXPECT_EQ(TrackerText(out), "push 7 colour 5 (2,2)\n"
                                "count 7 1\n"
                                "next 7 colour 3\n");
    EXPECT_EQ(caves.ItemCountOf(7), 1);
}

TEST(CaveTrackerTest, ARevivesShareComesFromTheStocksInCaveOrderAndReleasesWaitForTheCaller)
{
    PixelGrid grid(3, 3);
    CaveTracker caves(
        Caves({Cave(1, {{0, 0}}, {{4, 1}, {6, 2}}), Cave(2, {{0, 1}}, {{6, 2}, {4, 1}}), Cave(3, {{0, 2}}, {{6, 5}})}),
        3, 3);
    std::vector<ViewCommand> out;
    EXPECT_EQ(caves.TakeStockOfColor(6, 3, out), 3);
    EXPECT_EQ(TrackerText(out), "count 1 1\n"
                                "count 2 2\n");
    EXPECT_EQ(caves.HeadColorOf(1), 4) << "the drained entry is behind the head";
    out.clear();
    EXPECT_EQ(caves.TakeStockOfColor(6, 9, out), 6);
    EXPECT_EQ(TrackerText(out), "count 2 1\n"
                                "next 2 colour 4\n"
                                "count 3 0\n"
                                "gone 3\n");
    EXPECT_EQ(caves.TakeStockOfColor(6, 1, out), 0);

    // No colour 4 on the board: the first cave lets its last pixel out (into the dead cave's cell) and
    // dies; the second then finds colour 4 on the board and keeps its pixel.
    out.clear();
    ASSERT_TRUE(caves.ReleaseExtinctHeads(grid, out));
    EXPECT_EQ(TrackerText(out), "push 1 colour 4 (2,0)\n"
                                "count 1 0\n"
                                "gone 1\n");
    EXPECT_EQ(caves.ItemCountOf(2), 1);
    out.clear();
    EXPECT_FALSE(caves.ReleaseExtinctHeads(grid, out));
    EXPECT_TRUE(out.empty());
}

} // namespace
