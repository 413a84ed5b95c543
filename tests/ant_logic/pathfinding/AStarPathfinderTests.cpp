/*
 * Checks the path search over a pixel picture, from its priority queue and single-segment test up
 * to whole routes. FindPath answers with the turning points of an axis-aligned route or with
 * nothing, and the expected routes show the order of attempts: a straight run, then an L along the
 * row, then an L along the column, then a heap search. Because ties in that search follow the
 * heap's order, the exact queue order is pinned down as well. Positions are written x first, while
 * the grid's own methods take the row first.
 */
#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/pathfinding/AStarPathfinder.h"
#include "ant_logic/pathfinding/ManhattanHeuristic.h"
#include "ant_logic/pathfinding/PriorityQueue.h"
#include "ant_logic/pixel/PixelGrid.h"

#include "tests/ant_logic/ExpectModelError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using Path = std::vector<GridPos>;
using AStarPathfinder::NodeSet;

// Gives each route as one string, so a failed comparison shows all the turning points; "none"
// means no route, which differs from a route of one point.
std::string Text(const std::optional<Path>& path)
{
    if (!path) {
        return "none";
    }
    std::string s;
    for (const GridPos& p : *path) {
        s += p.ToString();
    }
    return s;
}

PixelGrid Grid(int rows, int cols, const std::vector<GridPos>& solid)
{
    PixelGrid grid(rows, cols);
    for (const GridPos& p : solid) {
        // Swaps the order: GridPos holds x and y, SetSolid takes row and then column.
        grid.SetSolid(p.Y, p.X, 1);
    }
    return grid;
}

TEST(PriorityQueueTest, EqualPrioritiesKeepTheirHeapPositions)
{
    PriorityQueue queue;
    queue.Enqueue(GridPos(1, 0), 1); // A
    queue.Enqueue(GridPos(2, 0), 1); // B
    queue.Enqueue(GridPos(3, 0), 1); // C
    // D rises to the root and pushes A and B down, giving D, A, C, B. Each removal then moves the
    // last entry to the root, where it stays because an equal child does not displace it: B, C and
    // A follow.
    queue.Enqueue(GridPos(4, 0), 0); // D
    EXPECT_EQ(queue.Count(), 4);
    // Neither first-in-first-out nor last-in-first-out: the heap's own order.
    std::vector<int> order;
    while (queue.Count() > 0) {
        order.push_back(queue.Dequeue().X);
    }
    EXPECT_EQ(order, (std::vector<int>{4, 2, 3, 1}));

    for (int i = 0; i < 5; ++i) {
        // Entry 0 has the worst priority and comes out last. Of two equal children the left one
        // moves up, which is why 3 leaves before 2.
        queue.Enqueue(GridPos(i, 0), i == 0 ? 2.0f : 1.0f);
    }
    order.clear();
    while (queue.Count() > 0) {
        order.push_back(queue.Dequeue().X);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 4, 3, 2, 0}));
    EXPECT_THROW(queue.Dequeue(), AntLogic::InvalidOperationError);
}

// Enqueueing a node again adds a second entry and leaves the first as it was, so code that uses
// the queue must expect to meet a node more than once.
TEST(PriorityQueueTest, AllowsTheSameNodeTwice)
{
    PriorityQueue queue;
    queue.Enqueue(GridPos(5, 5), 3);
    queue.Enqueue(GridPos(5, 5), 2);
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.Dequeue(), GridPos(5, 5));
    EXPECT_EQ(queue.Dequeue(), GridPos(5, 5));
}

// One search and its answer. Solid cells belong to the picture, while blocked nodes are a separate
// set that may also lie outside it.
struct SearchCase {
    const char* name;
    int rows, cols;
    std::vector<GridPos> solid;
    NodeSet blocked;
    GridPos start, goal;
    const char* expected;
};

