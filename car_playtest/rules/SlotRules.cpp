/*
 * Answers questions about a parking slot's state, resets it, and turns its shown load and opening
 * level into display values. The tests only read the SlotState; ClearSlotState and
 * RefreshSlotState change separate fields of it.
 */
#include "car_playtest/rules/SlotRules.h"

namespace CarRules {

bool IsSlotAvailable(const SlotState& slot) { return !slot.isLocked && slot.isShowed; }

bool IsSlotEnable(const SlotState& slot) { return !slot.IsDirty && !slot.isLocked && slot.isShowed; }

// Strictly greater: a slot showing exactly 2.5 is not complete yet.
bool IsComplete(const SlotState& slot) { return slot.displayValue > kDepartureShown; }

bool IsQuiet(const SlotState& slot) { return slot.AnimCount <= 0; }

void ClearSlotState(SlotState& slot)
{
    // Index, isLocked and isShowed are kept, so a cleared slot that was locked stays locked.
    slot.heldColor.reset();
    slot.IsDirty = false;
    slot.IsEmpty = true;
    slot.Value = 0.0f;
    slot.displayValue = 0.0f;
    slot.AnimCount = 0;
}

void RefreshSlotState(SlotState& slot, int myLevel, std::optional<bool> bShow, int openLevel)
{
    if (bShow) {
        slot.isShowed = *bShow;
        // The opening level itself is open: with openLevel 5, level 4 is locked and level 5 is
        // not.
        slot.isLocked = myLevel < openLevel;
    } else {
        slot.isShowed = true;
        slot.isLocked = false;
    }
}

std::string SlotPercentText(float displayValue)
{
    return std::to_string(RoundHalfEven(displayValue / kCarCapacity * 100.0f)) + "%";
}

float SlotBarWidth(float displayValue) { return displayValue * 18.0f; }

std::string SlotLevelText(int openLevel) { return "LV." + std::to_string(openLevel); }

int FirstFreeSlot(const std::vector<const SlotState*>& slots)
{
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // A null entry is skipped but still counts, so the result is a position in the list passed
        // in.
        if (slots[i] != nullptr && IsSlotEnable(*slots[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace CarRules
