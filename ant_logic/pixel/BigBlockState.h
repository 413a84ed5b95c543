#pragma once

#include "ant_logic/level/AntLevelConfig.h"

#include <cstdint>
#include <vector>

// The big blocks of a level: one large piece of the picture over several cells that takes several ant
// trips to carry away. Holds the blocks, the map from cells to blocks, the hit points and the
// reservations of ants on their way.
//
// A pixel that a cave later puts into a cell of a dead block is an ordinary pixel: once no ant sent to
// the block for that cell is still on its way, the cell is detached from the block, and every look-up
// by cell answers for it as for a cell without a block.
class BigBlockState {
public:
    // One block.
    struct Block {
        std::int32_t Id = 0;
        std::int32_t Color = 0;
        // Ant trips still needed.
        std::int32_t Hp = 0;
        // Ants on their way whose hit is still to come; never above Hp through TryAcquire.
        std::int32_t Reserved = 0;
        bool Dead = false;
        std::vector<PixelRef> Cells;
    };

    BigBlockState(const RecordList<BigBlockConfig>& records, std::int32_t rows, std::int32_t cols);

    // The blocks in record order.
    const std::vector<Block>& Blocks() const { return m_Blocks; }

    // Index of the block on the cell, -1 outside the grid or without one.
    std::int32_t BlockIndexAt(std::int32_t r, std::int32_t c) const;
    bool IsBigBlockCell(std::int32_t r, std::int32_t c) const { return BlockIndexAt(r, c) >= 0; }
    // Id of the live block on the cell, -1 when none or dead.
    std::int32_t BigBlockAt(std::int32_t r, std::int32_t c) const;
    // Id of the block on the cell, dead or alive; -1 without one.
    std::int32_t BlockIdOf(std::int32_t r, std::int32_t c) const;
    // Hit points of the live block on the cell, -1 otherwise.
    std::int32_t HpAt(std::int32_t r, std::int32_t c) const;
    // Colour of the first block with the id, 0 when none.
    std::int32_t ColorOfBlock(std::int32_t blockId) const;
    // Cells of the first block with the id; empty when none.
    std::vector<PixelRef> CellsOf(std::int32_t blockId) const;

    // Reserves one trip to the live block on the cell; false when dead, absent or fully reserved.
    bool TryAcquire(std::int32_t r, std::int32_t c);
    // Gives a reservation of the live block on the cell back.
    void Release(std::int32_t r, std::int32_t c);
    // One hit on the live block on the cell (using up a reservation); true when it killed the block.
    bool Damage(std::int32_t r, std::int32_t c);
    // Kills every live block of the colour; their ids in block order.
    std::vector<std::int32_t> DestroyAllOfColor(std::int32_t color);
    // Takes up to amount hit points off the live blocks of the colour in block order, appending the ids
    // of those it killed; returns the points taken.
    std::int32_t ConsumeDamageOfColor(std::int32_t color, std::int32_t amount, std::vector<std::int32_t>& deadBlocks);

    // A cave has put an ordinary pixel into the cell: a cell of a dead block leaves its block, at once or
    // when the last ant sent there for the block is done.
    void AdoptPlacedPixel(std::int32_t r, std::int32_t c);
    // An ant sent to the cell for its block (through TryAcquire) is done with it.
    void FinishTrip(std::int32_t r, std::int32_t c);

private:
    // Row-major cell slot, or -1 outside the grid.
    std::int64_t Slot(std::int32_t r, std::int32_t c) const;
    Block* LiveBlockAt(std::int32_t r, std::int32_t c);
    const Block* FindBlock(std::int32_t blockId) const;

    std::vector<Block> m_Blocks;
    // 0 = no block, otherwise block index + 1.
    std::vector<std::int32_t> m_CellIndex;
    std::int32_t m_Rows = 0;
    std::int32_t m_Cols = 0;
    // Per cell: ants sent there for its block and not yet done, and whether a placed pixel waits for
    // them before the cell leaves its dead block.
    std::vector<std::int32_t> m_Trips;
    std::vector<std::uint8_t> m_AdoptWaiting;
};
