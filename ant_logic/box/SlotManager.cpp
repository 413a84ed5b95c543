/*
 * Manages which boxes occupy the slot bar. Methods that scan the bar stop at OpenCount, while
 * index access reaches all six records. Assigning a slot stamps the box with the logic clock, and
 * GetOldestOccupiedSlots later orders by that stamp; compaction moves boxes without touching it,
 * so age survives a move.
 */
#include "ant_logic/box/SlotManager.h"

#include "ant_logic/box/AntBox.h"
#include "ant_logic/game/ModelErrors.h"

#include <algorithm>

// The stored count can be any number, so it is clamped before it bounds a loop: 9 gives 6 and -1
// gives 0.
std::int32_t SlotManager::OpenCount() const { return std::clamp(m_CurrentSlotCount, 0, MaxSlotCount); }

SlotRuntime& SlotManager::operator[](std::int32_t i)
{
    if (i < 0 || i >= MaxSlotCount) {
        throw AntLogic::IndexOutOfRangeError("Index was outside the bounds of the array.", "i");
    }
    return _slots[static_cast<std::size_t>(i)];
}

const SlotRuntime& SlotManager::operator[](std::int32_t i) const
{
    if (i < 0 || i >= MaxSlotCount) {
        throw AntLogic::IndexOutOfRangeError("Index was outside the bounds of the array.", "i");
    }
    return _slots[static_cast<std::size_t>(i)];
}

bool SlotManager::IsFull() const
{
    if (m_CurrentSlotCount <= 0) {
        return true;
    }
    return FreeUnblockedCount() == 0;
}

bool SlotManager::IsDeadlock() const
{
    if (!IsFull()) {
        return false;
    }
    if (m_CurrentSlotCount <= 0) {
        return true;
    }
    for (std::int32_t i = 0; i < OpenCount(); ++i) {
        const SlotRuntime& slot = _slots[static_cast<std::size_t>(i)];
        // An occupied slot without a box does not count as stuck, so it prevents a deadlock.
        if (!slot.IsBlocked && !(slot.IsOccupied && slot.Box != nullptr && slot.Box->IsStuck)) {
            return false;
        }
    }
    return true;
}

std::int32_t SlotManager::OccupiedCount() const
{
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < OpenCount(); ++i) {
        count += _slots[static_cast<std::size_t>(i)].IsOccupied ? 1 : 0;
    }
    return count;
}

std::int32_t SlotManager::FreeUnblockedCount() const
{
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < OpenCount(); ++i) {
        const SlotRuntime& slot = _slots[static_cast<std::size_t>(i)];
        count += !slot.IsBlocked && !slot.IsOccupied ? 1 : 0;
    }
    return count;
}

std::int32_t SlotManager::AssignSlot(AntBox* box, float logicClock)
{
    for (std::int32_t i = 0; i < OpenCount(); ++i) {
        SlotRuntime& slot = _slots[static_cast<std::size_t>(i)];
        if (slot.IsBlocked || slot.IsOccupied) {
            continue;
        }
        slot.Box = box;
        slot.IsOccupied = true;
        // A null box still takes the slot; only the time stamp is skipped.
        if (box != nullptr) {
            box->FlyInTime = logicClock;
        }
        return i;
    }
    return -1;
}

// Throws for an index outside the six records. The blocked flag is left as it was.
void SlotManager::ReleaseSlot(std::int32_t i)
{
    SlotRuntime& slot = (*this)[i];
    slot.Box = nullptr;
    slot.IsOccupied = false;
}

// From 5 the count becomes 6 and the result is true; at 6 nothing changes and the result is false.
bool SlotManager::TryExpandSlot()
{
    const std::int32_t old = m_CurrentSlotCount;
    if (m_CurrentSlotCount <= MaxSlotCount - 1) {
        ++m_CurrentSlotCount;
    }
    return old < MaxSlotCount;
}

// Walks the slots once while cursor marks the next place to fill. With boxes in 0, 2 and 5 and
// slot 4 blocked, the box in 0 stays, 2 moves to 1 and 5 moves to 2, giving the map 2 -> 1, 5 ->
// 2.
std::map<std::int32_t, std::int32_t> SlotManager::CompactSlots()
{
    std::map<std::int32_t, std::int32_t> moved;
    const std::int32_t open = OpenCount();
    std::int32_t cursor = 0;
    for (std::int32_t i = 0; i < open; ++i) {
        SlotRuntime& visited = _slots[static_cast<std::size_t>(i)];
        if (!visited.IsOccupied) {
            continue;
        }
        // Blocked slots are stepped over, so a box is never moved into one.
        while (cursor < open && _slots[static_cast<std::size_t>(cursor)].IsBlocked) {
            ++cursor;
        }
        if (cursor >= open) {
            return moved;
        }
        // As long as no blocked slot is occupied, cursor never passes i, so the target is free and
        // no box is overwritten.
        if (cursor != i) {
            SlotRuntime& target = _slots[static_cast<std::size_t>(cursor)];
            target.Box = visited.Box;
            target.IsOccupied = true;
            visited.Box = nullptr;
            visited.IsOccupied = false;
            moved[i] = cursor;
        }
        ++cursor;
    }
    return moved;
}

std::vector<std::int32_t> SlotManager::GetOldestOccupiedSlots(std::int32_t n) const
{
    std::vector<std::int32_t> slots;
    for (std::int32_t i = 0; i < OpenCount(); ++i) {
        if (_slots[static_cast<std::size_t>(i)].IsOccupied) {
            slots.push_back(i);
        }
    }
    const auto flyIn = [this](std::int32_t i) {
        const AntBox* box = _slots[static_cast<std::size_t>(i)].Box;
        // An occupied slot without a box sorts as time 0.
        return box != nullptr ? box->FlyInTime : 0.0f;
    };
    std::stable_sort(slots.begin(), slots.end(), [&](std::int32_t a, std::int32_t b) { return flyIn(a) < flyIn(b); });
    // A negative n leaves the list uncut.
    if (n >= 0 && static_cast<std::int32_t>(slots.size()) > n) {
        slots.resize(static_cast<std::size_t>(n));
    }
    return slots;
}
