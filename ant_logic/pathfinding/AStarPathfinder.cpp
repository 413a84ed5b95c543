/*
 * Searches a grid with A* and returns the route as corner points. FindPath takes nodes from the
 * open queue in order of cost plus estimate, records costs and predecessors through SearchNodes in
 * the caller's buffers, and on reaching the goal walks the predecessors back into Trail. Smooth
 * then prefers a path with at most one corner from TryLShapeConnect and otherwise thins the trail.
 * The search and the segment checks share IsWalkable, so both judge a node by the same rule.
 * Overlapping searches must not share buffers, since Clear and the new stamp discard the other's
 * state.
 */
#include "ant_logic/pathfinding/AStarPathfinder.h"

#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/pathfinding/PriorityQueue.h"
#include "ant_logic/pixel/PixelGrid.h"

#include <algorithm>
#include <cstdint>

namespace AStarPathfinder {
namespace {

// The walkability rule for one query: its start and goal always, then the blocked set, then everything
// outside the picture, then the cell's state.
bool IsWalkable(GridPos node, const PixelGrid& grid, const NodeSet* blocked, GridPos start, GridPos goal)
{
    if (node == start || node == goal) {
        return true;
    }
    // Tested before the bounds, so a blocked node in the margin also stops the path.
    if (blocked != nullptr && blocked->contains(node)) {
        return false;
    }
    if (!grid.InBounds(node.Y, node.X)) {
        return true;
    }
    return grid.GetCell(node.Y, node.X).IsOpenSpace();
}

// One search's bookkeeping (best cost, predecessor, closed flag) over the buffers' flat array, which
// covers the search area. The start may lie beyond it: it is never re-queued, so it needs no entry.
class SearchNodes {
public:
    SearchNodes(const PixelGrid& grid, SearchBuffers& buffers)
        : m_MinX(-Padding),
          m_MaxX(grid.Cols() + Padding),
          m_MinY(-BottomPadding),
          m_MaxY(grid.Rows() + Padding),
          m_Nodes(buffers.Nodes)
    {
        // Both limits are inclusive, hence the + 1: a 10 by 10 picture spans X -8..18 and Y
        // -20..18, giving 27 * 39 = 1053 nodes.
        m_Width = static_cast<std::size_t>(m_MaxX - m_MinX + 1);
        const auto size = m_Width * static_cast<std::size_t>(m_MaxY - m_MinY + 1);
        // The array only grows, so a smaller grid reuses it; resizing here and not later keeps
        // references returned by At valid through the search.
        if (m_Nodes.size() < size) {
            m_Nodes.resize(size);
        }
        // Entries stamped by earlier searches are stale whatever the area's layout was then.
        if (++buffers.Stamp == 0) {
            // After the wrap-around to 0 old stamps could equal new ones, so all are reset and 0
            // stays the mark of an unused entry.
            for (SearchBuffers::Node& node : m_Nodes) {
                node.Stamp = 0;
            }
            buffers.Stamp = 1;
        }
        m_Stamp = buffers.Stamp;
    }

    bool InArea(GridPos p) const { return p.X >= m_MinX && p.X <= m_MaxX && p.Y >= m_MinY && p.Y <= m_MaxY; }

