/*
 * Keeps the hit points, reservations and cell ownership of the big blocks. A trip starts in
 * TryAcquire, which counts it on the block (Reserved) and on the cell (m_Trips). Damage or Release
 * ends the block's count, while FinishTrip alone ends the cell's, so a trip needs both. Look-ups
 * by cell go through BlockIndexAt, so writing 0 into m_CellIndex detaches a cell for all of them
 * at once; CellsOf reads the block's own list and still names that cell.
 */
#include "ant_logic/pixel/BigBlockState.h"

#include <algorithm>

BigBlockState::BigBlockState(const RecordList<BigBlockConfig>& records, std::int32_t rows, std::int32_t cols)
    : m_Rows(std::max(rows, 0)), m_Cols(std::max(cols, 0))
{
    const std::size_t cells = static_cast<std::size_t>(m_Rows) * static_cast<std::size_t>(m_Cols);
    m_CellIndex.assign(cells, 0);
    m_Trips.assign(cells, 0);
    m_AdoptWaiting.assign(cells, 0);
    if (!records) {
        return;
    }
    for (const std::optional<BigBlockConfig>& record : *records) {
        if (!record) {
            continue; // validation rejects null entries
        }
        Block block;
        block.Id = record->id;
        block.Color = record->color;
        block.Hp = record->hp;
        if (record->cells) {
            block.Cells = *record->cells;
        }
        // Taken before the push_back below, so the first block, index 0, is stored as 1 and 0
        // stays free to mean no block.
        const auto number = static_cast<std::int32_t>(m_Blocks.size()) + 1;
        for (const PixelRef& p : block.Cells) {
            const std::int64_t slot = Slot(p.r, p.c);
            // A cell outside the grid stays in block.Cells but gets no entry here. Where two
            // blocks list the same cell, the later record owns it.
            if (slot >= 0) {
                m_CellIndex[static_cast<std::size_t>(slot)] = number;
            }
        }
        m_Blocks.push_back(std::move(block));
    }
}

std::int64_t BigBlockState::Slot(std::int32_t r, std::int32_t c) const
{
    if (r < 0 || r >= m_Rows || c < 0 || c >= m_Cols) {
        return -1;
    }
    // With 10 columns, cell (2, 3) gives 2 * 10 + 3 = 23.
    return static_cast<std::int64_t>(r) * m_Cols + c;
}

std::int32_t BigBlockState::BlockIndexAt(std::int32_t r, std::int32_t c) const
{
    const std::int64_t slot = Slot(r, c);
    return slot < 0 ? -1 : m_CellIndex[static_cast<std::size_t>(slot)] - 1;
}

std::int32_t BigBlockState::BigBlockAt(std::int32_t r, std::int32_t c) const
{
    const std::int32_t index = BlockIndexAt(r, c);
    if (index < 0 || m_Blocks[static_cast<std::size_t>(index)].Dead) {
        return -1;
    }
    return m_Blocks[static_cast<std::size_t>(index)].Id;
}

std::int32_t BigBlockState::BlockIdOf(std::int32_t r, std::int32_t c) const
{
    const std::int32_t index = BlockIndexAt(r, c);
    return index < 0 ? -1 : m_Blocks[static_cast<std::size_t>(index)].Id;
}

std::int32_t BigBlockState::HpAt(std::int32_t r, std::int32_t c) const
{
    const std::int32_t index = BlockIndexAt(r, c);
    if (index < 0 || m_Blocks[static_cast<std::size_t>(index)].Dead) {
        return -1;
    }
    return m_Blocks[static_cast<std::size_t>(index)].Hp;
}

const BigBlockState::Block* BigBlockState::FindBlock(std::int32_t blockId) const
{
    for (const Block& block : m_Blocks) {
        if (block.Id == blockId) {
            return &block;
        }
    }
    return nullptr;
}

std::int32_t BigBlockState::ColorOfBlock(std::int32_t blockId) const
{
    const Block* block = FindBlock(blockId);
    return block == nullptr ? 0 : block->Color;
}

std::vector<PixelRef> BigBlockState::CellsOf(std::int32_t blockId) const
{
    const Block* block = FindBlock(blockId);
    return block == nullptr ? std::vector<PixelRef>{} : block->Cells;
}

