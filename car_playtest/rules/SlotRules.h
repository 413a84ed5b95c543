#pragma once
// The state of one parking slot and what it shows. A car holds 3 passengers: Value is the share
// committed to it (at the start of each boarding step), displayValue the share shown so far, AnimCount
// the boarding steps whose rope has not reached the car yet (the slot is quiet at 0 or less).

#include "car_playtest/rules/CarVocabulary.h"

#include <optional>
#include <string>
#include <vector>

namespace CarRules {

/// Passengers a car holds.
inline constexpr float kCarCapacity = 3.0f;
/// A car leaves when its last step has ended with more than this shown.
inline constexpr float kDepartureShown = 2.5f;

struct SlotState {
    /// Claimed: from the moment a car is sent to it until it is cleared.
    bool IsDirty = false;
    /// No car stands in it: true after a clear, false from the car's landing.
    bool IsEmpty = true;
    float Value = 0.0f;
    /// Position in the row.
    int Index = 0;
    /// Opens at a later level.
    bool isLocked = false;
    /// Exists in this level.
    bool isShowed = true;
    float displayValue = 0.0f;
    int AnimCount = 0;
    /// Colour of the car it holds (flying to it or standing in it); none without a car.
    std::optional<BlockColor> heldColor;
};

/// Usable in the level: not locked and shown.
bool IsSlotAvailable(const SlotState& slot);
/// Free for a car: not claimed, not locked, shown.
bool IsSlotEnable(const SlotState& slot);
/// The departure test: more than 2.5 shown.
bool IsComplete(const SlotState& slot);
/// Quiet: no rope under way.
bool IsQuiet(const SlotState& slot);

/// Everything back to an empty, unclaimed slot.
void ClearSlotState(SlotState& slot);
/// Shown and locked from the slot table's entry (none: open and shown).
void RefreshSlotState(SlotState& slot, int myLevel, std::optional<bool> bShow, int openLevel);

/// "{0}%" with displayValue / 3 x 100 rounded half to even ("33%", "50%", "100%").
std::string SlotPercentText(float displayValue);
/// Width of the progress bar (its height is 21).
float SlotBarWidth(float displayValue);
/// "LV.{0}" with the opening level.
std::string SlotLevelText(int openLevel);

/// The first slot of a list that is free (IsSlotEnable), or -1.
int FirstFreeSlot(const std::vector<const SlotState*>& slots);

} // namespace CarRules
