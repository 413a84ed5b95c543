/*
 * Maps each picture cell to one block number in a row-major table, while hit points and broken
 * flags live in two block lists, one for ice and one for wood. The constructor fills the lists and
 * the table together. Queries by cell go through NumberAt and then to the block's flag; queries
 * and damage by id go through Find. Damage changes only the block, not the table, so breaking a
 * block uncovers all cells numbered for it at once, and an overlapped block beneath it does not
 * come back into play.
 */
#include "ant_logic/pixel/CoverBlockGrid.h"

#include "ant_logic/game/Random.h"
#include "ant_logic/pixel/PixelGrid.h"

#include <algorithm>
#include <utility>

CoverBlockGrid::CoverBlockGrid(const RecordList<IceBlockConfig>& ice, const RecordList<WoodenBlockConfig>& wooden,
                               std::int32_t rows, std::int32_t cols)
    : m_Rows(std::max(rows, 0)), m_Cols(std::max(cols, 0))
{
    m_CoverIndex.assign(static_cast<std::size_t>(m_Rows) * static_cast<std::size_t>(m_Cols), 0);
    AddBlocks(ice, m_Ice, 1);
    // Ice has to be added first, because wooden numbers start after the last ice number: with 3
    // ice blocks the first wooden block gets number 4. Lookups subtract the current ice count, so
    // m_Ice must not change size once the table is filled.
    AddBlocks(wooden, m_Wooden, static_cast<std::int32_t>(m_Ice.size()) + 1);
}

CoverBlockGrid::CoverBlockGrid(const RecordList<IceBlockConfig>& ice, std::int32_t rows, std::int32_t cols)
    : CoverBlockGrid(ice, RecordList<WoodenBlockConfig>{}, rows, cols)
{}

template <class Config>
void CoverBlockGrid::AddBlocks(const RecordList<Config>& records, std::vector<Block>& into, std::int32_t firstNumber)
{
    if (!records) {
        return;
    }
    for (const std::optional<Config>& record : *records) {
        if (!record) {
            continue; // validation rejects null entries; nothing to cover
        }
        // Counts only the blocks kept so far, so a skipped null record leaves no gap and number -
        // firstNumber is the block's index in its list.
        const std::int32_t number = firstNumber + static_cast<std::int32_t>(into.size());
        Block block;
        block.Id = record->id;
        block.Hp = record->hp;
        if (record->coveredPixels) {
            block.Covered = *record->coveredPixels;
        }
        for (const PixelRef& p : block.Covered) {
            // Cells outside the picture are left out of the table but stay in block.Covered, so
            // GetCoveredPixels still returns them.
            if (p.r >= 0 && p.r < m_Rows && p.c >= 0 && p.c < m_Cols) {
                m_CoverIndex[static_cast<std::size_t>(p.r) * static_cast<std::size_t>(m_Cols) +
                             static_cast<std::size_t>(p.c)] = number;
            }
        }
        into.push_back(std::move(block));
    }
}

std::int32_t CoverBlockGrid::NumberAt(std::int32_t r, std::int32_t c) const
{
    if (r < 0 || r >= m_Rows || c < 0 || c >= m_Cols) {
        return 0;
    }
    return m_CoverIndex[static_cast<std::size_t>(r) * static_cast<std::size_t>(m_Cols) + static_cast<std::size_t>(c)];
}

bool CoverBlockGrid::IsCovered(std::int32_t r, std::int32_t c) const
{
    const std::int32_t number = NumberAt(r, c);
    if (number == 0) {
        return false;
    }
    const auto iceCount = static_cast<std::int32_t>(m_Ice.size());
    // Splits the shared numbering: with 3 ice blocks, numbers 1 to 3 are ice indexes 0 to 2, and
    // number 5 is wooden index 5 - 3 - 1 = 1.
    if (number <= iceCount) {
        return !m_Ice[static_cast<std::size_t>(number - 1)].Broken;
    }
    return !m_Wooden[static_cast<std::size_t>(number - iceCount - 1)].Broken;
}

bool CoverBlockGrid::HasUncoveredSolid(const PixelGrid* grid) const
{
    if (grid == nullptr) {
        return false;
    }
    for (std::int32_t r = 0; r < grid->Rows(); ++r) {
        for (std::int32_t c = 0; c < grid->Cols(); ++c) {
            // A grid larger than the cover table is fine: cells beyond the table have number 0 and
            // so count as uncovered.
            if (grid->GetCell(r, c).State == CellState::Solid && !IsCovered(r, c)) {
                return true;
            }
        }
    }
    return false;
}

bool CoverBlockGrid::AllIceBroken() const
{
    return std::all_of(m_Ice.begin(), m_Ice.end(), [](const Block& b) { return b.Broken; });
}

