/*
 * Checks which Solid pixels of a colour RingScanner offers as its ring, and the order RingSorter
 * puts such pixels in. A pixel is offered when a neighbour lies outside the grid or is an open
 * cell connected to the border; covers, big blocks and caves narrow this further. Small drawn
 * pictures pin down single rules, then PlainScan recomputes the same answers by simple floods and
 * is compared with the scanner over random pictures. The last test keeps one scanner while its
 * grid changes and compares it with a new one at each step. Row 0 is the bottom row throughout.
 */
#include "ant_logic/pixel/BigBlockState.h"
#include "ant_logic/pixel/CaveTracker.h"
#include "ant_logic/pixel/CoverBlockGrid.h"
#include "ant_logic/pixel/PixelGrid.h"
#include "ant_logic/pixel/RingScanner.h"
#include "ant_logic/pixel/RingSorter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using CellPos = PixelGrid::CellPos;

// Turns a ring into text so that a comparison covers the order, the open side and the entry side
// at once and a failure is readable. In "(3,2 Bottom/Left)" the open side comes first and the
// entry side second.
std::string Text(const std::vector<CellPos>& ring)
{
    std::string s;
    for (const CellPos& p : ring) {
        s += "(" + std::to_string(p.R) + "," + std::to_string(p.C) + " " + ToString(p.Side) + "/" +
             ToString(p.EntrySide) + ")";
    }
    return s;
}

