/*
 * Passes events of ants and colours to the cave tracker, then brings the big blocks and the route
 * planner into line with what the caves did. The handlers that can place pixels note the queue's
 * length, let the tracker act, hand the new CavePush cells to the big blocks and resync the
 * planner last. The command queue thus doubles as the record of which cells were filled.
 */
#include "ant_logic/pixel/CaveOrchestrator.h"

#include "ant_logic/ant/AntEntity.h"
#include "ant_logic/game/AntRoutePlanner.h"
#include "ant_logic/pixel/BigBlockState.h"
#include "ant_logic/pixel/CaveTracker.h"
#include "ant_logic/pixel/PixelGrid.h"

CaveOrchestrator::CaveOrchestrator(CaveTracker& caves, PixelGrid& grid, BigBlockState* bigBlocks,
                                   AntRoutePlanner& planner)
    : m_Caves(caves), m_Grid(grid), m_BigBlocks(bigBlocks), m_Planner(planner)
{}

void CaveOrchestrator::OnPickupCompleted(AntEntity& ant, std::vector<ViewCommand>& outQueue)
{
    // The queue may already hold earlier commands; only those from this position on belong to this
    // push.
    const std::size_t first = outQueue.size();
    if (!m_Caves.PushIntoCell(m_Grid, ant.TargetPixel.Y, ant.TargetPixel.X, outQueue)) {
        return;
    }
    ant.CellTakenOver = true;
    AdoptPlacedPixels(outQueue, first);
    m_Planner.SyncCaveBlocked();
}

void CaveOrchestrator::OnAntDone(AntEntity& ant, std::vector<ViewCommand>& outQueue)
{
    if (!ant.KilledBigBlock || m_BigBlocks == nullptr) {
        return;
    }
    // BlockIdOf is needed here because it also answers for dead blocks; BigBlockAt would give -1
    // for the block this ant has killed.
    const std::int32_t id = m_BigBlocks->BlockIdOf(ant.TargetPixel.Y, ant.TargetPixel.X);
    const std::size_t first = outQueue.size();
    m_Caves.PushIntoClearedCells(m_Grid, m_BigBlocks->ColorOfBlock(id), m_BigBlocks->CellsOf(id), outQueue);
    AdoptPlacedPixels(outQueue, first);
    m_Planner.SyncCaveBlocked();
}

bool CaveOrchestrator::OnColorVacuumed(std::int32_t color, std::vector<ViewCommand>& outQueue)
{
    const std::size_t first = outQueue.size();
    if (!m_Caves.ClearStockOfColor(m_Grid, color, outQueue)) {
        return false;
    }
    AdoptPlacedPixels(outQueue, first);
    m_Planner.SyncCaveBlocked();
    return true;
}

std::int32_t CaveOrchestrator::TakeForRevive(std::int32_t color, std::int32_t amount,
                                             std::vector<ViewCommand>& outQueue)
{
    const std::int32_t taken = m_Caves.TakeStockOfColor(color, amount, outQueue);
    // Taking stock places no pixel, so there is nothing to adopt, but a cave emptied by it has
    // died and opened its area.
    if (taken > 0) {
        m_Planner.SyncCaveBlocked();
    }
    return taken;
}

bool CaveOrchestrator::ReleaseExtinctHeads(std::vector<ViewCommand>& outQueue)
{
    const std::size_t first = outQueue.size();
    if (!m_Caves.ReleaseExtinctHeads(m_Grid, outQueue)) {
        return false;
    }
    AdoptPlacedPixels(outQueue, first);
    m_Planner.SyncCaveBlocked();
    return true;
}

void CaveOrchestrator::AdoptPlacedPixels(const std::vector<ViewCommand>& outQueue, std::size_t first)
{
    if (m_BigBlocks == nullptr) {
        return;
    }
    for (std::size_t i = first; i < outQueue.size(); ++i) {
        const ViewCommand& command = outQueue[i];
        // The cell comes from the command and not from the ant, since one push can also release
        // pixels into cells elsewhere. Y is the row and X the column.
        if (command.type == ViewCommand::Type::CavePush) {
            m_BigBlocks->AdoptPlacedPixel(command.PixelCell.Y, command.PixelCell.X);
        }
    }
}
