#pragma once

#include "ant_logic/game/Side.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The life-cycle state of one picture cell.
enum class CellState : std::uint8_t {
    Empty = 0,   // no pixel; open space
    Solid = 1,   // a pixel waiting to be taken
    Pending = 2, // reserved by an ant walking to it or carrying it away
    Carried = 3, // taken away for good; open space
};

// "Empty", "Solid", "Pending", "Carried", or the number for any other value.
std::string ToString(CellState state);

// The one model of a live level's picture: every cell's colour, state and exposure flag, the guarded
// state transitions, and the counting and listing questions the engine, the ring scan, the mechanics and
// the route search ask. Row 0 is the bottom edge, column 0 the left edge.
class PixelGrid {
public:
    using Side = ::Side;

    // One cell, handed out by reference so that callers read and write it in place.
    struct Cell {
        std::int32_t Color = 0;
        CellState State = CellState::Empty;
        // Set once the ant has picked the pixel up (and on a dying big block's cells): the cell already
        // counts as open space for reachability while it is still Pending.
        bool Exposed = false;

        // Open space that ants may cross: no pixel, a pixel taken away, or an exposed pending one.
        bool IsOpenSpace() const
        {
            return State == CellState::Empty || State == CellState::Carried || (State == CellState::Pending && Exposed);
        }
    };

    // A target cell with the side through which it is open and the board edge an ant enters by.
    struct CellPos {
        std::int32_t R = 0;
        std::int32_t C = 0;
        ::Side Side = ::Side::Bottom;
        ::Side EntrySide = ::Side::Bottom;

        CellPos() = default;
        // EntrySide equals side.
        CellPos(std::int32_t r, std::int32_t c, ::Side side) : R(r), C(c), Side(side), EntrySide(side) {}
        CellPos(std::int32_t r, std::int32_t c, ::Side side, ::Side entrySide)
            : R(r), C(c), Side(side), EntrySide(entrySide)
        {}

        friend bool operator==(const CellPos&, const CellPos&) = default;
    };

    // An optional test (row, column) -> bool; cells it answers true for are left out.
    using CellFilter = std::function<bool(std::int32_t, std::int32_t)>;

    // Throws an argument error when rows or cols is not positive.
    PixelGrid(std::int32_t rows, std::int32_t cols);

    std::int32_t Rows() const { return m_Rows; }
    std::int32_t Cols() const { return m_Cols; }

    // The cell at (r, c); throws an index-out-of-range error outside the grid. Inline: the scans read
    // every cell several times per call.
    const Cell& GetCell(std::int32_t r, std::int32_t c) const
    {
        if (!InBounds(r, c)) {
            ThrowOutOfRange(r, c);
        }
        return m_Cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(m_Cols) + static_cast<std::size_t>(c)];
    }
    Cell& GetCell(std::int32_t r, std::int32_t c) { return const_cast<Cell&>(std::as_const(*this).GetCell(r, c)); }
    // Every cell, row-major (index r * Cols + c), for scans that read the whole picture.
    std::span<const Cell> Cells() const { return m_Cells; }
    // 0 <= r < Rows and 0 <= c < Cols.
    bool InBounds(std::int32_t r, std::int32_t c) const { return r >= 0 && r < m_Rows && c >= 0 && c < m_Cols; }

    // Colour and Solid, whatever the state; Exposed unchanged.
    void SetSolid(std::int32_t r, std::int32_t c, std::int32_t color);
    // Solid -> Pending.
    void MarkPending(std::int32_t r, std::int32_t c);
    // Pending stays Pending and becomes exposed.
    void MarkExposed(std::int32_t r, std::int32_t c);
    // Pending -> Solid; Exposed unchanged.
    void RestoreSolid(std::int32_t r, std::int32_t c);
    // Pending -> Solid with a new colour, no longer exposed.
    void TakeOverSolid(std::int32_t r, std::int32_t c, std::int32_t color);
    // Pending -> Carried.
    void MarkCarried(std::int32_t r, std::int32_t c);
    // Carried, whatever the state.
    void ClearCell(std::int32_t r, std::int32_t c);

    // Some cell is Solid.
    bool HasSolid() const;
    // No cell is Solid or Pending.
    bool IsAllCleared() const;
    // Solid cells of the colour.
    std::int32_t CountSolidOfColor(std::int32_t color) const;
    // Solid cells of the colour in row-major order, both sides Bottom, without those exclude answers true for.
    std::vector<CellPos> SolidCellsOfColor(std::int32_t color, const CellFilter& exclude = {}) const;
    // Every Solid cell of the colour becomes Carried; returns them.
    std::vector<CellPos> ClearSolidOfColor(std::int32_t color);
    // The first count Solid cells of the colour (exclude applied) become Carried and are returned; with
    // fewer than count such cells nothing changes and the list is empty.
    std::vector<CellPos> ScanRevive(std::int32_t color, std::int32_t count, const CellFilter& exclude = {});

    // The board edge nearest to the cell; ties go to the earlier of Bottom, Left, Right, Top.
    static Side NearestSide(std::int32_t r, std::int32_t c, std::int32_t rows, std::int32_t cols);

private:
    [[noreturn]] void ThrowOutOfRange(std::int32_t r, std::int32_t c) const;
    // Throws the guarded transition's message when the cell is not in the required state.
    Cell& Require(const char* pattern, CellState required, std::int32_t r, std::int32_t c);

    std::int32_t m_Rows = 0;
    std::int32_t m_Cols = 0;
    std::vector<Cell> m_Cells; // row-major
};
