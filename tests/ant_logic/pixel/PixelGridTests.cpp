/*
 * Checks PixelGrid's cell states, bounds, listings and nearest side, and the rectangle CellRect
 * builds round a set of pixels. A cell goes from Solid to Pending and then to Carried or back to
 * Solid, and a guarded transition called in the wrong state has to throw and leave the cell as it
 * was. Errors are compared by type and message text through ExpectModelError, so a changed wording
 * breaks these tests. Several tests drive one grid through a sequence of calls, where later
 * expectations build on earlier ones.
 */
#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/pixel/CellRect.h"
#include "ant_logic/pixel/PixelGrid.h"

#include "tests/ant_logic/ExpectModelError.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Side = PixelGrid::Side;

// Puts a cell into the given state the way the engine would get it there.
void Force(PixelGrid& grid, int r, int c, CellState state, int color = 4)
{
    // Writes through the reference from GetCell, so no transition guard runs and any state can be
    // set from any other. Exposed keeps its value.
    PixelGrid::Cell& cell = grid.GetCell(r, c);
    cell.Color = color;
    cell.State = state;
}

TEST(PixelGridTest, RejectsNonPositiveSizes)
{
    EXPECT_NO_THROW(PixelGrid(1, 1));
    struct Case {
        int rows, cols;
        const char* message;
    };
    // The message carries both sizes even when one of them is valid, and two bad sizes still give
    // a single error.
    const Case cases[] = {
        {0, 3, "PixelGrid 非法尺寸 rows=0 cols=3"},
        {3, 0, "PixelGrid 非法尺寸 rows=3 cols=0"},
        {-2, -1, "PixelGrid 非法尺寸 rows=-2 cols=-1"},
    };
    for (const Case& k : cases) {
        modelerror::ExpectModelError([&] { PixelGrid grid(k.rows, k.cols); },
                                     {typeid(AntLogic::ArgumentError), {}, k.message, {}},
                                     std::to_string(k.rows) + "x" + std::to_string(k.cols));
    }
}

TEST(PixelGridTest, GetCellOutsideThrowsTheRangeMessage)
{
    // Rows and columns differ so that a swap shows: (3,0) is outside with three rows but would be
    // inside with four.
    PixelGrid grid(3, 4);
    struct Case {
        int r, c;
        const char* message;
    };
    const Case cases[] = {
        {-1, 0, "越界 (-1,0) range=[3×4]"},
        {3, 0, "越界 (3,0) range=[3×4]"},
        {0, 4, "越界 (0,4) range=[3×4]"},
        {0, -1, "越界 (0,-1) range=[3×4]"},
    };
    for (const Case& k : cases) {
        EXPECT_FALSE(grid.InBounds(k.r, k.c));
        modelerror::ExpectModelError([&] { grid.GetCell(k.r, k.c); },
                                     {typeid(AntLogic::IndexOutOfRangeError), {}, k.message, {}}, k.message);
        // Every cell operation goes through GetCell.
        EXPECT_THROW(grid.MarkPending(k.r, k.c), AntLogic::IndexOutOfRangeError);
        EXPECT_THROW(grid.SetSolid(k.r, k.c, 1), AntLogic::IndexOutOfRangeError);
    }
    EXPECT_TRUE(grid.InBounds(2, 3));
}

TEST(PixelGridTest, GuardedTransitionsRefuseEveryOtherStateAndLeaveTheCellAlone)
{
    // The state in required is the one from which the call is accepted, and name is the word its
    // error message starts with.
    struct Op {
        const char* name;
        CellState required;
        std::function<void(PixelGrid&, int, int)> run;
    };
    // SetSolid and ClearCell are absent because they have no required state. TakeOverSolid is
    // given colour 9, unlike the 4 that Force writes, so a colour stored before the guard throws
    // would be noticed.
    const std::vector<Op> ops = {
        {"MarkPending", CellState::Solid, [](PixelGrid& g, int r, int c) { g.MarkPending(r, c); }},
        {"MarkExposed", CellState::Pending, [](PixelGrid& g, int r, int c) { g.MarkExposed(r, c); }},
        {"RestoreSolid", CellState::Pending, [](PixelGrid& g, int r, int c) { g.RestoreSolid(r, c); }},
        {"TakeOverSolid", CellState::Pending, [](PixelGrid& g, int r, int c) { g.TakeOverSolid(r, c, 9); }},
        {"MarkCarried", CellState::Pending, [](PixelGrid& g, int r, int c) { g.MarkCarried(r, c); }},
    };
    const CellState states[] = {CellState::Empty, CellState::Solid, CellState::Pending, CellState::Carried};
    for (const Op& op : ops) {
        for (CellState state : states) {
            if (state == op.required) {
                continue;
            }
            PixelGrid grid(3, 3);
            Force(grid, 1, 2, state);
            // Set to true so that a refused call which had already cleared the flag would fail the
            // check below.
            grid.GetCell(1, 2).Exposed = true;
            // For MarkPending on an Empty cell this gives "MarkPending 期望 Solid，实际 Empty @(1,2)".
            const std::string expected =
                std::string(op.name) + " 期望 " + ToString(op.required) + "，实际 " + ToString(state) + " @(1,2)";
            modelerror::ExpectModelError([&] { op.run(grid, 1, 2); },
                                         {typeid(AntLogic::InvalidOperationError), {}, expected, {}},
                                         std::string(op.name) + " on " + ToString(state));
            const PixelGrid::Cell& cell = grid.GetCell(1, 2);
            EXPECT_EQ(cell.State, state) << op.name;
            EXPECT_EQ(cell.Color, 4) << op.name;
            EXPECT_TRUE(cell.Exposed) << op.name;
        }
    }
}

