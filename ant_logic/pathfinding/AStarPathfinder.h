#pragma once

#include "ant_logic/game/GridPos.h"
#include "ant_logic/pathfinding/IHeuristic.h"
#include "ant_logic/pathfinding/PriorityQueue.h"

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

class PixelGrid;

// Grid path search for the ants: A* on the 4-neighbourhood with unit steps over the picture plus a padded
// margin, the path thinned to its turning points or replaced by a free L-shape. Nodes are GridPos
// (X column, Y row); nodes outside the picture are legal. A search's answer depends only on its
// arguments, never on the buffers it worked in.
namespace AStarPathfinder {

using NodeSet = std::unordered_set<GridPos>;

// The storage a search works in, kept by a caller that searches often (the route planner, one per rules
// engine) so that a warmed search allocates only its answer. A node's entry counts only when its stamp
// is the current search's, so no search clears the whole area. One thread at a time.
struct SearchBuffers {
    struct Node {
        std::uint32_t Stamp = 0;
        std::int32_t Cost = -1; // -1 = no recorded cost
        GridPos From;
        bool Closed = false;
    };
    std::vector<Node> Nodes;
    std::uint32_t Stamp = 0;
    PriorityQueue Open;
    std::vector<GridPos> Trail;
};

// The margin on the left, right and top of the picture, and below it (room for the slot bar and hole).
inline constexpr int Padding = 8;
inline constexpr int BottomPadding = 20;

// The path from start to goal, both included, holding only the nodes where it turns; none when no path
// exists within the search area. A null blocked set counts as empty.
std::optional<std::vector<GridPos>> FindPath(const PixelGrid& grid, GridPos start, GridPos goal,
                                             const IHeuristic& heuristic, const NodeSet* blocked,
                                             SearchBuffers& buffers);
std::optional<std::vector<GridPos>> FindPath(const PixelGrid& grid, GridPos start, GridPos goal,
                                             const IHeuristic& heuristic, const NodeSet* blocked);
std::optional<std::vector<GridPos>> FindPath(const PixelGrid& grid, GridPos start, GridPos goal,
                                             const IHeuristic& heuristic);

// [start, goal] along a free straight run, or [start, corner, goal] with the row-first corner tried
// before the column-first one; none when neither is free.
std::optional<std::vector<GridPos>> TryLShapeConnect(const PixelGrid& grid, GridPos start, GridPos goal,
                                                     const NodeSet* blocked);

// Every node after a up to and including b on a straight run is walkable, with endpointStart and
// endpointGoal always walkable. a == b answers a's own walkability. Throws an argument error when a and b
// share neither a column nor a row.
bool IsAxisSegmentWalkable(GridPos a, GridPos b, const PixelGrid& grid, const NodeSet* blocked, GridPos endpointStart,
                           GridPos endpointGoal);

// The node clamped into the search area's outer ring: rows -19..Rows+7, columns -7..Cols+7.
GridPos ClampToSearchArea(const PixelGrid& grid, GridPos pos);

} // namespace AStarPathfinder
