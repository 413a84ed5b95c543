/*
 * Holds the picture as a flat row-major array and moves single cells through the states Solid,
 * Pending and Carried. The guarded transitions go through Require, which checks the state before
 * anything is written, while SetSolid, ClearCell and the two bulk clears write whatever they are
 * told. The colour queries are built on one row-major listing, so clearing, reviving and listing
 * agree on the order of cells.
 */
#include "ant_logic/pixel/PixelGrid.h"

#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/game/ModelErrors.h"

using AntLogic::Format;

std::string ToString(CellState state)
{
    switch (state) {
    case CellState::Empty: return "Empty";
    case CellState::Solid: return "Solid";
    case CellState::Pending: return "Pending";
    case CellState::Carried: return "Carried";
    }
    return std::to_string(static_cast<unsigned>(state));
}

PixelGrid::PixelGrid(std::int32_t rows, std::int32_t cols)
{
    if (rows <= 0 || cols <= 0) {
        throw AntLogic::ArgumentError(Format("PixelGrid 非法尺寸 rows={0} cols={1}", rows, cols));
    }
    m_Rows = rows;
    m_Cols = cols;
    // Widened before multiplying, so the product is not computed in 32 bits. The new cells start
    // Empty, colour 0 and not exposed.
    m_Cells.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
}

void PixelGrid::ThrowOutOfRange(std::int32_t r, std::int32_t c) const
{
    throw AntLogic::IndexOutOfRangeError(Format("越界 ({0},{1}) range=[{2}×{3}]", r, c, m_Rows, m_Cols));
}

// The pattern's {0} takes the actual state, {1} and {2} the row and column. A position outside the
// grid throws from GetCell before the state is compared, and a wrong state throws before the
// caller writes, so a failed transition leaves the cell as it was.
PixelGrid::Cell& PixelGrid::Require(const char* pattern, CellState required, std::int32_t r, std::int32_t c)
{
    Cell& cell = GetCell(r, c);
    if (cell.State != required) {
        throw AntLogic::InvalidOperationError(Format(pattern, cell.State, r, c));
    }
    return cell;
}

void PixelGrid::SetSolid(std::int32_t r, std::int32_t c, std::int32_t color)
{
    Cell& cell = GetCell(r, c);
    cell.Color = color;
    cell.State = CellState::Solid;
}

void PixelGrid::MarkPending(std::int32_t r, std::int32_t c)
{
    Require("MarkPending 期望 Solid，实际 {0} @({1},{2})", CellState::Solid, r, c).State = CellState::Pending;
}

void PixelGrid::MarkExposed(std::int32_t r, std::int32_t c)
{
    // The state stays Pending, so the cell can still be restored, taken over or carried
    // afterwards.
    Require("MarkExposed 期望 Pending，实际 {0} @({1},{2})", CellState::Pending, r, c).Exposed = true;
}

void PixelGrid::RestoreSolid(std::int32_t r, std::int32_t c)
{
    Require("RestoreSolid 期望 Pending，实际 {0} @({1},{2})", CellState::Pending, r, c).State = CellState::Solid;
}

void PixelGrid::TakeOverSolid(std::int32_t r, std::int32_t c, std::int32_t color)
{
    Cell& cell = Require("TakeOverSolid 期望 Pending，实际 {0} @({1},{2})", CellState::Pending, r, c);
    cell.Color = color;
    cell.State = CellState::Solid;
    // Without this reset, the next MarkPending would make the cell open space at once instead of
    // waiting for MarkExposed.
    cell.Exposed = false;
}

void PixelGrid::MarkCarried(std::int32_t r, std::int32_t c)
{
    Require("MarkCarried 期望 Pending，实际 {0} @({1},{2})", CellState::Pending, r, c).State = CellState::Carried;
}

void PixelGrid::ClearCell(std::int32_t r, std::int32_t c) { GetCell(r, c).State = CellState::Carried; }

bool PixelGrid::HasSolid() const
{
    for (const Cell& cell : m_Cells) {
        if (cell.State == CellState::Solid) {
            return true;
        }
    }
    return false;
}

// Stricter than the negation of HasSolid: with one Pending cell left, both answer false.
bool PixelGrid::IsAllCleared() const
{
    for (const Cell& cell : m_Cells) {
        if (cell.State == CellState::Solid || cell.State == CellState::Pending) {
            return false;
        }
    }
    return true;
}

std::int32_t PixelGrid::CountSolidOfColor(std::int32_t color) const
{
    std::int32_t count = 0;
    for (const Cell& cell : m_Cells) {
        if (cell.State == CellState::Solid && cell.Color == color) {
            ++count;
        }
    }
    return count;
}

std::vector<PixelGrid::CellPos> PixelGrid::SolidCellsOfColor(std::int32_t color, const CellFilter& exclude) const
{
    std::vector<CellPos> result;
    for (std::int32_t r = 0; r < m_Rows; ++r) {
        for (std::int32_t c = 0; c < m_Cols; ++c) {
            const Cell& cell = GetCell(r, c);
            if (cell.State != CellState::Solid || cell.Color != color) {
                continue;
            }
            // An empty filter must be tested first, because calling an empty std::function throws.
            if (exclude && exclude(r, c)) {
                continue;
            }
            result.emplace_back(r, c, Side::Bottom, Side::Bottom);
        }
    }
    return result;
}

std::vector<PixelGrid::CellPos> PixelGrid::ClearSolidOfColor(std::int32_t color)
{
    std::vector<CellPos> cells = SolidCellsOfColor(color);
    for (const CellPos& p : cells) {
        GetCell(p.R, p.C).State = CellState::Carried;
    }
    return cells;
}

// With five matching cells and count 3, the first three in row-major order are taken; with two,
// the early return leaves the grid untouched.
std::vector<PixelGrid::CellPos> PixelGrid::ScanRevive(std::int32_t color, std::int32_t count, const CellFilter& exclude)
{
    std::vector<CellPos> cells = SolidCellsOfColor(color, exclude);
    // Compared as signed 64-bit, so a negative count is not turned into a huge unsigned one; it
    // passes here and becomes 0 below.
    if (static_cast<std::int64_t>(cells.size()) < count) {
        return {};
    }
    cells.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
    for (const CellPos& p : cells) {
        GetCell(p.R, p.C).State = CellState::Carried;
    }
    return cells;
}

// With 5 rows and 6 columns, cell (3,2) starts at Bottom with 3, Left improves it to 2, Right also
// has 3 and loses, and Top wins with 1. Strict comparisons keep the earlier side on ties.
PixelGrid::Side PixelGrid::NearestSide(std::int32_t r, std::int32_t c, std::int32_t rows, std::int32_t cols)
{
    Side best = Side::Bottom;
    std::int32_t bestDistance = r;
    if (c < r) {
        best = Side::Left;
        bestDistance = c;
    }
    if (cols - 1 - c < bestDistance) {
        best = Side::Right;
        bestDistance = cols - 1 - c;
    }
    if (rows - 1 - r < bestDistance) {
        best = Side::Top;
    }
    return best;
}
