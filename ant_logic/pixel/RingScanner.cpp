#include "ant_logic/pixel/RingScanner.h"

#include "ant_logic/pixel/BigBlockState.h"
#include "ant_logic/pixel/CaveTracker.h"
#include "ant_logic/pixel/CoverBlockGrid.h"

#include <algorithm>
#include <unordered_set>

namespace {

constexpr Side kSides[4] = {Side::Bottom, Side::Left, Side::Right, Side::Top};

// The neighbour of (r, c) in a direction.
void Step(Side side, std::int32_t& r, std::int32_t& c)
{
    switch (side) {
    case Side::Bottom: --r; break;
    case Side::Left: --c; break;
    case Side::Right: ++c; break;
    case Side::Top: ++r; break;
    }
}

} // namespace

RingScanner::RingScanner(const PixelGrid& grid, const CoverBlockGrid* coverBlocks, const BigBlockState* bigBlocks,
                         const CaveTracker* caves)
    : m_Grid(grid), m_CoverBlocks(coverBlocks), m_BigBlocks(bigBlocks), m_Caves(caves)
{}

bool RingScanner::IsChannel(std::int32_t r, std::int32_t c) const
{
    if (m_Caves != nullptr && m_Caves->IsOccupying(r, c))
        return false;
    return m_Grid.GetCell(r, c).IsOpenSpace();
}

RingScanner::ChannelMask RingScanner::ComputeChannels() const
{
    ChannelMask channels(static_cast<std::size_t>(m_Grid.Rows()) * static_cast<std::size_t>(m_Grid.Cols()));
    std::size_t i = 0;
    for (std::int32_t r = 0; r < m_Grid.Rows(); ++r) {
        for (std::int32_t c = 0; c < m_Grid.Cols(); ++c)
            channels[i++] = IsChannel(r, c) ? 1 : 0;
    }
    return channels;
}

template <class Visit>
void RingScanner::Flood(const ChannelMask& channels, std::vector<std::int32_t>& queue, Visit visit) const
{
    const std::int32_t rows = m_Grid.Rows();
    const std::int32_t cols = m_Grid.Cols();
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::int32_t at = queue[head];
        const std::int32_t r = at / cols;
        const std::int32_t c = at % cols;
        const std::int32_t next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
        for (const auto& [nr, nc] : next) {
            if (nr < 0 || nr >= rows || nc < 0 || nc >= cols)
                continue;
            const std::int32_t index = nr * cols + nc;
            if (channels[static_cast<std::size_t>(index)] && visit(index, at))
                queue.push_back(index);
        }
    }
}

RingScanner::Matrix RingScanner::ComputeReachable() const { return ReachableOver(ComputeChannels()); }

RingScanner::Matrix RingScanner::ReachableOver(const ChannelMask& channels) const
{
    const std::int32_t rows = m_Grid.Rows();
    const std::int32_t cols = m_Grid.Cols();
    Matrix matrix{rows, cols, std::vector<std::uint8_t>(channels.size(), 0)};
    std::vector<std::int32_t> queue;
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < cols; ++c) {
            const bool border = r == 0 || c == 0 || r == rows - 1 || c == cols - 1;
            const std::int32_t index = r * cols + c;
            if (border && channels[static_cast<std::size_t>(index)]) {
                matrix.Cells[static_cast<std::size_t>(index)] = 1;
                queue.push_back(index);
            }
        }
    }
    Flood(channels, queue, [&](std::int32_t index, std::int32_t) {
        std::uint8_t& mark = matrix.Cells[static_cast<std::size_t>(index)];
        if (mark)
            return false;
        mark = 1;
        return true;
    });
    return matrix;
}

RingScanner::DistanceGrid RingScanner::EdgeDistanceFrom(Side side) const
{
    return EdgeDistanceOver(side, ComputeChannels());
}

RingScanner::DistanceGrid RingScanner::EdgeDistanceOver(Side side, const ChannelMask& channels) const
{
    const std::int32_t rows = m_Grid.Rows();
    const std::int32_t cols = m_Grid.Cols();
    DistanceGrid distance(channels.size(), Unreachable);
    std::vector<std::int32_t> queue;
    const auto seed = [&](std::int32_t r, std::int32_t c) {
        const std::int32_t index = r * cols + c;
        if (channels[static_cast<std::size_t>(index)]) {
            distance[static_cast<std::size_t>(index)] = 0;
            queue.push_back(index);
        }
    };
    switch (side) {
    case Side::Bottom:
    case Side::Top:
        for (std::int32_t c = 0; c < cols; ++c)
            seed(side == Side::Bottom ? 0 : rows - 1, c);
        break;
    case Side::Left:
    case Side::Right:
        for (std::int32_t r = 0; r < rows; ++r)
            seed(r, side == Side::Left ? 0 : cols - 1);
        break;
    }
    Flood(channels, queue, [&](std::int32_t index, std::int32_t from) {
        std::int32_t& d = distance[static_cast<std::size_t>(index)];
        if (d != Unreachable)
            return false;
        d = distance[static_cast<std::size_t>(from)] + 1;
        return true;
    });
    return distance;
}

RingScanner::EdgeDistances RingScanner::ComputeEdgeDistances() const { return EdgeDistancesOver(ComputeChannels()); }