TEST(PixelGridTest, TransitionMessagesUseTheFullWidthComma)
{
    // A new grid starts Empty, so MarkPending is refused without any setup. The message is spelled
    // in byte escapes, which makes the comparison independent of the encoding the compiler assumes
    // for the source. The space before Empty also ends the hex escape, which would otherwise
    // swallow the E as a further digit.
    PixelGrid grid(2, 2);
    modelerror::ExpectModelError(
        [&] { grid.MarkPending(0, 1); },
        {typeid(AntLogic::InvalidOperationError),
         {},
         "MarkPending \xE6\x9C\x9F\xE6\x9C\x9B Solid\xEF\xBC\x8C\xE5\xAE\x9E\xE9\x99\x85 Empty @(0,1)",
         {}});
}

TEST(PixelGridTest, TransitionEffectsOnStateColourAndExposure)
{
    // Cell (0,0) is taken through the whole cycle in order, and each guarded call relies on the
    // state the previous one left.
    PixelGrid grid(2, 2);
    grid.SetSolid(0, 0, 5);
    EXPECT_EQ(grid.GetCell(0, 0).State, CellState::Solid);
    EXPECT_EQ(grid.GetCell(0, 0).Color, 5);

    grid.MarkPending(0, 0);
    grid.MarkExposed(0, 0);
    EXPECT_EQ(grid.GetCell(0, 0).State, CellState::Pending);
    EXPECT_TRUE(grid.GetCell(0, 0).Exposed);

    // RestoreSolid and SetSolid keep whatever Exposed held.
    grid.RestoreSolid(0, 0);
    EXPECT_EQ(grid.GetCell(0, 0).State, CellState::Solid);
    EXPECT_TRUE(grid.GetCell(0, 0).Exposed);
    grid.SetSolid(0, 0, 6);
    EXPECT_TRUE(grid.GetCell(0, 0).Exposed);

    // TakeOverSolid clears it and changes the colour.
    grid.MarkPending(0, 0);
    grid.TakeOverSolid(0, 0, 7);
    EXPECT_EQ(grid.GetCell(0, 0).State, CellState::Solid);
    EXPECT_EQ(grid.GetCell(0, 0).Color, 7);
    EXPECT_FALSE(grid.GetCell(0, 0).Exposed);

    // The takeover left the cell Solid, so it must become Pending again before MarkCarried will
    // accept it.
    grid.MarkPending(0, 0);
    grid.MarkCarried(0, 0);
    EXPECT_EQ(grid.GetCell(0, 0).State, CellState::Carried);

    // ClearCell turns even an Empty cell into Carried.
    grid.ClearCell(1, 1);
    EXPECT_EQ(grid.GetCell(1, 1).State, CellState::Carried);
}

TEST(PixelGridTest, IsAllClearedIsFalseWhileAnyCellIsPending)
{
    // A grid of Empty cells already counts as cleared. Pending is the state in which both queries
    // answer false: nothing is Solid, yet the cell is not gone.
    PixelGrid grid(2, 2);
    EXPECT_TRUE(grid.IsAllCleared());
    EXPECT_FALSE(grid.HasSolid());
    grid.SetSolid(1, 0, 3);
    EXPECT_FALSE(grid.IsAllCleared());
    EXPECT_TRUE(grid.HasSolid());
    grid.MarkPending(1, 0);
    EXPECT_FALSE(grid.IsAllCleared());
    EXPECT_FALSE(grid.HasSolid());
    grid.MarkCarried(1, 0);
    EXPECT_TRUE(grid.IsAllCleared());
}

