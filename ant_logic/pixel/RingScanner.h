#pragma once

#include "ant_logic/game/GridPos.h"
#include "ant_logic/game/Side.h"
#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/pixel/PixelGrid.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

class BigBlockState;
class CaveTracker;
class CoverBlockGrid;

// Which pixels ants can reach right now: the open space connected to the border (flood fill over
// channel cells), the ring of takeable pixels of one colour with the side each is open from and the
// board edge an ant should enter by, and the hidden cells and key clusters that became reachable.
// Keeps nothing between calls but its four references; each call reads the cells' channel flags once.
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

    // The targets (X column, Y row) inside the grid and not covered that have a neighbour outside the grid
    // or reachable, in input order; a null matrix is computed.
    std::vector<GridPos> GetReachableHidden(const std::vector<GridPos>& targets, const Matrix* matrix) const;
    // The ids whose cell list (parallel to ids) has a reachable cell inside the grid, each once, in order; a
    // null matrix is computed.
    std::vector<std::int32_t> GetReachableKeyIds(const std::vector<std::int32_t>& ids,
                                                 const std::vector<std::vector<PixelRef>>& cells,
                                                 const Matrix* matrix) const;

private:
    // IsChannel of every cell, row-major, taken once per scan.
    using ChannelMask = std::vector<std::uint8_t>;
    ChannelMask ComputeChannels() const;
    Matrix ReachableOver(const ChannelMask& channels) const;
    DistanceGrid EdgeDistanceOver(Side side, const ChannelMask& channels) const;
    EdgeDistances EdgeDistancesOver(const ChannelMask& channels) const;
    // Breadth-first over channel cells from the queued seeds, neighbours (r-1, c), (r+1, c), (r, c-1),
    // (r, c+1); visit(index, from) answers whether the neighbour is new and records it.
    template <class Visit>
    void Flood(const ChannelMask& channels, std::vector<std::int32_t>& queue, Visit visit) const;

    const PixelGrid& m_Grid;
    const CoverBlockGrid* m_CoverBlocks;
    const BigBlockState* m_BigBlocks;
    const CaveTracker* m_Caves;
};