// The later rows probe the search area. With three columns it ends at x = 3 + 8 = 11, so a goal at
// 12 has no route; downwards it ends at y = -20. Start and goal are not treated alike: y = -21
// fails as a goal but still works as a start. A solid goal, or a blocked start or goal, does not
// prevent a route.
std::vector<SearchCase> SearchCases()
{
    return {
        {"start equals goal, even on a solid cell", 3, 3, {{1, 1}}, {}, {1, 1}, {1, 1}, "(1,1)"},
        {"open grid: row-first L-shape", 5, 5, {}, {}, {0, 0}, {2, 2}, "(0,0)(2,0)(2,2)"},
        {"free straight run", 5, 5, {{2, 3}}, {}, {0, 2}, {4, 2}, "(0,2)(4,2)"},
        {"row-first corner blocked: column-first", 5, 5, {{2, 0}}, {}, {0, 0}, {4, 4}, "(0,0)(0,4)(4,4)"},
        {"goal on a solid cell is reached", 5, 5, {{2, 2}, {2, 0}}, {}, {0, 0}, {2, 2}, "(0,0)(0,2)(2,2)"},
        // The straight run is blocked and equal detours exist above and below: the heap's tie rules
        // pick the one below although the upward neighbour is tried first.
        {"tie between detours", 5, 5, {{2, 2}}, {}, {0, 2}, {4, 2}, "(0,2)(1,2)(1,1)(3,1)(3,2)(4,2)"},
        {"both L-shapes blocked", 5, 5, {{2, 0}, {0, 2}}, {}, {0, 0}, {4, 4}, "(0,0)(0,1)(1,1)(1,2)(3,2)(3,4)(4,4)"},
        {"detour through the margin",
         4,
         4,
         {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {0, 1}},
         {},
         {0, 0},
         {3, 1},
         "(0,0)(0,-1)(2,-1)(2,1)(3,1)"},
        {"maze leaves the picture",
         5,
         5,
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {1, 3}, {2, 3}, {3, 3}, {4, 3}},
         {},
         {0, 0},
         {0, 4},
         "(0,0)(-1,0)(-1,4)(0,4)"},
        {"wall with gaps",
         6,
         7,
         {{3, 0}, {3, 1}, {3, 3}, {3, 4}, {3, 5}, {1, 2}, {2, 2}, {4, 2}, {5, 2}, {0, 2}, {6, 2}},
         {},
         {1, 0},
         {5, 4},
         "(1,0)(2,0)(2,-1)(5,-1)(5,1)(7,1)(7,4)(5,4)"},
        {"enclosed target", 5, 5, {{1, 2}, {3, 2}, {2, 1}, {2, 3}}, {}, {-1, 2}, {2, 2}, "none"},
        {"cut off by blocked nodes", 3, 3, {}, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}, {0, 0}, {2, 2}, "none"},
        {"blocked start and goal stay walkable", 3, 3, {}, {{0, 0}, {2, 0}}, {0, 0}, {2, 0}, "(0,0)(2,0)"},
        {"goal beyond the bottom margin", 3, 3, {}, {}, {0, 0}, {0, -21}, "none"},
        {"goal on the bottom margin", 3, 3, {}, {}, {0, 0}, {0, -20}, "(0,0)(0,-20)"},
        {"goal beyond the right margin", 3, 3, {}, {}, {0, 0}, {12, 0}, "none"},
        {"start just beyond the margin", 3, 3, {}, {}, {0, -21}, {0, 0}, "(0,-21)(0,0)"},
        {"start far outside", 3, 3, {}, {}, {100000, 100000}, {0, 0}, "none"},
    };
}

TEST(AStarPathfinderTest, SearchTable)
{
    const ManhattanHeuristic manhattan;
    for (const SearchCase& k : SearchCases()) {
        const PixelGrid grid = Grid(k.rows, k.cols, k.solid);
        EXPECT_EQ(Text(AStarPathfinder::FindPath(grid, k.start, k.goal, manhattan, &k.blocked)), k.expected) << k.name;
    }
}