// Builds a grid from rows of text, the top row first: '.' Empty, 'x' Carried, 'e' Pending and exposed,
// 'p' Pending, a digit a Solid pixel of that colour.
PixelGrid Picture(const std::vector<std::string>& rows)
{
    // The width comes from the first string, so there must be at least one row and the others must
    // be as long as it.
    PixelGrid grid(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (int i = 0; i < grid.Rows(); ++i) {
        // Flips the drawing, since row 0 is at the bottom: with three strings, the first one fills
        // row 2.
        const int r = grid.Rows() - 1 - i;
        for (int c = 0; c < grid.Cols(); ++c) {
            PixelGrid::Cell& cell = grid.GetCell(r, c);
            const char ch = rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(c)];
            if (ch >= '0' && ch <= '9') {
                cell = {ch - '0', CellState::Solid, false};
            } else if (ch == 'x') {
                // Carried and Pending cells get colour 1 as well, but a scan for colour 1 passes
                // over them because they are not Solid.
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
    // A null pointer for covers, blocks or caves means the level has none of them.
    const RingScanner scanner(grid, nullptr, nullptr, nullptr);
    const RingScanner::Matrix reachable = scanner.ComputeReachable();
    // Reachability is about open cells, so a fully Solid picture has none. The border pixels are
    // still offered because the space beyond the grid counts as open, and the centre pixel (1,1)
    // is missing from the ring.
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
    // The scanner is built once and reads the grid at each call, so the edits below show up
    // without a new scanner.
    const RingScanner scanner(grid, nullptr, nullptr, nullptr);
    EXPECT_TRUE(scanner.ScanRing(2).empty());
    // The cell below it is picked up: Pending, then exposed, and connected to the border at (0, 1).
    grid.SetSolid(1, 1, 1);
    // Fills the one gap in the bottom row, so that the cell opened at (1,2) has no way to the
    // border yet.
    grid.SetSolid(0, 1, 1);
    grid.MarkPending(1, 2);
    EXPECT_TRUE(scanner.ScanRing(2).empty()) << "pending but not exposed is no channel";
    grid.MarkExposed(1, 2);
    EXPECT_TRUE(scanner.ScanRing(2).empty()) << "exposed, but not connected to the border";
    // Written directly because MarkCarried accepts a Pending cell and this one is Solid. It lies
    // on the bottom edge, so it links (1,2) to the border.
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
    // Distances are stored row by row per side, and the picture has six columns: (2,3) is at index
    // 2 * 6 + 3 = 15.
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
    // The distance is that of the open neighbour, with no step added for entering the pixel: (2,3)
    // is 2 from the bottom, so (3,3) is 2 as well.
    EXPECT_EQ(scanner.EntryDistanceToEdge(3, 3, Side::Bottom, reachable, d), 2);
    EXPECT_EQ(scanner.EntryDistanceToEdge(3, 3, Side::Left, reachable, d), 3);
    EXPECT_EQ(scanner.EntryDistanceToEdge(3, 3, Side::Top, reachable, d), RingScanner::Unreachable);
    // A cell on the top edge with the channel below it: 0 for Top, the channel's distance for the others.
    EXPECT_EQ(scanner.EntryDistanceToEdge(4, 3, Side::Top, reachable, d), 0);
    EXPECT_EQ(scanner.EntrySideOf(4, 3, reachable, d), Side::Top);
    // The corner touches both the left and the top edge at distance 0, and Left wins because it
    // comes earlier in side order.
    EXPECT_EQ(scanner.EntrySideOf(4, 0, reachable, d), Side::Left);
    // With no way in at all the answer is Bottom.
    EXPECT_EQ(scanner.EntrySideOf(3, 4, reachable, d), Side::Bottom);
}

TEST(RingScannerTest, LeftLeadsInWhenItIsNearer)
{
    // The open cells (3,1) and (2,2) touch just at a corner, which does not connect them. They are
    // two separate channels that both end at the pixel.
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
    // The covered pixel at (1,0) borders open cells and would otherwise be offered. Being covered
    // is enough to drop it from the ring.
    ice.coveredPixels = std::vector<PixelRef>{{1, 0}};
    CoverBlockGrid covers(std::vector<std::optional<IceBlockConfig>>{ice}, 3, 3);
    const RingScanner withCovers(grid, &covers, nullptr, nullptr);
    EXPECT_EQ(Text(withCovers.ScanRing(3)), "(1,2 Bottom/Bottom)");

    // A live cave over the whole bottom row and the left column: the pixels at (1, 0) and (1, 2) still
    // face the outside, the centre pixel only through the top.
    const PixelGrid open = Picture({"...", "313", "..."});
    CaveConfig cave;
    cave.id = 1;
    // The cave takes the three bottom cells. They are Empty in the grid, yet the cave closes them
    // as channels, so the centre pixel loses its way in from below and Top is the first side left.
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
    // The block state is built from the configuration alone and holds no link to the grid, so the
    // test changes the two separately.
    BigBlockState blocks(std::vector<std::optional<BigBlockConfig>>{block}, 4, 4);
    const RingScanner scanner(grid, nullptr, &blocks, nullptr);
    EXPECT_EQ(Text(scanner.ScanRing(4)), "(1,1 Bottom/Bottom)") << "its lowest row, lowest column";
    // A block cell that is not Solid is skipped, and the next one stands for the block.
    grid.MarkPending(1, 1);
    EXPECT_EQ(Text(scanner.ScanRing(4)), "(1,2 Bottom/Bottom)");
    // Returns the ids of the destroyed blocks. The grid still has three Solid pixels of colour 4
    // afterwards, so the empty ring below comes from the block state and not from the cells.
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
    // (0,2) lies on the bottom edge, so it is open at once and stands for the whole block. The
    // cells (1,2) and (1,3) come later in the scan and are not listed again.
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
    // PixelRef is row first, so this covers the target written as {1, 0} above. That target drops
    // out of the answer although it lies on the edge.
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
    // There are four ids but three cell lists. Id 8 has no list and is left out of the result.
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
    // With five columns the centre is column 2. Columns 0 and 4 are equally far from it and the
    // higher one goes first, while Top pixels run from the highest row down.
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
    // In row 1, column 2 is the centre and moves ahead of column 0, although it came last in the
    // input. In row 2, columns 4 and 0 are both two away, so 4 goes first.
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
    // The centre is (cols - 1) / 2 without rounding, and ties go to the higher column. Four
    // columns have their centre at 1.5: columns 2 and 1 are half a step away, 3 and 0 one and a
    // half, which gives 2, 1, 3, 0.
    const Case cases[] = {{5, {2, 3, 1, 4, 0}}, {4, {2, 1, 3, 0}}, {1, {0}}, {6, {3, 2, 4, 1, 5, 0}}};
    for (const Case& k : cases) {
        std::vector<CellPos> row;
        for (int c = 0; c < k.cols; ++c) {
            row.emplace_back(0, c, Side::Bottom);
        }
        std::vector<int> order;
        for (const CellPos& p : RingSorter(k.cols).SortSingleRowByCenter(row)) {
            order.push_back(p.C);
        }
        EXPECT_EQ(order, k.expected) << k.cols << " columns";
    }
}

} // namespace

namespace {

// The position in this array must equal the numeric value of the side, because Ring compares the
// two and turns an index back into a side. The order also settles ties.
constexpr Side Sides[4] = {Side::Bottom, Side::Left, Side::Right, Side::Top};

// Moves the position one cell towards the given side, up being the higher row. The result may lie
// outside the grid, so callers check the bounds before using it.
void StepTowards(Side side, int& r, int& c)
{
    r += side == Side::Bottom ? -1 : side == Side::Top ? 1 : 0;
    c += side == Side::Left ? -1 : side == Side::Right ? 1 : 0;
}

// The scan written out plainly, one cell and one flood at a time, to hold the scanner to.
struct PlainScan {
    // The grid and the three helpers are borrowed and must outlive this object. The floods run
    // once in the constructor, so the grid must not change between building a PlainScan and asking
    // it for a ring.
    const PixelGrid& Grid;
    const CoverBlockGrid* Covers;
    const BigBlockState* Blocks;
    const CaveTracker* Caves;
    // Steps from the nearest border cell, row by row, with -1 for cells not reached. Just the sign
    // is used later.
    std::vector<int> Reach;
    std::array<std::vector<int>, 4> Distance;

    // Says whether a cell can be passed through. A cave closes its cells whatever state the grid
    // gives them, and the position must be inside the grid.
    bool Channel(int r, int c) const
    {
        return !(Caves != nullptr && Caves->IsOccupying(r, c)) && Grid.GetCell(r, c).IsOpenSpace();
    }

    // Steps from the seeds through channel cells, -1 where none lead.
    std::vector<int> FloodFrom(const std::vector<std::pair<int, int>>& seeds) const
    {
        std::vector<int> steps(static_cast<std::size_t>(Grid.Rows() * Grid.Cols()), -1);
        std::vector<std::pair<int, int>> queue;
        for (const auto& [r, c] : seeds) {
            if (Channel(r, c) && steps[static_cast<std::size_t>(r * Grid.Cols() + c)] < 0) {
                steps[static_cast<std::size_t>(r * Grid.Cols() + c)] = 0;
                queue.emplace_back(r, c);
            }
        }
        // The queue grows while it is walked and nothing is removed, hence the index loop. The
        // position is copied out, since emplace_back may move the storage and leave a reference
        // dangling.
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const auto [r, c] = queue[head];
            for (const Side side : Sides) {
                int nr = r;
                int nc = c;
                StepTowards(side, nr, nc);
                // The bounds check has to come first, because Channel and the index into steps are
                // valid just for cells inside the grid.
                if (!Grid.InBounds(nr, nc) || !Channel(nr, nc) ||
                    steps[static_cast<std::size_t>(nr * Grid.Cols() + nc)] >= 0) {
                    continue;
                }
                steps[static_cast<std::size_t>(nr * Grid.Cols() + nc)] =
                    steps[static_cast<std::size_t>(r * Grid.Cols() + c)] + 1;
                queue.emplace_back(nr, nc);
            }
        }
        return steps;
    }

    PlainScan(const PixelGrid& grid, const CoverBlockGrid* covers, const BigBlockState* blocks,
              const CaveTracker* caves)
        : Grid(grid), Covers(covers), Blocks(blocks), Caves(caves)
    {
        // The four lists follow the order of Sides. The tests below are separate ifs because one
        // cell can lie on several edges: a corner goes into two lists, and the cell of a 1x1 grid
        // into all four.
        std::array<std::vector<std::pair<int, int>>, 4> edges;
        std::vector<std::pair<int, int>> border;
        for (int r = 0; r < grid.Rows(); ++r) {
            for (int c = 0; c < grid.Cols(); ++c) {
                if (r == 0) {
                    edges[0].emplace_back(r, c);
                }
                if (c == 0) {
                    edges[1].emplace_back(r, c);
                }
                if (c == grid.Cols() - 1) {
                    edges[2].emplace_back(r, c);
                }
                if (r == grid.Rows() - 1) {
                    edges[3].emplace_back(r, c);
                }
                if (r == 0 || c == 0 || r == grid.Rows() - 1 || c == grid.Cols() - 1) {
                    border.emplace_back(r, c);
                }
            }
        }
        Reach = FloodFrom(border);
        for (int s = 0; s < 4; ++s) {
            Distance[static_cast<std::size_t>(s)] = FloodFrom(edges[static_cast<std::size_t>(s)]);
        }
    }

    bool Reached(int r, int c) const { return Reach[static_cast<std::size_t>(r * Grid.Cols() + c)] >= 0; }

    // Walks the cells from the bottom row up and left to right, and works out for each candidate
    // the first open side and the side with the shortest way in. It relies on Reach and Distance
    // from the constructor.
    std::vector<CellPos> Ring(int color) const
    {
        std::vector<CellPos> ring;
        std::vector<int> blocksTaken;
        for (int r = 0; r < Grid.Rows(); ++r) {
            for (int c = 0; c < Grid.Cols(); ++c) {
                const PixelGrid::Cell& cell = Grid.GetCell(r, c);
                if (cell.Color != color || cell.State != CellState::Solid ||
                    (Covers != nullptr && Covers->IsCovered(r, c))) {
                    continue;
                }
                // -1 stands for a pixel that belongs to no block. For a block cell, -1 from
                // BigBlockAt skips the cell, as does a block that already has an entry in the
                // ring.
                int block = -1;
                if (Blocks != nullptr && Blocks->BlockIndexAt(r, c) >= 0) {
                    block = Blocks->BigBlockAt(r, c);
                    if (block == -1 || std::count(blocksTaken.begin(), blocksTaken.end(), block) > 0) {
                        continue;
                    }
                }
                std::optional<Side> open;
                // The shortest way found from each side, starting at the largest value so that any
                // real distance replaces it.
                int entry[4] = {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
                for (const Side direction : Sides) {
                    int nr = r;
                    int nc = c;
                    StepTowards(direction, nr, nc);
                    const bool outside = !Grid.InBounds(nr, nc);
                    // The test for outside comes first, as Reached does no bounds check of its
                    // own. Once set, the side is kept, so the earliest in side order wins.
                    if (!open && (outside || Reached(nr, nc))) {
                        open = direction;
                    }
                    for (int s = 0; s < 4; ++s) {
                        // A missing neighbour gives distance 0 to its own side and says nothing
                        // about the other three. At the corner (0,0) both Bottom and Left become
                        // 0.
                        if (outside) {
                            if (static_cast<int>(direction) == s) {
                                entry[s] = 0;
                            }
                        } else if (Reached(nr, nc)) {
                            const int d =
                                Distance[static_cast<std::size_t>(s)][static_cast<std::size_t>(nr * Grid.Cols() + nc)];
                            // A reached neighbour may still have no way to this particular side.
                            // Its -1 must stay out of the minimum, where it would beat every real
                            // distance.
                            if (d >= 0) {
                                entry[s] = std::min(entry[s], d);
                            }
                        }
                    }
                }
                if (!open) {
                    continue;
                }
                int best = 0;
                for (int s = 1; s < 4; ++s) {
                    // Strictly less keeps the earlier side on a tie, so the corner (0,0) enters
                    // from Bottom. At least one entry is a real distance here, because an open
                    // pixel has either a missing neighbour or one connected to some edge.
                    if (entry[s] < entry[best]) {
                        best = s;
                    }
                }
                ring.emplace_back(r, c, *open, Sides[best]);
                // The block is marked after the pixel has proved open. A walled-in cell therefore
                // does not use up its block, and a later cell can still stand for it.
                if (block != -1) {
                    blocksTaken.push_back(block);
                }
            }
        }
        return ring;
    }
};

} // namespace

TEST(RingScannerTest, EveryScanMatchesThePlainScanOverRandomPictures)
{
    // The fixed seed makes the rounds repeat the same pictures, so the round number in a failure
    // is enough to find it again. pick(n) gives 0 to n - 1 and needs n above zero.
    std::mt19937 random(20260820);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 300; ++round) {
        // Sizes run from 1 to 11, which includes single rows and columns where one cell touches
        // opposite edges.
        const int rows = 1 + pick(11);
        const int cols = 1 + pick(11);
        PixelGrid grid(rows, cols);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                PixelGrid::Cell& cell = grid.GetCell(r, c);
                cell.Color = 1 + pick(3);
                // Relies on the four states being numbered 0 to 3. Exposed is drawn separately, so
                // it can be set on a cell in any state.
                cell.State = static_cast<CellState>(pick(4));
                cell.Exposed = pick(3) == 0;
            }
        }
        // Now and then an ice cover, a big block and a cave, each over cells of its own.
        const auto cell = [&] { return PixelRef{pick(rows), pick(cols)}; };
        std::optional<CoverBlockGrid> covers;
        if (pick(2) == 0) {
            IceBlockConfig ice;
            ice.id = 1;
            ice.hp = 1;
            ice.coveredPixels = std::vector<PixelRef>{cell(), cell()};
            covers.emplace(std::vector<std::optional<IceBlockConfig>>{ice}, rows, cols);
        }
        std::optional<BigBlockState> blocks;
        // A 2x2 block needs two rows and two columns. The size check also keeps pick(rows - 1)
        // from dividing by zero.
        if (pick(2) == 0 && rows >= 2 && cols >= 2) {
            const int r = pick(rows - 1);
            const int c = pick(cols - 1);
            BigBlockConfig block;
            block.id = 7;
            block.hp = 4;
            block.color = 2;
            block.cells = std::vector<PixelRef>{{r, c}, {r, c + 1}, {r + 1, c}, {r + 1, c + 1}};
            for (const PixelRef& p : *block.cells) {
                // Overwrites the random state and colour so that the block starts out whole, with
                // its four cells Solid in its own colour.
                grid.SetSolid(p.r, p.c, 2);
            }
            blocks.emplace(std::vector<std::optional<BigBlockConfig>>{block}, rows, cols);
        }
        std::optional<CaveTracker> caves;
        if (pick(3) == 0) {
            CaveConfig cave;
            cave.id = 1;
            cave.cells = std::vector<PixelRef>{cell()};
            cave.items = std::vector<std::optional<CaveItemConfig>>{CaveItemConfig{1, 1}};
            caves.emplace(std::vector<std::optional<CaveConfig>>{cave}, rows, cols);
        }
        // The pointers refer to the optionals above, which live to the end of the round and so
        // outlast both scanners.
        const CoverBlockGrid* coverPtr = covers ? &*covers : nullptr;
        const BigBlockState* blockPtr = blocks ? &*blocks : nullptr;
        const CaveTracker* cavePtr = caves ? &*caves : nullptr;
        const RingScanner scanner(grid, coverPtr, blockPtr, cavePtr);
        const PlainScan plain(grid, coverPtr, blockPtr, cavePtr);
        SCOPED_TRACE("round " + std::to_string(round));

        const RingScanner::Matrix reachable = scanner.ComputeReachable();
        const RingScanner::EdgeDistances distances = scanner.ComputeEdgeDistances();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                ASSERT_EQ(reachable.At(r, c), plain.Reached(r, c)) << r << "," << c;
                for (int s = 0; s < 4; ++s) {
                    // The plain flood marks an unreached cell with -1 and the scanner with
                    // Unreachable, so the value is translated before comparing.
                    const int d = plain.Distance[static_cast<std::size_t>(s)][static_cast<std::size_t>(r * cols + c)];
                    ASSERT_EQ(distances[static_cast<std::size_t>(s)][static_cast<std::size_t>(r * cols + c)],
                              d < 0 ? RingScanner::Unreachable : d);
                }
            }
        }
        std::vector<std::vector<CellPos>> rings;
        // The rings come back in the order asked for, not by colour: colour 3 is at index 0, while
        // 1 and 2 are at their own number. Asking out of order would expose a mix-up.
        scanner.ScanRings({3, 1, 2}, rings);
        ASSERT_EQ(rings.size(), 3u);
        for (const int color : {1, 2, 3}) {
            const std::vector<CellPos> expected = plain.Ring(color);
            EXPECT_EQ(Text(scanner.ScanRing(color)), Text(expected)) << "colour " << color;
            EXPECT_EQ(Text(rings[static_cast<std::size_t>(color == 3 ? 0 : color)]), Text(expected))
                << "colour " << color;
        }
    }
}

