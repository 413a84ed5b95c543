#pragma once

#include "ant_logic/game/GridPos.h"
#include "ant_logic/game/Side.h"
#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/pixel/PixelGrid.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

class BigBlockState;
class CaveTracker;
class CoverBlockGrid;

// Which pixels ants can reach right now: the open space connected to the border (flood fill over
// channel cells), the ring of takeable pixels of one colour with the side each is open from and the
// board edge an ant should enter by, and the hidden cells and key clusters that became reachable.
// Each scan reads the picture afresh (channels, reachability, the four edge distances); what it keeps
// between calls is only buffers, reused so that a warmed scanner allocates nothing but its results. A
// scanner belongs to one engine and is used from its thread only.
class RingScanner {
public:
    // A Rows x Cols flag per cell, row-major: true for channel cells connected to the border.
    struct Matrix {
        std::int32_t Rows = 0;
        std::int32_t Cols = 0;
        std::vector<std::uint8_t> Cells;

        bool At(std::int32_t r, std::int32_t c) const
        {
            return Cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(Cols) + static_cast<std::size_t>(c)] !=
                   0;
        }
    };

    // Steps through channel cells from one board edge to each cell, row-major; Unreachable where no path.
    using DistanceGrid = std::vector<std::int32_t>;
    // One distance grid per Side (Bottom, Left, Right, Top).
    using EdgeDistances = std::array<DistanceGrid, 4>;

    static constexpr std::int32_t Unreachable = std::numeric_limits<std::int32_t>::max();

    // The last three are null in levels without covers, big blocks or caves.
    RingScanner(const PixelGrid& grid, const CoverBlockGrid* coverBlocks, const BigBlockState* bigBlocks,
                const CaveTracker* caves);

    // Open space no live cave occupies: Empty, Carried, or Pending once exposed.
    bool IsChannel(std::int32_t r, std::int32_t c) const;
    // Flood fill from every channel cell on the border.
    Matrix ComputeReachable() const;
    Matrix ComputeReachableMatrix() const { return ComputeReachable(); }
    // Breadth-first steps from the channel cells of one edge line.
    DistanceGrid EdgeDistanceFrom(Side side) const;
    EdgeDistances ComputeEdgeDistances() const;

    // The neighbour in that direction lies outside the grid or is reachable.
    bool IsOpenFrom(std::int32_t r, std::int32_t c, Side side, const Matrix& reachable) const;
    // The first of Bottom, Left, Right, Top from which the cell is open; none when closed all round.
    std::optional<Side> OpenSideOf(std::int32_t r, std::int32_t c, const Matrix& reachable) const;
    // Steps from that edge to the cell through its reachable neighbours; 0 when the cell lies on it.
    std::int32_t EntryDistanceToEdge(std::int32_t r, std::int32_t c, Side side, const Matrix& reachable,
                                     const EdgeDistances& distances) const;
    // The edge with the smallest entry distance, earlier sides winning ties; Bottom when none leads in.
    Side EntrySideOf(std::int32_t r, std::int32_t c, const Matrix& reachable, const EdgeDistances& distances) const;

    // The Solid, uncovered pixels of the colour that are open on some side, in row-major order, each with
    // its open side and entry side; a live big block offers only its first open cell.
    std::vector<PixelGrid::CellPos> ScanRing(std::int32_t color) const;
    // The rings of several distinct colours from one reading of the picture and one pass over it:
    // rings[i] is what ScanRing(colors[i]) gives. rings keeps its buffers from call to call.
    void ScanRings(const std::vector<std::int32_t>& colors, std::vector<std::vector<PixelGrid::CellPos>>& rings) const;
    // The next scan floods the picture in full, as a new scanner's first does, even when no channel
    // changed: what a benchmark of one whole scan times.
    void ForgetReading() const { m_Reading.FloodedChannels.clear(); }

    // The targets (X column, Y row) inside the grid and not covered that have a neighbour outside the grid
    // or reachable, in input order; a null matrix is computed.
    std::vector<GridPos> GetReachableHidden(const std::vector<GridPos>& targets, const Matrix* matrix) const;
    // The ids whose cell list (parallel to ids) has a reachable cell inside the grid, each once, in order; a
    // null matrix is computed.
    std::vector<std::int32_t> GetReachableKeyIds(const std::vector<std::int32_t>& ids,
                                                 const std::vector<std::vector<PixelRef>>& cells,
                                                 const Matrix* matrix) const;

private:
    // One reading of the picture on a grid padded with a closed cell all round (index (r + 1) * Stride +
    // c + 1), so that the floods test no bounds: the channel flags and each edge's distances, which
    // together tell reachability (a channel cell is reachable when some edge reaches it).
    struct Reading {
        std::int32_t Stride = 0;
        std::vector<std::uint8_t> Channels;
        std::array<std::vector<std::int32_t>, 4> Distances;
        std::vector<std::uint8_t> Reach;
        std::vector<std::uint8_t> Open;
        // The channels Reach and Distances were last flooded from by Read; empty when they no longer
        // hold (ReadReach has rewritten Reach since).
        std::vector<std::uint8_t> FloodedChannels;
        std::vector<std::int32_t> Seeds;
        std::vector<std::int32_t> Queue;
        // Colour -> its ring in the request, -1 for a colour not asked for; kept while the colours are
        // small numbers, as colour ids are.
        std::vector<std::int32_t> RingOfColor;
        std::vector<std::pair<std::size_t, std::int32_t>> BlocksTaken; // (ring, block id)
    };

    void ReadChannels() const;
    // Reach only: one flood from every channel cell on the border.
    void ReadReach() const;
    // Channels, the four edge floods, and reach from them.
    void Read() const;
    // The seeds of a flood: the cells of one edge line, or of the whole border for none.
    void SeedEdge(std::optional<Side> side) const;
    // Breadth-first over Open (a copy of the channels the flood empties as it goes) from the seeds,
    // writing each reached cell's steps into distance when one is given.
    void Flood(std::int32_t* distance) const;
    std::size_t Padded(std::int32_t r, std::int32_t c) const
    {
        return static_cast<std::size_t>(r + 1) * static_cast<std::size_t>(m_Reading.Stride) +
               static_cast<std::size_t>(c + 1);
    }
    bool Reached(std::size_t padded) const { return m_Reading.Reach[padded] != 0; }
    // OpenSideOf and EntrySideOf over the last reading.
    std::optional<Side> ReadOpenSide(std::int32_t r, std::int32_t c) const;
    Side ReadEntrySide(std::int32_t r, std::int32_t c) const;
    // The rings of the colours from the last reading.
    void Extract(const std::vector<std::int32_t>& colors, std::vector<std::vector<PixelGrid::CellPos>>& rings) const;

    const PixelGrid& m_Grid;
    const CoverBlockGrid* m_CoverBlocks;
    const BigBlockState* m_BigBlocks;
    const CaveTracker* m_Caves;
    mutable Reading m_Reading;
    mutable std::vector<std::int32_t> m_OneColor;
    mutable std::vector<std::vector<PixelGrid::CellPos>> m_OneRing;
};
