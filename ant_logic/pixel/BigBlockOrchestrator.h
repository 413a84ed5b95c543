#pragma once

#include "ant_logic/game/ViewCommand.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

class BigBlockState;
class PixelGrid;

// Applies the big blocks' effects to the picture grid and reports them: the hit at the end of a
// pickup, the settling of an ant at the hole or during a revive, and the clearing of a dead block.
class BigBlockOrchestrator {
public:
    BigBlockOrchestrator(BigBlockState& state, PixelGrid& grid);

    // One hit on the block on the cell. A killing hit exposes every cell of the block (hiding each with
    // PixelHide), so they are open space while the killer still carries its piece; returns whether it
    // killed.
    bool Damage(std::int32_t r, std::int32_t c, std::vector<ViewCommand>& outQueue);
    // An ant that went to the cell is done: the killer carries the whole block off (PixelPickedUp per
    // cell); any other ant gives its borrowed cell back to a live block.
    void SettleDone(std::int32_t r, std::int32_t c, bool killed, std::vector<ViewCommand>& outQueue);
    // An ant recalled by a revive: a killed block is cleared once, silently; any other ant gives its
    // reservation and its borrowed cell back to a live block.
    void SettleRecycled(std::int32_t r, std::int32_t c, bool killed, std::vector<ViewCommand>& outQueue);
    // Every cell of a dead block Carried, each hidden with PixelHide.
    void ClearDeadBlock(std::int32_t blockId, std::vector<ViewCommand>& outQueue);
    // Every cell of the block Carried, with PixelPickedUp and/or PixelHide per cell in that order.
    void ClearBlockCells(std::int32_t blockId, std::vector<ViewCommand>& outQueue, bool emitPickedUp, bool emitHide);

private:
    BigBlockState& m_State;
    PixelGrid& m_Grid;
    // Blocks already cleared during a revive.
    std::unordered_set<std::int32_t> m_SettledRecycled;
};
