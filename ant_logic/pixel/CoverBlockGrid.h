#pragma once

#include "ant_logic/level/AntLevelConfig.h"

#include <cstdint>
#include <vector>

class PixelGrid;

namespace AntLogic {
class Random;
}

// The ice and wooden covers over picture cells: which block lies on each cell, their hit points, and
// whether a cell is still covered. Ice loses a point with every pickup anywhere on the board; wood only
// with a hammer's hit. Where records overlap, the later one wins, so wood wins over ice.
class CoverBlockGrid {
public:
    // One cover block of either kind.
    struct Block {
        std::int32_t Id = 0;
        std::int32_t Hp = 0;
        bool Broken = false;
        std::vector<PixelRef> Covered;
    };

    CoverBlockGrid(const RecordList<IceBlockConfig>& ice, const RecordList<WoodenBlockConfig>& wooden,
                   std::int32_t rows, std::int32_t cols);
    // Ice only.
    CoverBlockGrid(const RecordList<IceBlockConfig>& ice, std::int32_t rows, std::int32_t cols);

    // The cell lies under an unbroken block; false outside the picture.
    bool IsCovered(std::int32_t r, std::int32_t c) const;
    // Some Solid cell of the grid is not covered; false without a grid.
    bool HasUncoveredSolid(const PixelGrid* grid) const;

    bool HasIce() const { return !m_Ice.empty(); }
    // Every ice block is broken (also when there is none).
    bool AllIceBroken() const;
    // Id of the unbroken ice block on the cell, -1 otherwise.
    std::int32_t IceBlockAt(std::int32_t r, std::int32_t c) const;
    // Broken flag of the first ice block with the id; true when none has it.
    bool IsBroken(std::int32_t blockId) const;
    // Hit points of the first ice block with the id; -1 when broken or not found.
    std::int32_t IceHpAt(std::int32_t blockId) const;
    // Cells of the first ice block with the id; empty when not found.
    std::vector<PixelRef> GetCoveredPixels(std::int32_t blockId) const;
    // One hit on every unbroken ice block; the ids of those that broke, in block order.
    std::vector<std::int32_t> DamageAllIce();
    // One hit on the first ice block with the id; true when this hit broke it.
    bool DamageIce(std::int32_t blockId);

    bool HasWooden() const { return !m_Wooden.empty(); }
    // Every wooden block is broken (also when there is none).
    bool AllWoodenBroken() const;
    // Id of the unbroken wooden block on the cell, -1 otherwise.
    std::int32_t WoodenBlockAt(std::int32_t r, std::int32_t c) const;
    // Hit points of the first wooden block with the id; -1 when broken or not found.
    std::int32_t WoodenHpAt(std::int32_t blockId) const;
    // One hit on the first wooden block with the id; true when this hit broke it.
    bool DamageWooden(std::int32_t blockId);
    // Appends the ids of the unbroken wooden blocks in block order; does not clear into.
    void GetUnbrokenWoodenIds(std::vector<std::int32_t>& into) const;
    // A uniformly chosen unbroken wooden block id, -1 when there is none.
    std::int32_t PickRandomUnbroken(AntLogic::Random& random);

private:
    template <class Config>
    void AddBlocks(const RecordList<Config>& records, std::vector<Block>& into, std::int32_t firstNumber);
    // The cover number of a cell inside the picture.
    std::int32_t NumberAt(std::int32_t r, std::int32_t c) const;
    // The first block with the id, null when none.
    static const Block* Find(const std::vector<Block>& blocks, std::int32_t blockId);
    static Block* Find(std::vector<Block>& blocks, std::int32_t blockId);
    static bool Hit(Block& block);

    std::vector<Block> m_Ice;
    std::vector<Block> m_Wooden;
    // 0 = none, 1..N = ice block index + 1, N+1..N+M = wooden block N + index + 1; row-major.
    std::vector<std::int32_t> m_CoverIndex;
    std::int32_t m_Rows = 0;
    std::int32_t m_Cols = 0;
    std::vector<std::int32_t> m_UnbrokenScratch;
};
