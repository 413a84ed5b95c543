/*
 * Copies the picture into padded channel flags, floods them from the border, and picks the cells
 * that touch the flooded space. ScanRings goes through Read, which runs one flood per edge, and
 * then Extract; ComputeReachable needs only reachability and goes through ReadReach with a single
 * flood. Both paths share the mutable m_Reading, so ReadChannels has to run first: it sets the
 * stride that Padded uses and the flags that the floods copy. The public helpers taking a Matrix
 * or EdgeDistances work on unpadded copies instead, which stay valid as snapshots after later
 * scans.
 */
#include "ant_logic/pixel/RingScanner.h"

#include "ant_logic/pixel/BigBlockState.h"
#include "ant_logic/pixel/CaveTracker.h"
#include "ant_logic/pixel/CoverBlockGrid.h"

#include <algorithm>
#include <span>

namespace {

// This order settles ties throughout the scanner: the first side that fits wins. The sides also
// serve as indices 0 to 3 into the distance arrays.
constexpr Side kSides[4] = {Side::Bottom, Side::Left, Side::Right, Side::Top};

// The neighbour of (r, c) in a direction.
void Step(Side side, std::int32_t& r, std::int32_t& c)
{
    // Rows count upwards from the bottom edge, so Bottom lowers r. The result may lie outside the
    // grid, which callers must test.
    switch (side) {
    case Side::Bottom: --r; break;
    case Side::Left: --c; break;
    case Side::Right: ++c; break;
    case Side::Top: ++r; break;
    }
}

} // namespace

// The grid and the trackers are held by reference and pointer, not copied, so they must outlive
// the scanner.
RingScanner::RingScanner(const PixelGrid& grid, const CoverBlockGrid* coverBlocks, const BigBlockState* bigBlocks,
                         const CaveTracker* caves)
    : m_Grid(grid), m_CoverBlocks(coverBlocks), m_BigBlocks(bigBlocks), m_Caves(caves)
{}

// ReadChannels applies the same rule to the whole picture at once; the two must be changed
// together.
bool RingScanner::IsChannel(std::int32_t r, std::int32_t c) const
{
    if (m_Caves != nullptr && m_Caves->IsOccupying(r, c)) {
        return false;
    }
    return m_Grid.GetCell(r, c).IsOpenSpace();
}

// For 3 rows and 4 columns the stride is 6 and the size 30; cell (0,0) sits at index 7 and cell
// (2,3) at 22.
void RingScanner::ReadChannels() const
{
    const std::int32_t rows = m_Grid.Rows();
    const std::int32_t cols = m_Grid.Cols();
    Reading& reading = m_Reading;
    // Set before the first call to Padded, which multiplies by it.
    reading.Stride = cols + 2;
    const std::size_t size = static_cast<std::size_t>(rows + 2) * static_cast<std::size_t>(reading.Stride);
    // Zeroing everything also closes the padding ring, which is what stops a flood at the border.
    reading.Channels.assign(size, 0);
    const std::span<const PixelGrid::Cell> cells = m_Grid.Cells();
    for (std::int32_t r = 0; r < rows; ++r) {
        const PixelGrid::Cell* row = cells.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(cols);
        std::uint8_t* out = reading.Channels.data() + Padded(r, 0);
        for (std::int32_t c = 0; c < cols; ++c) {
            out[c] = row[c].IsOpenSpace() ? 1 : 0;
        }
    }
    // Caves are laid over the finished flags, so an occupied cell is closed even where the picture
    // shows open space.
    if (m_Caves != nullptr) {
        for (std::int32_t r = 0; r < rows; ++r) {
            for (std::int32_t c = 0; c < cols; ++c) {
                if (m_Caves->IsOccupying(r, c)) {
                    reading.Channels[Padded(r, c)] = 0;
                }
            }
        }
    }
    // A cell enters the queue at most once per flood, so one slot per padded cell is enough and
    // Flood can write without checking capacity.
    reading.Queue.resize(size);
}