TEST(PixelGridTest, ListingsAreRowMajorAndHonourTheExclusion)
{
    // The pixels are set out of order, so a listing in order of insertion would fail.
    PixelGrid grid(3, 3);
    grid.SetSolid(2, 0, 1);
    grid.SetSolid(0, 2, 1);
    grid.SetSolid(0, 1, 1);
    grid.SetSolid(1, 1, 2);
    grid.SetSolid(1, 0, 1);
    grid.MarkPending(1, 0); // not Solid any more
    EXPECT_EQ(grid.CountSolidOfColor(1), 3);

    using P = PixelGrid::CellPos;
    const std::vector<P> all = {P(0, 1, Side::Bottom), P(0, 2, Side::Bottom), P(2, 0, Side::Bottom)};
    EXPECT_EQ(grid.SolidCellsOfColor(1), all);
    // The predicate returns true for cells to leave out, so this one drops (0,2) and keeps the
    // other two.
    const auto notColumn2 = [](int, int c) { return c == 2; };
    EXPECT_EQ(grid.SolidCellsOfColor(1, notColumn2), (std::vector<P>{P(0, 1, Side::Bottom), P(2, 0, Side::Bottom)}));

    // Returns the cells it turned to Carried. The Pending cell of the same colour and the Solid
    // cell of colour 2 are left alone.
    EXPECT_EQ(grid.ClearSolidOfColor(1), all);
    EXPECT_EQ(grid.CountSolidOfColor(1), 0);
    EXPECT_EQ(grid.GetCell(0, 2).State, CellState::Carried);
    EXPECT_EQ(grid.GetCell(1, 0).State, CellState::Pending);
    EXPECT_EQ(grid.CountSolidOfColor(2), 1);
}

TEST(PixelGridTest, ScanReviveTakesExactlyCountOrNothing)
{
    using P = PixelGrid::CellPos;
    PixelGrid grid(2, 3);
    for (int c = 0; c < 3; ++c) {
        grid.SetSolid(0, c, 8);
    }
    grid.SetSolid(1, 0, 8);

    // Four pixels have colour 8, so a request for five takes none of them instead of the four
    // there are.
    EXPECT_TRUE(grid.ScanRevive(8, 5).empty());
    EXPECT_EQ(grid.CountSolidOfColor(8), 4);
    EXPECT_TRUE(grid.ScanRevive(8, 0).empty());
    EXPECT_EQ(grid.CountSolidOfColor(8), 4);

    // With the exclusion, only three cells qualify: four are too many.
    const auto skipFirst = [](int r, int c) { return r == 0 && c == 0; };
    EXPECT_TRUE(grid.ScanRevive(8, 4, skipFirst).empty());
    // Takes the first two qualifying cells in row-major order, which leaves (0,0) and (1,0) Solid.
    EXPECT_EQ(grid.ScanRevive(8, 2, skipFirst), (std::vector<P>{P(0, 1, Side::Bottom), P(0, 2, Side::Bottom)}));
    EXPECT_EQ(grid.GetCell(0, 1).State, CellState::Carried);
    EXPECT_EQ(grid.GetCell(0, 0).State, CellState::Solid);
    EXPECT_EQ(grid.CountSolidOfColor(8), 2);
}

TEST(PixelGridTest, NearestSideBreaksTiesInSideOrder)
{
    struct Case {
        int r, c, rows, cols;
        Side expected;
    };
    // The distances are r to the bottom, c to the left, cols-1-c to the right and rows-1-r to the
    // top. For (3,3) in 5x5 they are 3, 3, 1 and 1, and the tie goes to Right because the order is
    // Bottom, Left, Right, Top.
    const Case cases[] = {
        {0, 0, 5, 5, Side::Bottom}, {2, 1, 5, 5, Side::Left},   {2, 4, 5, 5, Side::Right}, {4, 2, 5, 5, Side::Top},
        {2, 2, 5, 5, Side::Bottom}, {1, 1, 5, 5, Side::Bottom}, {3, 3, 5, 5, Side::Right}, {4, 0, 5, 5, Side::Left},
        {4, 4, 5, 5, Side::Right},  {1, 0, 3, 1, Side::Left},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(PixelGrid::NearestSide(k.r, k.c, k.rows, k.cols), k.expected) << k.r << "," << k.c;
    }
}

TEST(CellRectTest, BoundsAndCellOrder)
{
    // No pixels gives a rectangle of zero rows and columns, not an error, whichever of the two
    // argument types is passed.
    const CellRect none = CellRect::FromPixels(PixelRefList{});
    EXPECT_EQ(none.Rows(), 0);
    EXPECT_EQ(none.Cols(), 0);
    EXPECT_TRUE(none.ToGridPosArray().empty());
    EXPECT_EQ(CellRect::FromPixels(std::vector<PixelRef>{}), none);

    // Rows span 3 to 4 and columns 1 to 3, so the constructor takes lowest row, lowest column,
    // highest row, highest column.
    const CellRect rect = CellRect::FromPixels(std::vector<PixelRef>{{4, 2}, {3, 3}, {3, 1}});
    EXPECT_EQ(rect, CellRect(3, 1, 4, 3));
    EXPECT_EQ(rect.Rows(), 2);
    EXPECT_EQ(rect.Cols(), 3);
    // GridPos puts the column first, so {1, 3} is row 3, column 1. The list covers the full
    // rectangle, including cells such as row 4, column 1 that were not among the pixels.
    const std::vector<GridPos> expected = {{1, 3}, {2, 3}, {3, 3}, {1, 4}, {2, 4}, {3, 4}};
    EXPECT_EQ(rect.ToGridPosArray(), expected);
}

} // namespace