// One set of buffers serves searches of pictures of every size, in any order: nothing a search leaves
// behind (costs, closed nodes, a larger area's layout, a stamp about to wrap) reaches the next answer.
TEST(AStarPathfinderTest, ReusedBuffersAnswerAsFreshOnes)
{
    std::vector<SearchCase> cases = SearchCases();
    // Running the list forwards and then backwards puts each search after different neighbours, so
    // small pictures follow large ones and the other way round.
    const std::vector<SearchCase> reversed(cases.rbegin(), cases.rend());
    cases.insert(cases.end(), reversed.begin(), reversed.end());
    const ManhattanHeuristic manhattan;
    AStarPathfinder::SearchBuffers buffers;
    // In the second pass every search wraps the stamp, so each one's stamp is the one before's.
    for (const bool wrapEach : {false, true}) {
        for (const SearchCase& k : cases) {
            if (wrapEach) {
                // This is the largest 32-bit value, so the next increment wraps. It has to be set
                // again before each search, because a single setting would wrap only once.
                buffers.Stamp = 0xFFFFFFFFu;
            }
            const PixelGrid grid = Grid(k.rows, k.cols, k.solid);
            EXPECT_EQ(Text(AStarPathfinder::FindPath(grid, k.start, k.goal, manhattan, &k.blocked, buffers)),
                      k.expected)
                << k.name << (wrapEach ? " (stamp wrapped)" : "");
        }
    }
}

TEST(AStarPathfinderTest, NodesBeyondTheMarginAreNeverEntered)
{
    // A wall of blocked nodes across the whole search width below the picture: the only ways round lie
    // in columns -9 and Cols + 8 + 1, outside the area.
    const PixelGrid grid(3, 3);
    NodeSet wall;
    // Both ends are included: with three columns the wall runs from x = -8 to 11, the outermost
    // columns a search may use.
    for (int x = -8; x <= 3 + 8; ++x) {
        wall.insert(GridPos(x, -2));
    }
    const ManhattanHeuristic manhattan;
    EXPECT_EQ(Text(AStarPathfinder::FindPath(grid, GridPos(1, 0), GridPos(1, -5), manhattan, &wall)), "none");
    // Open the wall's leftmost node, on the margin's outer column: now it is found.
    wall.erase(GridPos(-8, -2));
    EXPECT_EQ(Text(AStarPathfinder::FindPath(grid, GridPos(1, 0), GridPos(1, -5), manhattan, &wall)),
              "(1,0)(1,-1)(-8,-1)(-8,-3)(-3,-3)(-3,-5)(1,-5)");
}

// The only cell between the two ends is at row 0, column 1, and its state alone decides the
// result: pending blocks the way, while pending and exposed, or carried, lets it through.
TEST(AStarPathfinderTest, PendingCellsAreWalkableOnlyWhenExposed)
{
    PixelGrid grid(1, 3);
    grid.SetSolid(0, 1, 2);
    grid.MarkPending(0, 1);
    const NodeSet none;
    EXPECT_FALSE(AStarPathfinder::IsAxisSegmentWalkable(GridPos(0, 0), GridPos(2, 0), grid, &none, GridPos(0, 0),
                                                        GridPos(2, 0)));
    grid.MarkExposed(0, 1);
    EXPECT_TRUE(AStarPathfinder::IsAxisSegmentWalkable(GridPos(0, 0), GridPos(2, 0), grid, &none, GridPos(0, 0),
                                                       GridPos(2, 0)));
    grid.MarkCarried(0, 1);
    // A null set of blocked nodes is accepted and means that none are blocked.
    EXPECT_TRUE(AStarPathfinder::IsAxisSegmentWalkable(GridPos(0, 0), GridPos(2, 0), grid, nullptr, GridPos(0, 0),
                                                       GridPos(2, 0)));
}

