#pragma once
// Loads the parking-slot table of the car puzzle once and answers it by level and slot. A table that
// is missing, is not a JSON array or has a bad entry is logged and answered with none, and nothing is
// cached, so the next query tries again. Ranges are searched in table order; the first one holding the
// level answers. Main thread only.

#include "shell/level/SlotConfig.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct GameLevelConfig;

/// Static cache of the slot table.
class SlotConfigManager {
public:
    SlotConfigManager() = delete;

    /// Resource path of the table.
    static constexpr const char* kResourcePath = "Configs/SplitConfig/SlotConfig";

    /// The slot map of the first range holding the level; none (with a warning) when the table is
    /// missing or empty or no range holds the level.
    static std::optional<std::map<std::int32_t, SlotConfig>> GetSlotConfigsByLevel(std::int32_t levelId);
    /// One slot of that map; none (with a warning) when the level or the slot has no entry.
    static std::optional<SlotConfig> GetSlotConfigByLevelAndIndex(std::int32_t levelId, std::int32_t slotIndex);
    /// The same by a record's levelId; a null record logs "levelConfig为空" and answers none.
    static std::optional<std::map<std::int32_t, SlotConfig>>
    GetSlotConfigsByLevelConfig(const GameLevelConfig* levelConfig);
    static std::optional<SlotConfig> GetSlotConfigByLevelConfigAndIndex(const GameLevelConfig* levelConfig,
                                                                        std::int32_t slotIndex);
    /// Forgets the table; the next query loads it again.
    static void ClearCache();

private:
    /// The cached table, loading it on first use; null when it cannot be loaded.
    static const std::vector<LevelSlotConfigs>* LoadAllSlotConfigs();

    static inline std::vector<LevelSlotConfigs> _cachedConfigs;
    static inline bool _isLoaded = false;
};