bool CoverBlockGrid::AllWoodenBroken() const
{
    return std::all_of(m_Wooden.begin(), m_Wooden.end(), [](const Block& b) { return b.Broken; });
}

std::int32_t CoverBlockGrid::IceBlockAt(std::int32_t r, std::int32_t c) const
{
    const std::int32_t number = NumberAt(r, c);
    if (number == 0 || number > static_cast<std::int32_t>(m_Ice.size())) {
        return -1;
    }
    const Block& block = m_Ice[static_cast<std::size_t>(number - 1)];
    return block.Broken ? -1 : block.Id;
}

std::int32_t CoverBlockGrid::WoodenBlockAt(std::int32_t r, std::int32_t c) const
{
    // Subtracting the ice count takes both an uncovered cell and an ice number to zero or below,
    // so the one test rejects both. With 3 ice blocks, ice number 2 becomes -1 and wooden number 4
    // becomes 1, index 0.
    const std::int32_t number = NumberAt(r, c) - static_cast<std::int32_t>(m_Ice.size());
    if (number <= 0) {
        return -1;
    }
    const Block& block = m_Wooden[static_cast<std::size_t>(number - 1)];
    return block.Broken ? -1 : block.Id;
}

const CoverBlockGrid::Block* CoverBlockGrid::Find(const std::vector<Block>& blocks, std::int32_t blockId)
{
    for (const Block& block : blocks) {
        if (block.Id == blockId) {
            return &block;
        }
    }
    return nullptr;
}

CoverBlockGrid::Block* CoverBlockGrid::Find(std::vector<Block>& blocks, std::int32_t blockId)
{
    // Shares the search of the const overload; removing const is valid because the vector came in
    // as non-const.
    return const_cast<Block*>(Find(std::as_const(blocks), blockId));
}

bool CoverBlockGrid::IsBroken(std::int32_t blockId) const
{
    const Block* block = Find(m_Ice, blockId);
    return block == nullptr || block->Broken;
}

std::int32_t CoverBlockGrid::IceHpAt(std::int32_t blockId) const
{
    const Block* block = Find(m_Ice, blockId);
    return block == nullptr || block->Broken ? -1 : block->Hp;
}

std::int32_t CoverBlockGrid::WoodenHpAt(std::int32_t blockId) const
{
    const Block* block = Find(m_Wooden, blockId);
    return block == nullptr || block->Broken ? -1 : block->Hp;
}

std::vector<PixelRef> CoverBlockGrid::GetCoveredPixels(std::int32_t blockId) const
{
    const Block* block = Find(m_Ice, blockId);
    return block == nullptr ? std::vector<PixelRef>{} : block->Covered;
}

bool CoverBlockGrid::Hit(Block& block)
{
    if (block.Broken) {
        return false;
    }
    // A block with 3 points takes three hits: 3 to 2, 2 to 1, then the third breaks it. Only that
    // last hit returns true, so callers learn of a break exactly once.
    if (block.Hp > 1) {
        --block.Hp;
        return false;
    }
    // Hp 1 drops to 0; a block that had 0 or less breaks without change.
    if (block.Hp == 1) {
        block.Hp = 0;
    }
    block.Broken = true;
    return true;
}

std::vector<std::int32_t> CoverBlockGrid::DamageAllIce()
{
    std::vector<std::int32_t> broke;
    for (Block& block : m_Ice) {
        if (!block.Broken && Hit(block)) {
            broke.push_back(block.Id);
        }
    }
    return broke;
}

bool CoverBlockGrid::DamageIce(std::int32_t blockId)
{
    Block* block = Find(m_Ice, blockId);
    return block != nullptr && Hit(*block);
}

bool CoverBlockGrid::DamageWooden(std::int32_t blockId)
{
    Block* block = Find(m_Wooden, blockId);
    return block != nullptr && Hit(*block);
}

void CoverBlockGrid::GetUnbrokenWoodenIds(std::vector<std::int32_t>& into) const
{
    for (const Block& block : m_Wooden) {
        if (!block.Broken) {
            into.push_back(block.Id);
        }
    }
}

std::int32_t CoverBlockGrid::PickRandomUnbroken(AntLogic::Random& random)
{
    if (m_Wooden.empty()) {
        return -1;
    }
    // GetUnbrokenWoodenIds appends, so leftovers from the previous call must go first, or blocks
    // broken since then could be picked. Keeping the list as a member reuses its storage between
    // calls.
    m_UnbrokenScratch.clear();
    GetUnbrokenWoodenIds(m_UnbrokenScratch);
    if (m_UnbrokenScratch.empty()) {
        return -1;
    }
    const int index = random.Next(static_cast<int>(m_UnbrokenScratch.size()));
    return m_UnbrokenScratch[static_cast<std::size_t>(index)];
}