// The caller must have filled Seeds, Open, Reach and Queue. Reach is only ever set here, not
// cleared, so several floods in a row add up to their union.
void RingScanner::Flood(std::int32_t* distance) const
{
    // Each flood takes the cells it reaches out of its own copy of the channel flags, so a cell is
    // tested and marked with one load; the queue holds every cell at most once. Every cell a flood
    // reaches is reachable.
    Reading& reading = m_Reading;
    std::uint8_t* open = reading.Open.data();
    std::uint8_t* reach = reading.Reach.data();
    std::int32_t* queue = reading.Queue.data();
    std::size_t tail = 0;
    for (const std::int32_t at : reading.Seeds) {
        // Seeds are given by position alone, so closed cells among them are dropped here.
        if (open[at]) {
            open[at] = 0;
            reach[at] = 1;
            if (distance != nullptr) {
                distance[at] = 0;
            }
            queue[tail++] = at;
        }
    }
    const std::int32_t stride = reading.Stride;
    // Down, up, left and right on the padded grid. The closed padding keeps a step from wrapping
    // into the next row or leaving the array, since no padding cell is ever queued.
    const std::int32_t steps[4] = {-stride, stride, -1, 1};
    // First in, first out: cells are handled in order of distance, so the first arrival at a cell
    // is by a shortest path.
    for (std::size_t head = 0; head < tail; ++head) {
        const std::int32_t at = queue[head];
        const std::int32_t next = distance != nullptr ? distance[at] + 1 : 0;
        for (const std::int32_t step : steps) {
            const std::int32_t to = at + step;
            if (open[to]) {
                // Closed on entering the queue, not on leaving it, or two neighbours could both
                // queue the same cell.
                open[to] = 0;
                reach[to] = 1;
                if (distance != nullptr) {
                    distance[to] = next;
                }
                queue[tail++] = to;
            }
        }
    }
}

void RingScanner::SeedEdge(std::optional<Side> side) const
{
    const std::int32_t rows = m_Grid.Rows();
    const std::int32_t cols = m_Grid.Cols();
    std::vector<std::int32_t>& seeds = m_Reading.Seeds;
    seeds.clear();
    const auto seed = [&](std::int32_t r, std::int32_t c) { seeds.push_back(static_cast<std::int32_t>(Padded(r, c))); };
    // Each border cell is seeded once, even in a grid of a single row where it lies on both the
    // bottom and the top edge.
    if (!side) {
        for (std::int32_t r = 0; r < rows; ++r) {
            for (std::int32_t c = 0; c < cols; ++c) {
                if (r == 0 || c == 0 || r == rows - 1 || c == cols - 1) {
                    seed(r, c);
                }
            }
        }
        return;
    }
    // A corner cell belongs to two edge lines and, if it is a channel, starts at distance 0 in
    // both floods.
    switch (*side) {
    case Side::Bottom:
    case Side::Top:
        for (std::int32_t c = 0; c < cols; ++c) {
            seed(*side == Side::Bottom ? 0 : rows - 1, c);
        }
        break;
    case Side::Left:
    case Side::Right:
        for (std::int32_t r = 0; r < rows; ++r) {
            seed(r, *side == Side::Left ? 0 : cols - 1);
        }
        break;
    }
}

void RingScanner::ReadReach() const
{
    Reading& reading = m_Reading;
    // Reach is about to be overwritten while Distances is not. If the picture then went back to
    // the channels Read last flooded, Read would take its shortcut and pair the old distances with
    // the wrong reach; clearing forces it to flood again.
    reading.FloodedChannels.clear();
    reading.Reach.assign(reading.Channels.size(), 0);
    reading.Open = reading.Channels;
    SeedEdge(std::nullopt);
    Flood(nullptr);
}

// The channels are read again on every call, because comparing them is how a change is noticed. A
// cell going from Solid to Pending without being exposed changes no channel, so the floods are
// skipped. The padded array has at least nine entries, so an empty FloodedChannels can only mean
// that there is nothing to reuse.
void RingScanner::Read() const
{
    ReadChannels();
    Reading& reading = m_Reading;
    // The floods read nothing but the channels: beats that changed none (ants still walking) reuse them.
    if (!reading.FloodedChannels.empty() && reading.FloodedChannels == reading.Channels) {
        return;
    }
    // Every border channel cell seeds one of the edge floods, so together they reach what one flood
    // from the whole border reaches.
    reading.Reach.assign(reading.Channels.size(), 0);
    for (const Side side : kSides) {
        std::vector<std::int32_t>& distance = reading.Distances[static_cast<std::size_t>(side)];
        // Flood writes only the cells it reaches, so the others must already hold Unreachable.
        distance.assign(reading.Channels.size(), Unreachable);
        // Each flood uses up its Open flags, so every edge needs a fresh copy.
        reading.Open = reading.Channels;
        SeedEdge(side);
        Flood(distance.data());
    }
    reading.FloodedChannels = reading.Channels;
}

