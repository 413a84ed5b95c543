#include "ant_logic/game/SpawnCoordinator.h"

#include "ant_logic/box/AntBox.h"
#include "ant_logic/box/SlotManager.h"
#include "ant_logic/game/AntGameConfig.h"
#include "ant_logic/game/BeatScheduler.h"
#include "ant_logic/pixel/BigBlockState.h"
#include "ant_logic/pixel/PixelGrid.h"
#include "ant_logic/pixel/RingScanner.h"
#include "ant_logic/pixel/RingSorter.h"

#include <algorithm>
#include <utility>

namespace {

std::int32_t OpenSlots(const SlotManager& slots)
{
    return std::clamp(slots.CurrentSlotCount(), 0, SlotManager::MaxSlotCount);
}

bool HasAntsLeft(const AntBox* box) { return box->AntCount - box->SpawnedCount > 0; }

bool MaySpawn(const SlotRuntime& slot, float clock)
{
    return slot.IsOccupied && slot.Box != nullptr && HasAntsLeft(slot.Box) && clock >= slot.Box->FlyReadyTime;
}

} // namespace

SpawnCoordinator::SpawnCoordinator(RingScanner& ringScanner, RingSorter& ringSorter, PixelGrid& grid,
                                   const AntGameConfig& config, BeatScheduler& beatScheduler, BigBlockState* bigBlocks)
    : _ringScanner(ringScanner),
      _ringSorter(ringSorter),
      _grid(grid),
      _config(config),
      _beatScheduler(beatScheduler),
      _bigBlocks(bigBlocks)
{}

void SpawnCoordinator::Tick(float clock, SlotManager& slots, std::vector<ViewCommand>& outQueue,
                            const SpawnCallback& onSpawn, const ExhaustedCallback& onPumpExhausted)
{
    // The slot count is read afresh at each step: a removal may change what follows.
    for (std::int32_t i = 0; i < OpenSlots(slots); ++i) {
        const SlotRuntime& slot = slots[i];
        const AntBox* box = slot.Box;
        if (!slot.IsOccupied || box == nullptr || HasAntsLeft(box)) {
            continue;
        }
        if ((clock - box->LastSpawnTime) * _config.AntMoveSpeed < _config.SpawnLeaveDistance) {
            continue;
        }
        const AntBox* partner = box->Partner();
        if (partner != nullptr && partner->AntCount != partner->SpawnedCount) {
            continue;
        }
        onPumpExhausted(i, outQueue);
    }

    bool hasActiveBox = false;
    for (std::int32_t i = 0; i < OpenSlots(slots) && !hasActiveBox; ++i) {
        hasActiveBox = MaySpawn(slots[i], clock);
    }
    const std::int32_t beats = _beatScheduler.Update(clock, hasActiveBox);
    for (std::int32_t beat = 0; beat < beats; ++beat) {
        RunBeat(clock, slots, outQueue, onSpawn);
    }
}

void SpawnCoordinator::RunBeat(float clock, SlotManager& slots, std::vector<ViewCommand>& outQueue,
                               const SpawnCallback& onSpawn)
{
    std::vector<std::pair<std::int32_t, std::int32_t>>& ready = m_Ready; // (slot, click order)
    ready.clear();
    for (std::int32_t i = 0; i < OpenSlots(slots); ++i) {
        if (MaySpawn(slots[i], clock)) {
            ready.emplace_back(i, slots[i].Box->ClickOrder);
        }
    }
    if (ready.empty()) {
        return;
    }
    std::stable_sort(ready.begin(), ready.end(), [](const auto& a, const auto& b) { return a.second < b.second; });

    // Nothing a beat does changes what is reachable (a cell an ant is sent to becomes Pending, which is
    // no open space), so the picture is read once and every colour's ring taken in one pass. Only a
    // pixel that had been exposed opens up as it is reserved; the colours not yet served are then
    // scanned again, as a scan at their turn would have seen the board.
    m_Colors.clear();
    for (const auto& [slotIndex, clickOrder] : ready) {
        const std::int32_t color = slots[slotIndex].Box->Color;
        if (std::find(m_Colors.begin(), m_Colors.end(), color) == m_Colors.end()) {
            m_Colors.push_back(color);
        }
    }
    _ringScanner.ScanRings(m_Colors, m_Scanned);
    // Per colour: its sorted cells (once its first box comes), and the cursor its boxes share.
    m_Rings.resize(m_Colors.size());
    for (Ring& ring : m_Rings) {
        ring.Cells.clear();
        ring.Cursor = 0;
        ring.Sorted = false;
    }
    bool opened = false;
    std::uint32_t spawned = 0; // bit i: slot i sent an ant
    for (const auto& [slotIndex, clickOrder] : ready) {
        AntBox* box = slots[slotIndex].Box;
        const auto k =
            static_cast<std::size_t>(std::find(m_Colors.begin(), m_Colors.end(), box->Color) - m_Colors.begin());
        Ring& ring = m_Rings[k];
        if (!ring.Sorted) {
            if (opened) {
                m_Scanned[k] = _ringScanner.ScanRing(box->Color);
            }
            ring.Cells.assign(m_Scanned[k].begin(), m_Scanned[k].end());
            _ringSorter.SortInPlace(ring.Cells);
            ring.Sorted = true;
        }
        bool taken = false;
        while (ring.Cursor < ring.Cells.size()) {
            const PixelGrid::CellPos cell = ring.Cells[ring.Cursor++];
            if (_bigBlocks != nullptr && _bigBlocks->IsBigBlockCell(cell.R, cell.C) &&
                !_bigBlocks->TryAcquire(cell.R, cell.C)) {
                continue;
            }
            opened = opened || _grid.GetCell(cell.R, cell.C).Exposed;
            _grid.MarkPending(cell.R, cell.C);
            onSpawn(SpawnRequest(slotIndex, box, GridPos(cell.C, cell.R), cell.EntrySide), outQueue);
            taken = true;
            break;
        }
        if (taken) {
            spawned |= 1u << static_cast<std::uint32_t>(slotIndex);
            box->LastSpawnTime = clock;
        }
    }

    for (std::int32_t i = 0; i < OpenSlots(slots); ++i) {
        const SlotRuntime& slot = slots[i];
        AntBox* box = slot.Box;
        if (!slot.IsOccupied || box == nullptr) {
            continue;
        }
        if (clock < box->FlyReadyTime) {
            box->IsStuck = false;
        } else if (!HasAntsLeft(box)) {
            const AntBox* partner = box->Partner();
            box->IsStuck = partner != nullptr && HasAntsLeft(partner);
        } else {
            box->IsStuck = (spawned & (1u << static_cast<std::uint32_t>(i))) == 0;
        }
    }
}

void SpawnCoordinator::OnRevive(const std::vector<std::int32_t>&, SlotManager& slots)
{
    for (std::int32_t i = 0; i < OpenSlots(slots); ++i) {
        SlotRuntime& slot = slots[i];
        if (slot.IsOccupied && slot.Box != nullptr) {
            slot.Box->IsStuck = false;
        }
    }
}
