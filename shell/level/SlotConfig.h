#pragma once
// The parking-slot table of the car puzzle ("Configs/SplitConfig/SlotConfig"): level ranges, each with
// the slots it configures. Read by hand from the JSON tree by SlotConfigManager, not by the mapper:
//
//   [{"startLevel": 1, "endLevel": 20,
//     "slotConfigs": {"5": {"index": 5, "bShow": true, "openLevel": 12}}}]
//
// The member name is the slot index as decimal text; the map is keyed by that name, not by "index".
// A slot without an entry is shown and open.

#include <cstdint>
#include <map>

/// One configured parking slot.
struct SlotConfig {
    std::int32_t index = 0;
    /// The slot is shown.
    bool bShow = true;
    /// The slot stays locked (labelled "LV.{0}" with this level) while the level number is below it.
    std::int32_t openLevel = 0;
};

/// One level range of the slot table; endLevel is inclusive.
struct LevelSlotConfigs {
    std::int32_t startLevel = 0;
    std::int32_t endLevel = 0;
    /// Slot index (the member name parsed as an integer) to its configuration.
    std::map<std::int32_t, SlotConfig> slotConfigs;
};