BigBlockState::Block* BigBlockState::LiveBlockAt(std::int32_t r, std::int32_t c)
{
    const std::int32_t index = BlockIndexAt(r, c);
    if (index < 0 || m_Blocks[static_cast<std::size_t>(index)].Dead) {
        return nullptr;
    }
    return &m_Blocks[static_cast<std::size_t>(index)];
}

bool BigBlockState::TryAcquire(std::int32_t r, std::int32_t c)
{
    Block* block = LiveBlockAt(r, c);
    // With Hp 3, three ants can reserve and a fourth is refused. A hit lowers both numbers, 3 of 3
    // to 2 of 2, so it opens no new place; only Release does.
    if (block == nullptr || block->Reserved >= block->Hp) {
        return false;
    }
    block->Reserved += 1;
    // Slot cannot be -1 here, since LiveBlockAt has already found a block on the cell.
    m_Trips[static_cast<std::size_t>(Slot(r, c))] += 1;
    return true;
}

void BigBlockState::Release(std::int32_t r, std::int32_t c)
{
    Block* block = LiveBlockAt(r, c);
    // On a dead block the reservation is left as it is, because nothing can be acquired there any
    // more. The cell's trip count is untouched in either case and waits for FinishTrip.
    if (block != nullptr && block->Reserved > 0) {
        block->Reserved -= 1;
    }
}

bool BigBlockState::Damage(std::int32_t r, std::int32_t c)
{
    Block* block = LiveBlockAt(r, c);
    if (block == nullptr) {
        return false;
    }
    // The guard lets a hit without a reservation count too, without taking Reserved below 0.
    if (block->Reserved > 0) {
        block->Reserved -= 1;
    }
    block->Hp -= 1;
    if (block->Hp > 0) {
        return false;
    }
    block->Dead = true;
    return true;
}

std::vector<std::int32_t> BigBlockState::DestroyAllOfColor(std::int32_t color)
{
    std::vector<std::int32_t> ids;
    for (Block& block : m_Blocks) {
        if (block.Dead || block.Color != color) {
            continue;
        }
        block.Hp = 0;
        // Ants already on their way keep their trips; a later Damage from them finds no live block
        // and returns false.
        block.Dead = true;
        ids.push_back(block.Id);
    }
    return ids;
}

std::int32_t BigBlockState::ConsumeDamageOfColor(std::int32_t color, std::int32_t amount,
                                                 std::vector<std::int32_t>& deadBlocks)
{
    std::int32_t sum = 0;
    for (Block& block : m_Blocks) {
        if (sum >= amount) {
            break;
        }
        if (block.Dead || block.Color != color) {
            continue;
        }
        // An amount of 5 against blocks with 3 and 4 points takes 3, killing the first, then 2,
        // leaving the second with 2. Reserved is not lowered, so it may now exceed Hp, and
        // TryAcquire refuses until hits or releases bring it below.
        const std::int32_t take = std::min(block.Hp, amount - sum);
        block.Hp -= take;
        sum += take;
        if (block.Hp <= 0) {
            block.Dead = true;
            deadBlocks.push_back(block.Id);
        }
    }
    return sum;
}

void BigBlockState::AdoptPlacedPixel(std::int32_t r, std::int32_t c)
{
    const std::int32_t index = BlockIndexAt(r, c);
    if (index < 0 || !m_Blocks[static_cast<std::size_t>(index)].Dead) {
        return;
    }
    const auto slot = static_cast<std::size_t>(Slot(r, c));
    // Detaching now would make BlockIdOf return -1 for an ant that still has to settle with this
    // block.
    if (m_Trips[slot] > 0) {
        // An ant sent there for the block is still on its way and will settle as a block ant.
        m_AdoptWaiting[slot] = 1;
        return;
    }
    m_CellIndex[slot] = 0;
    m_AdoptWaiting[slot] = 0;
}

void BigBlockState::FinishTrip(std::int32_t r, std::int32_t c)
{
    const std::int64_t slot = Slot(r, c);
    if (slot < 0 || m_Trips[static_cast<std::size_t>(slot)] <= 0) {
        return;
    }
    const auto s = static_cast<std::size_t>(slot);
    m_Trips[s] -= 1;
    // With two ants under way when the pixel was placed, the first call leaves 1 and changes
    // nothing more; the second reaches 0 and detaches the cell.
    if (m_Trips[s] == 0 && m_AdoptWaiting[s]) {
        m_CellIndex[s] = 0;
        m_AdoptWaiting[s] = 0;
    }
}
