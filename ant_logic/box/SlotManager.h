#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class AntBox;

// One place of the slot bar. A slot holds a box exactly when occupied; a blocked slot is never occupied.
struct SlotRuntime {
    bool IsOccupied = false;
    bool IsBlocked = false;
    AntBox* Box = nullptr;
};

// The slot bar: six slot records, the first CurrentSlotCount of them open (five at the start, six after
// the add-slot prop); a clamp keeps slot 4 blocked. Only open slots take part in any operation.
class SlotManager {
public:
    static constexpr std::int32_t MaxSlotCount = 6;
    static constexpr std::int32_t InitialSlotCount = 5;
    static constexpr std::int32_t ChainSlotIndex = 4;

    SlotManager() = default;

    // The number of open slots (stored without a test).
    std::int32_t Count() const { return CurrentSlotCount(); }
    std::int32_t CurrentSlotCount() const { return m_CurrentSlotCount; }
    void SetCurrentSlotCount(std::int32_t count) { m_CurrentSlotCount = count; }

    // Slot record i (0 to 5); throws an index-out-of-range error outside.
    SlotRuntime& operator[](std::int32_t i);
    const SlotRuntime& operator[](std::int32_t i) const;

    void BlockInitialSlot() { _slots[ChainSlotIndex].IsBlocked = true; }
    void UnblockInitialSlot() { _slots[ChainSlotIndex].IsBlocked = false; }
    bool HasBlockedSlot() const { return _slots[ChainSlotIndex].IsBlocked; }

    // No open slot is free (every one blocked or occupied), or none is open.
    bool IsFull() const;
    // Full, and every open slot blocked or holding a stuck box.
    bool IsDeadlock() const;
    std::int32_t OccupiedCount() const;
    // Open slots that are neither blocked nor occupied.
    std::int32_t FreeUnblockedCount() const;

    // The lowest free unblocked open slot takes the box and stamps its FlyInTime; -1 when none.
    std::int32_t AssignSlot(AntBox* box, float logicClock);
    void ReleaseSlot(std::int32_t i);
    // Grows the open count by one while it is at most 5; whether the old count was below 6.
    bool TryExpandSlot();
    // Moves the boxes left into the lowest free unblocked slots, keeping their order; old -> new index
    // of every box that moved.
    std::map<std::int32_t, std::int32_t> CompactSlots();
    // Occupied open slots by their box's FlyInTime, earliest first (slot order among equal times), cut
    // to n.
    std::vector<std::int32_t> GetOldestOccupiedSlots(std::int32_t n) const;

private:
    std::int32_t OpenCount() const;

    std::array<SlotRuntime, MaxSlotCount> _slots{};
    std::int32_t m_CurrentSlotCount = InitialSlotCount;
};
