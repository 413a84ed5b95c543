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
#include <map>
#include <unordered_set>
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
        if (!slot.IsOccupied || box == nullptr || HasAntsLeft(box))
            continue;
        if ((clock - box->LastSpawnTime) * _config.AntMoveSpeed < _config.SpawnLeaveDistance)
            continue;
        const AntBox* partner = box->Partner();
        if (partner != nullptr && partner->AntCount != partner->SpawnedCount)
            continue;
        onPumpExhausted(i, outQueue);
    }

    bool hasActiveBox = false;
    for (std::int32_t i = 0; i < OpenSlots(slots) && !hasActiveBox; ++i)
        hasActiveBox = MaySpawn(slots[i], clock);
    const std::int32_t beats = _beatScheduler.Update(clock, hasActiveBox);
    for (std::int32_t beat = 0; beat < beats; ++beat)
        RunBeat(clock, slots, outQueue, onSpawn);
}

void SpawnCoordinator::RunBeat(float clock, SlotManager& slots, std::vector<ViewCommand>& outQueue,
                               const SpawnCallback& onSpawn)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> ready; // (slot, click order)
    for (std::int32_t i = 0; i < OpenSlots(slots); ++i) {
        if (MaySpawn(slots[i], clock))
            ready.emplace_back(i, slots[i].Box->ClickOrder);
    }
    if (ready.empty())
        return;
    std::stable_sort(ready.begin(), ready.end(), [](const auto& a, const auto& b) { return a.second < b.second; });

    // One scan and sort per colour and beat; boxes of a colour share the list through its cursor.
    struct Ring {
        std::vector<PixelGrid::CellPos> Cells;
        std::size_t Cursor = 0;
    };
    std::map<std::int32_t, Ring> rings;
    std::unordered_set<std::int32_t> spawned;
    for (const auto& [slotIndex, clickOrder] : ready) {
        AntBox* box = slots[slotIndex].Box;
        auto found = rings.find(box->Color);
        if (found == rings.end()) {
            Ring ring;
            std::vector<PixelGrid::CellPos> scanned = _ringScanner.ScanRing(box->Color);
            if (!scanned.empty())
                ring.Cells = _ringSorter.Sort(scanned);
            found = rings.emplace(box->Color, std::move(ring)).first;
        }
        Ring& ring = found->second;
        bool taken = false;
        while (ring.Cursor < ring.Cells.size()) {
            const PixelGrid::CellPos cell = ring.Cells[ring.Cursor++];
            if (_bigBlocks != nullptr && _bigBlocks->IsBigBlockCell(cell.R, cell.C) &&
                !_bigBlocks->TryAcquire(cell.R, cell.C))
                continue;
            _grid.MarkPending(cell.R, cell.C);
            onSpawn(SpawnRequest(slotIndex, box, GridPos(cell.C, cell.R), cell.EntrySide), outQueue);
            taken = true;
            break;
        }
        if (taken) {
            spawned.insert(slotIndex);
            box->LastSpawnTime = clock;
        }
    }

    for (std::int32_t i = 0; i < OpenSlots(slots); ++i) {
        const SlotRuntime& slot = slots[i];
        AntBox* box = slot.Box;
        if (!slot.IsOccupied || box == nullptr)
            continue;
        if (clock < box->FlyReadyTime) {
            box->IsStuck = false;
        } else if (!HasAntsLeft(box)) {
            const AntBox* partner = box->Partner();
            box->IsStuck = partner != nullptr && HasAntsLeft(partner);
        } else {
            box->IsStuck = !spawned.contains(i);
        }
    }
}

void SpawnCoordinator::OnRevive(const std::vector<std::int32_t>&, SlotManager& slots)
{
    for (std::int32_t i = 0; i < OpenSlots(slots); ++i) {
        SlotRuntime& slot = slots[i];
        if (slot.IsOccupied && slot.Box != nullptr)
            slot.Box->IsStuck = false;
    }
}