// A scanner kept for a whole level reads each picture afresh: whatever it kept from the pictures before
// (including one changed and changed back, and a reach-only reading in between) gives the answers a new
// scanner gives.
TEST(RingScannerTest, AKeptScannerAnswersAsAFreshOneWhileThePictureChanges)
{
    std::mt19937 random(77);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    constexpr int Size = 9;
    PixelGrid grid(Size, Size);
    for (int r = 0; r < Size; ++r) {
        for (int c = 0; c < Size; ++c) {
            grid.GetCell(r, c).Color = 1 + pick(3);
            grid.GetCell(r, c).State = static_cast<CellState>(pick(4));
        }
    }
    const RingScanner kept(grid, nullptr, nullptr, nullptr);
    // Holds the position and former state of the latest change. A newer change replaces it, so at
    // most one step can be taken back.
    std::optional<std::pair<PixelRef, CellState>> undo;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // 0 leaves the picture as it is, and so does 2 when there is nothing to undo. The kept
        // scanner is then asked again about an unchanged grid.
        const int change = pick(3);
        if (change == 1) {
            const PixelRef at{pick(Size), pick(Size)};
            PixelGrid::Cell& cell = grid.GetCell(at.r, at.c);
            undo.emplace(at, cell.State);
            cell.State = static_cast<CellState>(pick(4));
        } else if (change == 2 && undo) {
            grid.GetCell(undo->first.r, undo->first.c).State = undo->second;
            undo.reset();
        }
        // Built after the change, so it has seen no other picture and its answers serve as the
        // reference.
        const RingScanner fresh(grid, nullptr, nullptr, nullptr);
        // One kind of reading is drawn per step, so what the kept scanner holds may stem from a
        // different kind of reading and from a picture several changes old.
        switch (pick(3)) {
        case 0: {
            const RingScanner::Matrix reachable = kept.ComputeReachable();
            ASSERT_EQ(reachable.Cells, fresh.ComputeReachable().Cells);
            break;
        }
        case 1: ASSERT_EQ(kept.ComputeEdgeDistances(), fresh.ComputeEdgeDistances()); break;
        default: {
            std::vector<std::vector<CellPos>> keptRings;
            std::vector<std::vector<CellPos>> freshRings;
            kept.ScanRings({1, 2, 3}, keptRings);
            fresh.ScanRings({1, 2, 3}, freshRings);
            for (std::size_t k = 0; k < 3; ++k) {
                ASSERT_EQ(Text(keptRings[k]), Text(freshRings[k])) << "colour " << k + 1;
            }
        }
        }
    }
}
