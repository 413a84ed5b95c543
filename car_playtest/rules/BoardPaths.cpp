/*
 * Searches a four-neighbour grid breadth first for a free route from a start cell to the row
 * mapHeight - 1. Both CanReachTop overloads wrap their key tests into one test by row and column
 * and hand it to CanReachTopCells, which marks visited cells in a flat array. GetPathToTop runs
 * its own search over cell keys, records the predecessor of each cell it enters and walks those
 * links back. The route it returns is a shortest one, and the neighbour order decides between
 * routes of equal length.
 */
#include "car_playtest/rules/BoardPaths.h"

#include <algorithm>
#include <array>
#include <queue>
#include <unordered_map>
#include <unordered_set>

namespace CarRules {

namespace {

constexpr std::array<Cell, 4> kNeighbourSteps = {{{1, 0}, {-1, 0}, {0, -1}, {0, 1}}};

} // namespace

bool CanReachTop(int startRow, int startCol, int mapHeight, int mapWidth, const CellTest& occupied)
{
    return CanReachTop(startRow, startCol, mapHeight, mapWidth, occupied, CellTest());
}

bool CanReachTop(int startRow, int startCol, int mapHeight, int mapWidth, const CellTest& occupied,
                 const CellTest& gridStateChecker)
{
    return CanReachTopCells(startRow, startCol, mapHeight, mapWidth, [&](int row, int col) {
        const std::string key = CellKey(row, col);
        // An empty checker has to be skipped, since calling an empty std::function throws. A cell
        // that the checker rejects is blocked without occupied being asked.
        return (gridStateChecker && !gridStateChecker(key)) || occupied(key);
    });
}

bool CanReachTopCells(int startRow, int startCol, int mapHeight, int mapWidth, const CellBlocked& blocked)
{
    // A start in the top row succeeds before the board's width or the start column is looked at.
    if (startRow + 1 == mapHeight) {
        return true;
    }
    if (mapWidth <= 0 || mapHeight <= 0) {
        return false;
    }
    // Cells off the board are never entered, so the visited marks need only the board's cells.
    std::vector<char> visited(static_cast<std::size_t>(mapWidth) * static_cast<std::size_t>(mapHeight), 0);
    const auto mark = [&](int row, int col) -> char& {
        return visited[static_cast<std::size_t>(row) * static_cast<std::size_t>(mapWidth) +
                       static_cast<std::size_t>(col)];
    };
    std::queue<Cell> open;
    open.push({startRow, startCol});
    // A start off the board is still searched from, but it gets no mark because the index would
    // fall outside the array.
    if (startRow >= 0 && startRow < mapHeight && startCol >= 0 && startCol < mapWidth) {
        mark(startRow, startCol) = 1;
    }
    while (!open.empty()) {
        const Cell current = open.front();
        open.pop();
        for (const Cell& step : kNeighbourSteps) {
            const int row = current.row + step.row;
            const int col = current.col + step.col;
            // The bounds tests must come first, because mark indexes without checking and blocked
            // is promised only cells on the board. Blocked cells are not marked, so one may be
            // asked about again from another neighbour.
            if (col >= mapWidth || row >= mapHeight || row < 0 || col < 0 || mark(row, col) != 0 || blocked(row, col)) {
                continue;
            }
            if (row == mapHeight - 1) {
                return true;
            }
            open.push({row, col});
            mark(row, col) = 1;
        }
    }
    return false;
}

std::optional<std::vector<Cell>> GetPathToTop(int startRow, int startCol, int mapHeight, int mapWidth,
                                              const CellTest& occupied)
{
    if (startRow + 1 == mapHeight) {
        return std::vector<Cell>{{startRow, startCol}};
    }
    std::queue<Cell> open;
    std::unordered_set<std::string> visited;
    std::unordered_map<std::string, std::string> cameFrom;
    const std::string startKey = CellKey(startRow, startCol);
    open.push({startRow, startCol});
    visited.insert(startKey);
    std::optional<std::string> reached;
    while (!open.empty() && !reached) {
        const Cell current = open.front();
        open.pop();
        const std::string currentKey = CellKey(current);
        for (const Cell& step : kNeighbourSteps) {
            const int row = current.row + step.row;
            const int col = current.col + step.col;
            const std::string key = CellKey(row, col);
            if (col >= mapWidth || row >= mapHeight || row < 0 || col < 0 || visited.count(key) != 0 || occupied(key)) {
                continue;
            }
            // Each key is written once, as visited keeps it from being entered again, so the links
            // cannot form a loop. The start never gets an entry, and that is what ends the walk
            // back.
            cameFrom[key] = currentKey;
            visited.insert(key);
            if (row == mapHeight - 1) {
                reached = key;
                // This leaves only the neighbour loop; the outer loop then stops because reached
                // is set.
                break;
            }
            open.push({row, col});
        }
    }
    if (!reached) {
        return std::nullopt;
    }
    std::vector<Cell> path;
    for (std::string key = *reached;;) {
        if (const std::optional<Cell> cell = ParseCellKey(key)) {
            path.push_back(*cell);
        }
        const auto previous = cameFrom.find(key);
        if (previous == cameFrom.end()) {
            break;
        }
        key = previous->second;
    }
    // The walk runs from the top row to the start: on a free board 1 wide and 3 high, a start in
    // row 0 collects rows 2, 1, 0 and returns 0, 1, 2.
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace CarRules