// Drops the padding: the result is indexed r * cols + c. As a side effect ReadReach discards the
// reading kept for Read, so the next ring scan floods in full.
RingScanner::Matrix RingScanner::ComputeReachable() const
{
    ReadChannels();
    ReadReach();
    const std::int32_t rows = m_Grid.Rows();
    const std::int32_t cols = m_Grid.Cols();
    Matrix matrix{rows, cols,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols))};
    std::size_t i = 0;
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < cols; ++c) {
            matrix.Cells[i++] = Reached(Padded(r, c)) ? 1 : 0;
        }
    }
    return matrix;
}

// Builds all four grids and keeps one; a caller that needs several sides does better with one
// ComputeEdgeDistances call.
RingScanner::DistanceGrid RingScanner::EdgeDistanceFrom(Side side) const
{
    return ComputeEdgeDistances()[static_cast<std::size_t>(side)];
}

RingScanner::EdgeDistances RingScanner::ComputeEdgeDistances() const
{
    Read();
    const std::int32_t rows = m_Grid.Rows();
    const std::int32_t cols = m_Grid.Cols();
    EdgeDistances distances;
    for (const Side side : kSides) {
        DistanceGrid& grid = distances[static_cast<std::size_t>(side)];
        grid.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
        for (std::int32_t r = 0; r < rows; ++r) {
            for (std::int32_t c = 0; c < cols; ++c) {
                grid.push_back(m_Reading.Distances[static_cast<std::size_t>(side)][Padded(r, c)]);
            }
        }
    }
    return distances;
}

// The coordinates are by-value copies, so Step moves them without touching the caller's. Outside
// the grid counts as open, which makes a border cell open from its own edge whatever surrounds it.
bool RingScanner::IsOpenFrom(std::int32_t r, std::int32_t c, Side side, const Matrix& reachable) const
{
    Step(side, r, c);
    return !m_Grid.InBounds(r, c) || reachable.At(r, c);
}

std::optional<Side> RingScanner::OpenSideOf(std::int32_t r, std::int32_t c, const Matrix& reachable) const
{
    for (const Side side : kSides) {
        if (IsOpenFrom(r, c, side, reachable)) {
            return side;
        }
    }
    return std::nullopt;
}