    // The caller must have checked InArea, as the index is not tested here. From is left as it
    // was, since it is read only for nodes this search has already written.
    SearchBuffers::Node& At(GridPos p)
    {
        SearchBuffers::Node& node =
            m_Nodes[static_cast<std::size_t>(p.Y - m_MinY) * m_Width + static_cast<std::size_t>(p.X - m_MinX)];
        if (node.Stamp != m_Stamp) {
            node.Stamp = m_Stamp;
            node.Cost = -1;
            node.Closed = false;
        }
        return node;
    }

private:
    int m_MinX, m_MaxX, m_MinY, m_MaxY;
    std::size_t m_Width = 0;
    std::vector<SearchBuffers::Node>& m_Nodes;
    std::uint32_t m_Stamp = 0;
};

// Drops every node that lies on the straight line through its neighbours.
std::vector<GridPos> ThinCollinear(const std::vector<GridPos>& path)
{
    std::vector<GridPos> thin;
    thin.reserve(path.size());
    thin.push_back(path.front());
    for (std::size_t i = 1; i < path.size(); ++i) {
        const GridPos b = path[i];
        while (thin.size() >= 2) {
            const GridPos c = thin[thin.size() - 2];
            const GridPos d = thin.back();
            // Zero means c, d and b are in line: (0,0), (1,0), (2,0) gives 0 and drops the middle
            // node, while (0,0), (1,0), (1,1) gives -1 and keeps the turn.
            const std::int64_t cross =
                static_cast<std::int64_t>(c.Y - d.Y) * (d.X - b.X) + static_cast<std::int64_t>(c.X - d.X) * (b.Y - d.Y);
            if (cross != 0) {
                break;
            }
            thin.pop_back();
        }
        thin.push_back(b);
    }
    return thin;
}

std::vector<GridPos> Smooth(const PixelGrid& grid, const std::vector<GridPos>& path, const NodeSet* blocked)
{
    if (path.size() <= 2) {
        return path;
    }
    // An L is as long as the row distance plus the column distance, so it is never longer than the
    // path found.
    if (auto lShape = TryLShapeConnect(grid, path.front(), path.back(), blocked)) {
        return std::move(*lShape);
    }
    return ThinCollinear(path);
}

} // namespace

std::optional<std::vector<GridPos>> FindPath(const PixelGrid& grid, GridPos start, GridPos goal,
                                             const IHeuristic& heuristic, const NodeSet* blocked,
                                             SearchBuffers& buffers)
{
    if (start == goal) {
        return std::vector<GridPos>{start};
    }
    // Most levels block no node: skip hashing every neighbour.
    if (blocked != nullptr && blocked->empty()) {
        blocked = nullptr;
    }

    SearchNodes nodes(grid, buffers);
    // No neighbour outside the area is ever entered, so a goal out there is never reached.
    if (!nodes.InArea(goal)) {
        return std::nullopt;
    }
    // A start outside the area counts as cost 0 without an entry; the search gets further only if
    // that start borders the area.
    const bool startInArea = nodes.InArea(start);
    PriorityQueue& open = buffers.Open;
    open.Clear();
    if (startInArea) {
        nodes.At(start).Cost = 0;
    }
    open.Enqueue(start, heuristic.Estimate(start, goal));

    while (open.Count() > 0) {
        const GridPos current = open.Dequeue();
        const bool inArea = current == start ? startInArea : true;
        if (inArea) {
            SearchBuffers::Node& node = nodes.At(current);
            // A node is queued again whenever a cheaper way to it is found; its later copies are
            // dropped here.
            if (node.Closed) {
                continue;
            }
            node.Closed = true;
        }
        // Tested on dequeue, not when queued, so that with a consistent estimate such as
        // ManhattanHeuristic the goal's cost is already the smallest.
        if (current == goal) {
            std::vector<GridPos>& path = buffers.Trail;
            path.clear();
            for (GridPos p = goal; !(p == start); p = nodes.At(p).From) {
                path.push_back(p);
            }
            path.push_back(start);
            std::reverse(path.begin(), path.end());
            return Smooth(grid, path, blocked);
        }
        const std::int32_t tentative = (inArea ? nodes.At(current).Cost : 0) + 1;
        const GridPos neighbours[4] = {GridPos(current.X, current.Y + 1), GridPos(current.X, current.Y - 1),
                                       GridPos(current.X + 1, current.Y), GridPos(current.X - 1, current.Y)};
        for (const GridPos next : neighbours) {
            if (!nodes.InArea(next) || !IsWalkable(next, grid, blocked, start, goal)) {
                continue;
            }
            SearchBuffers::Node& node = nodes.At(next);
            // An equal cost is refused too, so the first predecessor found stays and no useless
            // copy is queued.
            if (node.Cost >= 0 && tentative >= node.Cost) {
                continue;
            }
            node.From = current;
            node.Cost = tentative;
            // With the goal 4 right and 2 up of the start, the first step right gets 1 + 5 = 6 and
            // the step left 1 + 7 = 8 under ManhattanHeuristic.
            open.Enqueue(next, static_cast<float>(tentative) + heuristic.Estimate(next, goal));
        }
    }
    return std::nullopt;
}

std::optional<std::vector<GridPos>> FindPath(const PixelGrid& grid, GridPos start, GridPos goal,
                                             const IHeuristic& heuristic, const NodeSet* blocked)
{
    SearchBuffers buffers;
    return FindPath(grid, start, goal, heuristic, blocked, buffers);
}

std::optional<std::vector<GridPos>> FindPath(const PixelGrid& grid, GridPos start, GridPos goal,
                                             const IHeuristic& heuristic)
{
    SearchBuffers buffers;
    return FindPath(grid, start, goal, heuristic, nullptr, buffers);
}

std::optional<std::vector<GridPos>> TryLShapeConnect(const PixelGrid& grid, GridPos start, GridPos goal,
                                                     const NodeSet* blocked)
{
    if (start.X == goal.X || start.Y == goal.Y) {
        if (IsAxisSegmentWalkable(start, goal, grid, blocked, start, goal)) {
            return std::vector<GridPos>{start, goal};
        }
        return std::nullopt;
    }
    // From (1,1) to (4,3) the corners are (4,1) and (1,3).
    const GridPos corners[2] = {GridPos(goal.X, start.Y), GridPos(start.X, goal.Y)};
    for (const GridPos corner : corners) {
        if (IsAxisSegmentWalkable(start, corner, grid, blocked, start, goal) &&
            IsAxisSegmentWalkable(corner, goal, grid, blocked, start, goal)) {
            return std::vector<GridPos>{start, corner, goal};
        }
    }
    return std::nullopt;
}

bool IsAxisSegmentWalkable(GridPos a, GridPos b, const PixelGrid& grid, const NodeSet* blocked, GridPos endpointStart,
                           GridPos endpointGoal)
{
    // Stepping from a never reaches b when they are equal; answer for the one node instead.
    if (a == b) {
        return IsWalkable(a, grid, blocked, endpointStart, endpointGoal);
    }
    if (a.X != b.X && a.Y != b.Y) {
        throw AntLogic::ArgumentError(
            AntLogic::Format("IsAxisSegmentWalkable 要求轴对齐线段,收到 a={0} b={1}(既非同列也非同行)", a, b));
    }
    const bool sameColumn = a.X == b.X;
    const int step = sameColumn ? (b.Y > a.Y ? 1 : -1) : (b.X > a.X ? 1 : -1);
    GridPos p = a;
    do {
        if (sameColumn) {
            p.Y += step;
        } else {
            p.X += step;
        }
        if (!IsWalkable(p, grid, blocked, endpointStart, endpointGoal)) {
            return false;
        }
    } while (!(p == b));
    return true;
}

GridPos ClampToSearchArea(const PixelGrid& grid, GridPos pos)
{
    // Stays one step inside the area's limits, so all four neighbours of the result are in the
    // area; with 10 columns, X = 40 becomes 17 while the area ends at 18.
    return GridPos(std::clamp(pos.X, -Padding + 1, grid.Cols() + Padding - 1),
                   std::clamp(pos.Y, -BottomPadding + 1, grid.Rows() + Padding - 1));
}

} // namespace AStarPathfinder
