// Cost of the two scans that run most often: the ring scan (once per colour and spawn beat) and the
// grid path search (once per ant leg), on square pictures of 20, 40 and 60 cells a side.

#include "ant_logic/pathfinding/AStarPathfinder.h"
#include "ant_logic/pathfinding/ManhattanHeuristic.h"
#include "ant_logic/pixel/PixelGrid.h"
#include "ant_logic/pixel/RingScanner.h"
#include "ant_logic/pixel/RingSorter.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kColors = 10;

// A picture in the middle of a level: ten colours in diagonal bands, an outer ring of two cells already
// carried off and a few channels eaten into it from the edges.
PixelGrid MidGamePicture(int n)
{
    PixelGrid grid(n, n);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            grid.SetSolid(r, c, 1 + (r + 2 * c) / 3 % kColors);
        }
    }
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const int ring = std::min(std::min(r, c), std::min(n - 1 - r, n - 1 - c));
            const bool channel = (c % 7 == 3 && r < n / 2) || (r % 9 == 4 && c > n / 3);
            if (ring < 2 || channel) {
                grid.ClearCell(r, c);
            }
        }
    }
    return grid;
}

// A serpentine corridor: every other row carried off, joined alternately at the left and right ends,
// so the way from the bottom edge to the top row visits most of the picture.
PixelGrid SerpentinePicture(int n)
{
    PixelGrid grid(n, n);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            grid.SetSolid(r, c, 1);
        }
    }
    for (int r = 0; r < n; r += 2) {
        for (int c = 0; c < n; ++c) {
            grid.ClearCell(r, c);
        }
        if (r + 1 < n) {
            grid.ClearCell(r + 1, (r / 2) % 2 == 0 ? n - 1 : 0);
        }
    }
    return grid;
}

// Blocked nodes all round the picture, so that the margin outside offers no short cut.
AStarPathfinder::NodeSet Fence(int n)
{
    AStarPathfinder::NodeSet fence;
    for (int i = -1; i <= n; ++i) {
        fence.insert(GridPos(i, -1));
        fence.insert(GridPos(i, n));
        fence.insert(GridPos(-1, i));
        fence.insert(GridPos(n, i));
    }
    return fence;
}

void BM_ScanRing(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const PixelGrid grid = MidGamePicture(n);
    const RingScanner scanner(grid, nullptr, nullptr, nullptr);
    int color = 1;
    for (auto _ : state) {
        scanner.ForgetReading();
        benchmark::DoNotOptimize(scanner.ScanRing(color));
        color = color % kColors + 1;
    }
}
BENCHMARK(BM_ScanRing)->Arg(20)->Arg(40)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_ScanAndSortRing(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const PixelGrid grid = MidGamePicture(n);
    const RingScanner scanner(grid, nullptr, nullptr, nullptr);
    const RingSorter sorter(n);
    int color = 1;
    for (auto _ : state) {
        scanner.ForgetReading();
        benchmark::DoNotOptimize(sorter.Sort(scanner.ScanRing(color)));
        color = color % kColors + 1;
    }
}
BENCHMARK(BM_ScanAndSortRing)->Arg(20)->Arg(40)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_ReachableMatrix(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const PixelGrid grid = MidGamePicture(n);
    const RingScanner scanner(grid, nullptr, nullptr, nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(scanner.ComputeReachableMatrix());
    }
}
BENCHMARK(BM_ReachableMatrix)->Arg(20)->Arg(40)->Arg(60)->Unit(benchmark::kMicrosecond);

// A typical leg: from the bottom edge into a pixel two cells inside, past the carried ring.
void BM_AStarRingLeg(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const PixelGrid grid = MidGamePicture(n);
    const ManhattanHeuristic manhattan;
    const AStarPathfinder::NodeSet blocked;
    const GridPos start(n / 2 + 1, 0);
    const GridPos goal(n / 3, 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(AStarPathfinder::FindPath(grid, start, goal, manhattan, &blocked));
    }
}
BENCHMARK(BM_AStarRingLeg)->Arg(20)->Arg(40)->Arg(60)->Unit(benchmark::kMicrosecond);

// A long leg: the whole serpentine from the bottom row to the top row.
void BM_AStarSerpentineLeg(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const PixelGrid grid = SerpentinePicture(n);
    const ManhattanHeuristic manhattan;
    const AStarPathfinder::NodeSet blocked = Fence(n);
    const GridPos start(n / 2, 0);
    const GridPos goal(n / 2, n - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(AStarPathfinder::FindPath(grid, start, goal, manhattan, &blocked));
    }
}
BENCHMARK(BM_AStarSerpentineLeg)->Arg(20)->Arg(40)->Arg(60)->Unit(benchmark::kMicrosecond);

// The worst case: a target inside a solid picture, so the whole margin about it is searched in vain.
void BM_AStarUnreachable(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    PixelGrid grid(n, n);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            grid.SetSolid(r, c, 1);
        }
    }
    const ManhattanHeuristic manhattan;
    const AStarPathfinder::NodeSet blocked;
    const GridPos start(n / 2, -5);
    const GridPos goal(n / 2, n / 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(AStarPathfinder::FindPath(grid, start, goal, manhattan, &blocked));
    }
}
BENCHMARK(BM_AStarUnreachable)->Arg(20)->Arg(40)->Arg(60)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