// Takes the smallest distance among the reachable neighbours: with neighbours at 4 and 2 the
// answer is 2, as the step into the cell itself is not added. The matrix and the distances should
// come from the same state of the picture.
std::int32_t RingScanner::EntryDistanceToEdge(std::int32_t r, std::int32_t c, Side side, const Matrix& reachable,
                                              const EdgeDistances& distances) const
{
    std::int32_t best = Unreachable;
    for (const Side direction : kSides) {
        std::int32_t nr = r;
        std::int32_t nc = c;
        Step(direction, nr, nc);
        if (!m_Grid.InBounds(nr, nc)) {
            if (direction == side) {
                best = 0; // the cell lies on that very edge
            }
            continue;
        }
        if (reachable.At(nr, nc)) {
            // These distances are unpadded, unlike those in m_Reading. A reachable neighbour may
            // still hold Unreachable here when only other edges lead to it, and the minimum then
            // ignores it.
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
        // Strictly smaller, so with Left and Right both at 2 Left is kept, and an Unreachable
        // distance cannot replace the Bottom default.
        if (d < best) {
            best = d;
            bestSide = side;
        }
    }
    return bestSide;
}

std::optional<Side> RingScanner::ReadOpenSide(std::int32_t r, std::int32_t c) const
{
    for (const Side side : kSides) {
        std::int32_t nr = r;
        std::int32_t nc = c;
        Step(side, nr, nc);
        // The bounds test cannot be left to the padding: padding cells are closed and read as not
        // reached, while outside the grid has to count as open.
        if (!m_Grid.InBounds(nr, nc) || Reached(Padded(nr, nc))) {
            return side;
        }
    }
    return std::nullopt;
}

// Gives what EntrySideOf gives, but visits each neighbour once and updates all four sides from it,
// reading the padded arrays directly.
Side RingScanner::ReadEntrySide(std::int32_t r, std::int32_t c) const
{
    // The steps from each edge to the cell: 0 on that edge, else through its nearest reachable neighbour.
    std::int32_t entry[4] = {Unreachable, Unreachable, Unreachable, Unreachable};
    for (const Side direction : kSides) {
        std::int32_t nr = r;
        std::int32_t nc = c;
        Step(direction, nr, nc);
        if (!m_Grid.InBounds(nr, nc)) {
            entry[static_cast<std::size_t>(direction)] = 0;
            continue;
        }
        const std::size_t at = Padded(nr, nc);
        if (!Reached(at)) {
            continue;
        }
        for (const Side side : kSides) {
            std::int32_t& best = entry[static_cast<std::size_t>(side)];
            // A side already at 0 cannot improve, so it is left alone.
            if (best != 0) {
                best = std::min(best, m_Reading.Distances[static_cast<std::size_t>(side)][at]);
            }
        }
    }
    Side bestSide = Side::Bottom;
    std::int32_t best = Unreachable;
    for (const Side side : kSides) {
        // With entry steps 3, 1, 1 and Unreachable for Bottom, Left, Right and Top, Left is
        // chosen.
        if (entry[static_cast<std::size_t>(side)] < best) {
            best = entry[static_cast<std::size_t>(side)];
            bestSide = side;
        }
    }
    return bestSide;
}

// Relies on Read having just run, since open and entry sides come from its reach and distances.
// The tests run from cheap to costly: state, colour, cover, block, and only then the neighbours.
void RingScanner::Extract(const std::vector<std::int32_t>& colors,
                          std::vector<std::vector<PixelGrid::CellPos>>& rings) const
{
    // The inner lists are cleared, not replaced, so their buffers survive when the number of
    // colours stays the same.
    rings.resize(colors.size());
    for (std::vector<PixelGrid::CellPos>& ring : rings) {
        ring.clear();
    }
    std::vector<std::pair<std::size_t, std::int32_t>>& blocksTaken = m_Reading.BlocksTaken;
    blocksTaken.clear();
    const std::int32_t rows = m_Grid.Rows();
    const std::int32_t cols = m_Grid.Cols();
    const std::span<const PixelGrid::Cell> cells = m_Grid.Cells();
    // Colour ids are small: a table finds a cell's ring at once; other numbers are looked up in the list.
    constexpr std::int32_t TableColors = 256;
    std::vector<std::int32_t>& ringOf = m_Reading.RingOfColor;
    ringOf.assign(TableColors, -1);
    // Runs backwards so that the first of several equal colours wins, as std::find below does: for
    // colours 7, 3, 7 the table sends 7 to ring 0 and ring 2 stays empty. Testing k before
    // lowering it ends the loop without wrapping the unsigned counter.
    for (std::size_t k = colors.size(); k-- > 0;) {
        if (colors[k] >= 0 && colors[k] < TableColors) {
            ringOf[static_cast<std::size_t>(colors[k])] = static_cast<std::int32_t>(k);
        }
    }
    const auto ringOfColor = [&](std::int32_t color) -> std::int32_t {
        if (color >= 0 && color < TableColors) {
            return ringOf[static_cast<std::size_t>(color)];
        }
        const auto found = std::find(colors.begin(), colors.end(), color);
        return found != colors.end() ? static_cast<std::int32_t>(found - colors.begin()) : -1;
    };
    std::size_t index = 0;
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < cols; ++c) {
            const PixelGrid::Cell& cell = cells[index++];
            if (cell.State != CellState::Solid) {
                continue;
            }
            const std::int32_t wanted = ringOfColor(cell.Color);
            if (wanted < 0) {
                continue;
            }
            const auto ring = static_cast<std::size_t>(wanted);
            if (m_CoverBlocks != nullptr && m_CoverBlocks->IsCovered(r, c)) {
                continue;
            }
            std::int32_t blockId = -1;
            // A cell with a block index but block id -1 is passed over entirely. Otherwise taken
            // blocks are remembered per ring, so one block may still appear in the rings of two
            // different colours.
            if (m_BigBlocks != nullptr && m_BigBlocks->BlockIndexAt(r, c) >= 0) {
                blockId = m_BigBlocks->BigBlockAt(r, c);
                if (blockId == -1 ||
                    std::find(blocksTaken.begin(), blocksTaken.end(), std::pair(ring, blockId)) != blocksTaken.end()) {
                    continue;
                }
            }
            const std::optional<Side> open = ReadOpenSide(r, c);
            if (!open) {
                continue; // a closed block cell does not use up its block
            }
            rings[ring].emplace_back(r, c, *open, ReadEntrySide(r, c));
            // Recorded only after the cell has been added, so a later open cell can still stand
            // for a block whose earlier cells were closed.
            if (blockId != -1) {
                blocksTaken.emplace_back(ring, blockId);
            }
        }
    }
}

