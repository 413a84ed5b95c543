#include "ant_logic/pixel/BigBlockState.h"
#include "ant_logic/pixel/CaveTracker.h"
#include "ant_logic/pixel/CoverBlockGrid.h"
#include "ant_logic/pixel/PixelGrid.h"
#include "ant_logic/pixel/RingScanner.h"
#include "ant_logic/pixel/RingSorter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CellPos = PixelGrid::CellPos;

std::string Text(const std::vector<CellPos>& ring)
{
    std::string s;
    for (const CellPos& p : ring)
        s += "(" + std::to_string(p.R) + "," + std::to_string(p.C) + " " + ToString(p.Side) + "/" +
             ToString(p.EntrySide) + ")";
    return s;
}

// Builds a grid from rows of text, the top row first: '.' Empty, 'x' Carried, 'e' Pending and exposed,
// 'p' Pending, a digit a Solid pixel of that colour.
PixelGrid Picture(const std::vector<std::string>& rows)
{
    PixelGrid grid(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (int i = 0; i < grid.Rows(); ++i) {
        const int r = grid.Rows() - 1 - i;
        for (int c = 0; c < grid.Cols(); ++c) {
            PixelGrid::Cell& cell = grid.GetCell(r, c);
            const char ch = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
            if (ch >= '0' && ch <= '9') {
                cell = {ch - '0', CellState::Solid, false};
            } else if (ch == 'x') {
                cell = {1, CellState::Carried, true};
            } else if (ch == 'e') {
                cell = {1, CellState::Pending, true};
            } else if (ch == 'p') {
                cell = {1, CellState::Pending, false};
            }
        }
    }
    return grid;
}

TEST(RingScannerTest, SolidBorderOffersItsPixelsTowardsTheOutside)
{
    const PixelGrid grid = Picture({"111", "111", "111"});
    const RingScanner scanner(grid, nullptr, nullptr, nullptr);
    const RingScanner::Matrix reachable = scanner.ComputeReachable();
    EXPECT_EQ(std::count(reachable.Cells.begin(), reachable.Cells.end(), 1), 0);
    // Bottom first where several sides face outwards; a corner enters by its earliest edge.
    EXPECT_EQ(Text(scanner.ScanRing(1)), "(0,0 Bottom/Bottom)(0,1 Bottom/Bottom)(0,2 Bottom/Bottom)"
                                         "(1,0 Left/Left)(1,2 Right/Right)"
                                         "(2,0 Left/Left)(2,1 Top/Top)(2,2 Right/Right)");
    EXPECT_TRUE(scanner.ScanRing(2).empty());
}

TEST(RingScannerTest, EnclosedPixelJoinsTheRingOnceANeighbourOpens)
{
    PixelGrid grid = Picture({"11111", "11211", "11111", "1.111"});
    const RingScanner scanner(grid, nullptr, nullptr, nullptr);
    EXPECT_TRUE(scanner.ScanRing(2).empty());
    // The cell below it is picked up: Pending, then exposed, and connected to the border at (0, 1).
    grid.SetSolid(1, 1, 1);
    grid.SetSolid(0, 1, 1);
    grid.MarkPending(1, 2);
    EXPECT_TRUE(scanner.ScanRing(2).empty()) << "pending but not exposed is no channel";
    grid.MarkExposed(1, 2);
    EXPECT_TRUE(scanner.ScanRing(2).empty()) << "exposed, but not connected to the border";
    grid.GetCell(0, 2).State = CellState::Carried;
    EXPECT_EQ(Text(scanner.ScanRing(2)), "(2,2 Bottom/Bottom)");
}

TEST(RingScannerTest, EntrySideIsTheNearestEdgeThroughOpenSpace)
{
    // The colour-2 pixel at (3, 3) is open from below, where a channel reaches the bottom edge in 2
    // steps and the left edge in 3.
    const PixelGrid grid = Picture({"111111", "111211", "x..x11", "111x11", "111x11"});
    const RingScanner scanner(grid, nullptr, nullptr, nullptr);
    const RingScanner::EdgeDistances d = scanner.ComputeEdgeDistances();
    const auto at = [&](Side side, int r, int c) {
        return d[static_cast<std::size_t>(side)][static_cast<std::size_t>(r * 6 + c)];
    };
    EXPECT_EQ(at(Side::Bottom, 2, 3), 2);
    EXPECT_EQ(at(Side::Left, 2, 3), 3);
    EXPECT_EQ(at(Side::Right, 2, 3), RingScanner::Unreachable);
    EXPECT_EQ(at(Side::Top, 2, 3), RingScanner::Unreachable);
    EXPECT_EQ(at(Side::Bottom, 0, 0), RingScanner::Unreachable) << "a solid cell is never reached";
    // The pixel at (3, 3) sits above (2, 3): bottom edge 2 steps, left edge 3.
    EXPECT_EQ(Text(scanner.ScanRing(2)), "(3,3 Bottom/Bottom)");
    // (3, 1) borders the channel at (2, 1), one step from the left edge and four from the bottom.
    EXPECT_NE(Text(scanner.ScanRing(1)).find("(3,1 Bottom/Left)"), std::string::npos);

    const RingScanner::Matrix reachable = scanner.ComputeReachable();
    EXPECT_EQ(scanner.EntryDistanceToEdge(3, 3, Side::Bottom, reachable, d), 2);
    EXPECT_EQ(scanner.EntryDistanceToEdge(3, 3, Side::Left, reachable, d), 3);
    EXPECT_EQ(scanner.EntryDistanceToEdge(3, 3, Side::Top, reachable, d), RingScanner::Unreachable);
    // A cell on the top edge with the channel below it: 0 for Top, the channel's distance for the others.
    EXPECT_EQ(scanner.EntryDistanceToEdge(4, 3, Side::Top, reachable, d), 0);
    EXPECT_EQ(scanner.EntrySideOf(4, 3, reachable, d), Side::Top);
    EXPECT_EQ(scanner.EntrySideOf(4, 0, reachable, d), Side::Left);
    // With no way in at all the answer is Bottom.
    EXPECT_EQ(scanner.EntrySideOf(3, 4, reachable, d), Side::Bottom);
}

TEST(RingScannerTest, LeftLeadsInWhenItIsNearer)
{
    const PixelGrid grid = Picture({"11111", "x.211", "11x11", "11x11", "11x11"});
    const RingScanner scanner(grid, nullptr, nullptr, nullptr);
    // (3, 2) is open from the left (3, 1) and from below (2, 2): left edge 1 step away, bottom edge 2.
    EXPECT_EQ(Text(scanner.ScanRing(2)), "(3,2 Bottom/Left)");
}

TEST(RingScannerTest, CoveredPixelsAndCaveAreasAreClosed)
{
    const PixelGrid grid = Picture({"...", "313", "..."});
    IceBlockConfig ice;
    ice.id = 1;
    ice.hp = 2;
    ice.coveredPixels = std::vector<PixelRef>{{1, 0}};
    CoverBlockGrid covers(std::vector<std::optional<IceBlockConfig>>{ice}, 3, 3);
    const RingScanner withCovers(grid, &covers, nullptr, nullptr);
    EXPECT_EQ(Text(withCovers.ScanRing(3)), "(1,2 Bottom/Bottom)");

    // A live cave over the whole bottom row and the left column: the pixels at (1, 0) and (1, 2) still
    // face the outside, the centre pixel only through the top.
    const PixelGrid open = Picture({"...", "313", "..."});
    CaveConfig cave;
    cave.id = 1;
    cave.cells = std::vector<PixelRef>{{0, 0}, {0, 1}, {0, 2}};
    cave.items = std::vector<std::optional<CaveItemConfig>>{CaveItemConfig{9, 1}};
    CaveTracker caves(std::vector<std::optional<CaveConfig>>{cave}, 3, 3);
    const RingScanner withCave(open, nullptr, nullptr, &caves);
    EXPECT_FALSE(withCave.IsChannel(0, 1));
    EXPECT_FALSE(withCave.ComputeReachable().At(0, 1));
    EXPECT_EQ(Text(withCave.ScanRing(1)), "(1,1 Top/Top)");
}

TEST(RingScannerTest, LiveBigBlockOffersOneCellPerScan)
{
    PixelGrid grid = Picture({"....", ".44.", ".44.", "...."});
    BigBlockConfig block;
    block.id = 3;
    block.hp = 4;
    block.color = 4;
    block.cells = std::vector<PixelRef>{{1, 1}, {1, 2}, {2, 1}, {2, 2}};
    BigBlockState blocks(std::vector<std::optional<BigBlockConfig>>{block}, 4, 4);
    const RingScanner scanner(grid, nullptr, &blocks, nullptr);
    EXPECT_EQ(Text(scanner.ScanRing(4)), "(1,1 Bottom/Bottom)") << "its lowest row, lowest column";
    // A block cell that is not Solid is skipped, and the next one stands for the block.
    grid.MarkPending(1, 1);
    EXPECT_EQ(Text(scanner.ScanRing(4)), "(1,2 Bottom/Bottom)");
    ASSERT_EQ(blocks.DestroyAllOfColor(4), (std::vector<int>{3}));
    EXPECT_TRUE(scanner.ScanRing(4).empty()) << "a dead block is never listed";
}

TEST(RingScannerTest, ClosedBlockCellDoesNotUseUpItsBlock)
{
    // The block's first cell in scan order (0, 1) is walled in; the block is offered through (1, 2).
    const PixelGrid grid = Picture({"1111", "1.44", "1141"});
    BigBlockConfig block;
    block.id = 1;
    block.hp = 2;
    block.color = 4;
    block.cells = std::vector<PixelRef>{{0, 2}, {1, 2}, {1, 3}};
    BigBlockState blocks(std::vector<std::optional<BigBlockConfig>>{block}, 3, 4);
    const RingScanner scanner(grid, nullptr, &blocks, nullptr);
    EXPECT_EQ(Text(scanner.ScanRing(4)), "(0,2 Bottom/Bottom)");
}

TEST(RingScannerTest, ReachableHiddenCells)
{
    const PixelGrid grid = Picture({"111", "1x1", "111", "111"});
    const RingScanner scanner(grid, nullptr, nullptr, nullptr);
    // (2, 1) borders the Carried cell, which is closed off; (0, 1) lies on the edge; (9, 9) is outside.
    const std::vector<GridPos> targets = {{1, 2}, {1, 0}, {9, 9}, {1, 3}};
    EXPECT_EQ(scanner.GetReachableHidden(targets, nullptr), (std::vector<GridPos>{{1, 0}, {1, 3}}));
    EXPECT_TRUE(scanner.GetReachableHidden({}, nullptr).empty());

    IceBlockConfig ice;
    ice.id = 1;
    ice.hp = 1;
    ice.coveredPixels = std::vector<PixelRef>{{0, 1}};
    CoverBlockGrid covers(std::vector<std::optional<IceBlockConfig>>{ice}, 4, 3);
    const RingScanner covered(grid, &covers, nullptr, nullptr);
    const RingScanner::Matrix matrix = covered.ComputeReachableMatrix();
    EXPECT_EQ(covered.GetReachableHidden(targets, &matrix), (std::vector<GridPos>{{1, 3}}));
}

TEST(RingScannerTest, ReachableKeys)
{
    const PixelGrid grid = Picture({"1111", "1..1", "11.1", "11.1"});
    const RingScanner scanner(grid, nullptr, nullptr, nullptr);
    const std::vector<int> ids = {5, 6, 7, 8};
    const std::vector<std::vector<PixelRef>> cells = {
        {{1, 1}, {9, 9}, {2, 1}}, // its third cell is reachable
        {{2, 2}, {1, 2}, {0, 2}}, // every cell reachable: listed once
        {{3, 0}, {0, 0}},         // solid cells only
    };
    EXPECT_EQ(scanner.GetReachableKeyIds(ids, cells, nullptr), (std::vector<int>{5, 6}));
    EXPECT_TRUE(scanner.GetReachableKeyIds({}, cells, nullptr).empty());
}

TEST(RingSorterTest, BottomThenSidesThenTopFromTheCentreOut)
{
    const RingSorter sorter(5);
    const std::vector<CellPos> visible = {CellPos(0, 0, Side::Bottom), CellPos(0, 4, Side::Bottom),
                                          CellPos(3, 2, Side::Left), CellPos(4, 1, Side::Top),
                                          CellPos(5, 1, Side::Top)};
    EXPECT_EQ(sorter.Sort(visible),
              (std::vector<CellPos>{CellPos(0, 4, Side::Bottom), CellPos(0, 0, Side::Bottom), CellPos(3, 2, Side::Left),
                                    CellPos(5, 1, Side::Top), CellPos(4, 1, Side::Top)}));
    // Left and Right share a group, rows ascending, input order kept between rows' groups.
    const std::vector<CellPos> sides = {CellPos(2, 4, Side::Right), CellPos(1, 0, Side::Left),
                                        CellPos(2, 0, Side::Left),  CellPos(0, 3, Side::Top),
                                        CellPos(0, 1, Side::Top),   CellPos(1, 2, Side::Right)};
    EXPECT_EQ(sorter.Sort(sides),
              (std::vector<CellPos>{CellPos(1, 2, Side::Right), CellPos(1, 0, Side::Left), CellPos(2, 4, Side::Right),
                                    CellPos(2, 0, Side::Left), CellPos(0, 3, Side::Top), CellPos(0, 1, Side::Top)}));
    EXPECT_TRUE(sorter.Sort({}).empty());
}

TEST(RingSorterTest, RowOrderFromTheCentre)
{
    struct Case {
        int cols;
        std::vector<int> expected;
    };
    const Case cases[] = {{5, {2, 3, 1, 4, 0}}, {4, {2, 1, 3, 0}}, {1, {0}}, {6, {3, 2, 4, 1, 5, 0}}};
    for (const Case& k : cases) {
        std::vector<CellPos> row;
        for (int c = 0; c < k.cols; ++c)
            row.emplace_back(0, c, Side::Bottom);
        std::vector<int> order;
        for (const CellPos& p : RingSorter(k.cols).SortSingleRowByCenter(row))
            order.push_back(p.C);
        EXPECT_EQ(order, k.expected) << k.cols << " columns";
    }
}

} // namespace