TEST(AStarPathfinderTest, AxisSegmentTest)
{
    const PixelGrid grid = Grid(4, 4, {{2, 1}});
    const NodeSet blocked = {GridPos(0, 3)};
    const auto walk = [&](GridPos a, GridPos b) {
        // The last two arguments are the route's start and goal, which are exempt from the blocked
        // set. (9,9) lies on none of these segments, so the exemption stays out of play.
        return AStarPathfinder::IsAxisSegmentWalkable(a, b, grid, &blocked, GridPos(9, 9), GridPos(9, 9));
    };
    EXPECT_TRUE(walk(GridPos(0, 1), GridPos(1, 1)));
    EXPECT_FALSE(walk(GridPos(0, 1), GridPos(3, 1)));
    EXPECT_FALSE(walk(GridPos(3, 1), GridPos(0, 1)));
    // The first node is not tested; the last one is.
    EXPECT_TRUE(walk(GridPos(2, 1), GridPos(2, 3)));
    EXPECT_FALSE(walk(GridPos(2, 3), GridPos(2, 1)));
    EXPECT_FALSE(walk(GridPos(0, 0), GridPos(0, 3)));
    // With the blocked node as an endpoint it is walkable.
    EXPECT_TRUE(AStarPathfinder::IsAxisSegmentWalkable(GridPos(0, 0), GridPos(0, 3), grid, &blocked, GridPos(0, 0),
                                                       GridPos(0, 3)));

    // Equal ends answer the node's own walkability at once.
    EXPECT_TRUE(walk(GridPos(1, 1), GridPos(1, 1)));
    EXPECT_FALSE(walk(GridPos(2, 1), GridPos(2, 1)));
    EXPECT_FALSE(walk(GridPos(0, 3), GridPos(0, 3)));
    // Nodes outside the picture count as walkable, which is what lets routes go around it.
    EXPECT_TRUE(walk(GridPos(-5, -5), GridPos(-5, -5)));

    // The step changes x by 1 and y by 2, so it follows neither a row nor a column. That is a
    // caller's mistake and throws instead of answering false.
    modelerror::ExpectModelError([&] { walk(GridPos(0, 0), GridPos(1, 2)); },
                                 {typeid(AntLogic::ArgumentError),
                                  {},
                                  "IsAxisSegmentWalkable 要求轴对齐线段,收到 a=(0,0) b=(1,2)(既非同列也非同行)",
                                  {}},
                                 "diagonal segment");
}

TEST(AStarPathfinderTest, LShapeConnect)
{
    // The solid cell (2,2) lies on neither L between (0,0) and (3,4), so only the blocked sets
    // below decide those cases.
    const PixelGrid grid = Grid(5, 5, {{2, 2}});
    EXPECT_EQ(Text(AStarPathfinder::TryLShapeConnect(grid, GridPos(0, 0), GridPos(3, 4), nullptr)), "(0,0)(3,0)(3,4)");
    // Same row, blocked run: no corner is tried.
    EXPECT_EQ(Text(AStarPathfinder::TryLShapeConnect(grid, GridPos(0, 2), GridPos(4, 2), nullptr)), "none");
    // (3,1) lies on the second leg of the row-first L, so the corner moves from (3,0) to (0,4).
    // Blocking (0,3) as well closes that one too, and no wider detour is tried here.
    const NodeSet blocked = {GridPos(3, 1)};
    EXPECT_EQ(Text(AStarPathfinder::TryLShapeConnect(grid, GridPos(0, 0), GridPos(3, 4), &blocked)), "(0,0)(0,4)(3,4)");
    const NodeSet both = {GridPos(3, 1), GridPos(0, 3)};
    EXPECT_EQ(Text(AStarPathfinder::TryLShapeConnect(grid, GridPos(0, 0), GridPos(3, 4), &both)), "none");
}

// The result is kept one node inside the area's outer edge: with six columns the area spans x = -8
// to 14 and the clamp gives -7 to 13. A position already inside comes back unchanged.
TEST(AStarPathfinderTest, ClampToSearchArea)
{
    const PixelGrid grid(4, 6);
    EXPECT_EQ(AStarPathfinder::ClampToSearchArea(grid, GridPos(-100, -100)), GridPos(-7, -19));
    EXPECT_EQ(AStarPathfinder::ClampToSearchArea(grid, GridPos(100, 100)), GridPos(13, 11));
    EXPECT_EQ(AStarPathfinder::ClampToSearchArea(grid, GridPos(2, 3)), GridPos(2, 3));
}

} // namespace