RingScanner::EdgeDistances RingScanner::EdgeDistancesOver(const ChannelMask& channels) const
{
    return {EdgeDistanceOver(Side::Bottom, channels), EdgeDistanceOver(Side::Left, channels),
            EdgeDistanceOver(Side::Right, channels), EdgeDistanceOver(Side::Top, channels)};
}

bool RingScanner::IsOpenFrom(std::int32_t r, std::int32_t c, Side side, const Matrix& reachable) const
{
    Step(side, r, c);
    return !m_Grid.InBounds(r, c) || reachable.At(r, c);
}

std::optional<Side> RingScanner::OpenSideOf(std::int32_t r, std::int32_t c, const Matrix& reachable) const
{
    for (const Side side : kSides) {
        if (IsOpenFrom(r, c, side, reachable))
            return side;
    }
    return std::nullopt;
}

std::int32_t RingScanner::EntryDistanceToEdge(std::int32_t r, std::int32_t c, Side side, const Matrix& reachable,
                                              const EdgeDistances& distances) const
{
    std::int32_t best = Unreachable;
    for (const Side direction : kSides) {
        std::int32_t nr = r;
        std::int32_t nc = c;
        Step(direction, nr, nc);
        if (!m_Grid.InBounds(nr, nc)) {
            if (direction == side)
                best = 0; // the cell lies on that very edge
            continue;
        }
        if (reachable.At(nr, nc)) {
            const std::int32_t d = distances[static_cast<std::size_t>(side)]
                                            [static_cast<std::size_t>(nr) * static_cast<std::size_t>(m_Grid.Cols()) +
                                             static_cast<std::size_t>(nc)];
            best = std::min(best, d);
        }
    }
    return best;
}

Side RingScanner::EntrySideOf(std::int32_t r, std::int32_t c, const Matrix& reachable,
                              const EdgeDistances& distances) const
{
    Side bestSide = Side::Bottom;
    std::int32_t best = Unreachable;
    for (const Side side : kSides) {
        const std::int32_t d = EntryDistanceToEdge(r, c, side, reachable, distances);
        if (d < best) {
            best = d;
            bestSide = side;
        }
    }
    return bestSide;
}

std::vector<PixelGrid::CellPos> RingScanner::ScanRing(std::int32_t color) const
{
    const ChannelMask channels = ComputeChannels();
    const Matrix reachable = ReachableOver(channels);
    const EdgeDistances distances = EdgeDistancesOver(channels);
    std::unordered_set<std::int32_t> blocksTaken;
    std::vector<PixelGrid::CellPos> ring;
    for (std::int32_t r = 0; r < m_Grid.Rows(); ++r) {
        for (std::int32_t c = 0; c < m_Grid.Cols(); ++c) {
            const PixelGrid::Cell& cell = m_Grid.GetCell(r, c);
            if (cell.Color != color || cell.State != CellState::Solid)
                continue;
            if (m_CoverBlocks != nullptr && m_CoverBlocks->IsCovered(r, c))
                continue;
            std::int32_t blockId = -1;
            if (m_BigBlocks != nullptr && m_BigBlocks->BlockIndexAt(r, c) >= 0) {
                blockId = m_BigBlocks->BigBlockAt(r, c);
                if (blockId == -1 || blocksTaken.contains(blockId))
                    continue;
            }
            const std::optional<Side> open = OpenSideOf(r, c, reachable);
            if (!open)
                continue; // a closed block cell does not use up its block
            ring.emplace_back(r, c, *open, EntrySideOf(r, c, reachable, distances));
            if (blockId != -1)
                blocksTaken.insert(blockId);
        }
    }
    return ring;
}

std::vector<GridPos> RingScanner::GetReachableHidden(const std::vector<GridPos>& targets, const Matrix* matrix) const
{
    std::vector<GridPos> result;
    if (targets.empty())
        return result;
    std::optional<Matrix> computed;
    if (matrix == nullptr) {
        computed = ComputeReachable();
        matrix = &*computed;
    }
    for (const GridPos& target : targets) {
        const std::int32_t r = target.Y;
        const std::int32_t c = target.X;
        if (!m_Grid.InBounds(r, c))
            continue;
        if (m_CoverBlocks != nullptr && m_CoverBlocks->IsCovered(r, c))
            continue;
        const std::int32_t next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
        const bool open = std::any_of(std::begin(next), std::end(next), [&](const auto& n) {
            return !m_Grid.InBounds(n[0], n[1]) || matrix->At(n[0], n[1]);
        });
        if (open)
            result.push_back(target);
    }
    return result;
}

std::vector<std::int32_t> RingScanner::GetReachableKeyIds(const std::vector<std::int32_t>& ids,
                                                          const std::vector<std::vector<PixelRef>>& cells,
                                                          const Matrix* matrix) const
{
    std::vector<std::int32_t> result;
    if (ids.empty())
        return result;
    std::optional<Matrix> computed;
    if (matrix == nullptr) {
        computed = ComputeReachable();
        matrix = &*computed;
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i >= cells.size())
            continue; // no cell list for this key
        const bool reached = std::any_of(cells[i].begin(), cells[i].end(), [&](const PixelRef& p) {
            return m_Grid.InBounds(p.r, p.c) && matrix->At(p.r, p.c);
        });
        if (reached)
            result.push_back(ids[i]);
    }
    return result;
}