std::vector<PixelGrid::CellPos> RingScanner::ScanRing(std::int32_t color) const
{
    m_OneColor.assign(1, color);
    ScanRings(m_OneColor, m_OneRing);
    // Hands the buffer to the caller without a copy. The list left behind is cleared by Extract
    // before it is filled again.
    return std::move(m_OneRing.front());
}

void RingScanner::ScanRings(const std::vector<std::int32_t>& colors,
                            std::vector<std::vector<PixelGrid::CellPos>>& rings) const
{
    // Must come before Extract, which reads only the stored reach and distances and would
    // otherwise use those of an earlier picture.
    Read();
    Extract(colors, rings);
}

std::vector<GridPos> RingScanner::GetReachableHidden(const std::vector<GridPos>& targets, const Matrix* matrix) const
{
    std::vector<GridPos> result;
    if (targets.empty()) {
        return result;
    }
    // Owns a matrix computed here for the rest of the call, as the pointer only refers to it. A
    // matrix passed in must have this grid's dimensions, because At does not check bounds.
    std::optional<Matrix> computed;
    if (matrix == nullptr) {
        computed = ComputeReachable();
        matrix = &*computed;
    }
    for (const GridPos& target : targets) {
        // Targets name the column X and the row Y, so they are swapped into row and column order
        // here.
        const std::int32_t r = target.Y;
        const std::int32_t c = target.X;
        if (!m_Grid.InBounds(r, c)) {
            continue;
        }
        if (m_CoverBlocks != nullptr && m_CoverBlocks->IsCovered(r, c)) {
            continue;
        }
        const std::int32_t next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
        // Only the neighbours count: the target itself may be closed, and one on the border passes
        // through its outside neighbour.
        const bool open = std::any_of(std::begin(next), std::end(next), [&](const auto& n) {
            return !m_Grid.InBounds(n[0], n[1]) || matrix->At(n[0], n[1]);
        });
        if (open) {
            result.push_back(target);
        }
    }
    return result;
}

// Unlike GetReachableHidden, this asks whether a key's own cells are reachable, not their
// neighbours, and takes no account of covers. One reached cell is enough for the id.
std::vector<std::int32_t> RingScanner::GetReachableKeyIds(const std::vector<std::int32_t>& ids,
                                                          const std::vector<std::vector<PixelRef>>& cells,
                                                          const Matrix* matrix) const
{
    std::vector<std::int32_t> result;
    if (ids.empty()) {
        return result;
    }
    std::optional<Matrix> computed;
    if (matrix == nullptr) {
        computed = ComputeReachable();
        matrix = &*computed;
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i >= cells.size()) {
            continue; // no cell list for this key
        }
        const bool reached = std::any_of(cells[i].begin(), cells[i].end(), [&](const PixelRef& p) {
            // The bounds test comes first because At would index outside the matrix for a cell
            // beyond the grid.
            return m_Grid.InBounds(p.r, p.c) && matrix->At(p.r, p.c);
        });
        if (reached) {
            result.push_back(ids[i]);
        }
    }
    return result;
}
