/*
 * Carries changes of a big block over to the picture's cells and queues view commands for them.
 * BigBlockState tells whether a hit takes effect on the cells and which block a cell belongs to;
 * the cells are then updated in PixelGrid. SettleDone and SettleRecycled both end with FinishTrip,
 * after their lookups in the state.
 */
#include "ant_logic/pixel/BigBlockOrchestrator.h"

#include "ant_logic/pixel/BigBlockState.h"
#include "ant_logic/pixel/PixelGrid.h"

namespace {

ViewCommand CellCommand(ViewCommand::Type kind, const PixelRef& p)
{
    ViewCommand command = ViewCommand::Of(kind);
    // Row and column swap places: r = 2, c = 5 becomes GridPos(5, 2).
    command.PixelCell = GridPos(p.c, p.r);
    return command;
}

} // namespace

BigBlockOrchestrator::BigBlockOrchestrator(BigBlockState& state, PixelGrid& grid) : m_State(state), m_Grid(grid) {}

bool BigBlockOrchestrator::Damage(std::int32_t r, std::int32_t c, std::vector<ViewCommand>& outQueue)
{
    if (!m_State.Damage(r, c)) {
        return false;
    }
    for (const PixelRef& p : m_State.CellsOf(m_State.BlockIdOf(r, c))) {
        // A Solid cell takes both steps, pending and then exposed; a cell in another state is left
        // as it is but still gets its hide command.
        const CellState state = m_Grid.GetCell(p.r, p.c).State;
        if (state == CellState::Pending) {
            m_Grid.MarkExposed(p.r, p.c);
        } else if (state == CellState::Solid) {
            m_Grid.MarkPending(p.r, p.c);
            m_Grid.MarkExposed(p.r, p.c);
        }
        outQueue.push_back(CellCommand(ViewCommand::Type::PixelHide, p));
    }
    return true;
}

void BigBlockOrchestrator::SettleDone(std::int32_t r, std::int32_t c, bool killed, std::vector<ViewCommand>& outQueue)
{
    if (killed) {
        ClearBlockCells(m_State.BlockIdOf(r, c), outQueue, true, false);
    } else if (m_State.BigBlockAt(r, c) >= 0) {
        m_Grid.RestoreSolid(r, c);
    }
    m_State.FinishTrip(r, c);
}

void BigBlockOrchestrator::SettleRecycled(std::int32_t r, std::int32_t c, bool killed,
                                          std::vector<ViewCommand>& outQueue)
{
    if (killed) {
        const std::int32_t id = m_State.BlockIdOf(r, c);
        // Several killed trips can name the same block; the set lets only the first one clear the
        // cells.
        if (m_SettledRecycled.insert(id).second) {
            ClearBlockCells(id, outQueue, false, false);
        }
    } else if (m_State.BigBlockAt(r, c) >= 0) {
        m_State.Release(r, c);
        // Unlike SettleDone, this puts the cell back only if it is still Pending.
        if (m_Grid.GetCell(r, c).State == CellState::Pending) {
            m_Grid.RestoreSolid(r, c);
        }
    }
    m_State.FinishTrip(r, c);
}

void BigBlockOrchestrator::ClearDeadBlock(std::int32_t blockId, std::vector<ViewCommand>& outQueue)
{
    ClearBlockCells(blockId, outQueue, false, true);
}

void BigBlockOrchestrator::ClearBlockCells(std::int32_t blockId, std::vector<ViewCommand>& outQueue, bool emitPickedUp,
                                           bool emitHide)
{
    for (const PixelRef& p : m_State.CellsOf(blockId)) {
        // Written directly, whatever the state was before, so repeating it changes nothing more in
        // the grid.
        m_Grid.GetCell(p.r, p.c).State = CellState::Carried;
        if (emitPickedUp) {
            outQueue.push_back(CellCommand(ViewCommand::Type::PixelPickedUp, p));
        }
        if (emitHide) {
            outQueue.push_back(CellCommand(ViewCommand::Type::PixelHide, p));
        }
    }
}
