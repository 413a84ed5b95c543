#pragma once
// The stored remote configuration: one JSON text per type under "rmt_" + type and the version map
// under "rmt_dataVersion" (both through EncryptSet), kept in memory in ConfigMap, plus the level tables
// derived from the "BackHome", "LevelHard" and "LevelConfig" entries. Only types with a stored version
// are loaded. Main thread only.

#include "services/LevelAdjust.h"

#include "engine/io/AsyncFile.h"
#include "foundation/tools/StringTools.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The remote configuration store.
class RemoteConfig {
public:
    RemoteConfig() = delete;

    static constexpr const char* RMT_DATAVERSION_KEY = "rmt_dataVersion";

    /// Type name to JSON text of the loaded entries.
    static inline FlatTextMap<std::string, std::string> ConfigMap;
    /// Level numbers of downloaded remote levels.
    static inline std::vector<std::int32_t> RemoteLevels;
    /// Levels after which the win flow returns home.
    static inline std::vector<std::int32_t> BackHomeLevels;
    /// Hardness mark by level.
    static inline std::map<std::int32_t, std::int32_t> LevelHardLevels;
    /// Adjusted levels (built by LoadAdjustLevels, which nothing calls).
    static inline std::map<std::int32_t, LevelAdjustSource> AdjustLevels;

    /// Loads every versioned type and rebuilds the derived tables.
    static void Init();
    static void InitConfigMap() { Init(); }
    /// The entry's text; "" for a type not loaded.
    static std::string GetConfig(std::string_view type);
    /// Stores one entry (any type name) and rebuilds its derived table.
    static void SaveConfig(std::string_view type, std::string_view text);
    /// The stored version map; a text that does not read is reset to "" with a warning (the pairs
    /// read before the fault are returned).
    static FlatTextMap<std::string, std::int32_t> LoadDataVersion();
    /// Removes the listed types (version and entry) and merges the given versions of the others.
    static void UpdateDataVersion(const FlatTextMap<std::string, std::int32_t>& remoteDataVersion,
                                  const std::vector<std::string>& rmvKeys);
    static void RemoveConfig(std::string_view type);
    /// Removes every type: no version is left and every loaded entry is stored as "".
    static void Clear();
    /// The tables in memory emptied, as a new process has them (the stored copies stay).
    static void ResetStatics();
    static bool NeedBackHome(std::int32_t level);
    /// The level's hardness mark; 0 when not listed.
    static std::int32_t GetLevelHard(std::int32_t level);
    static const LevelAdjustSource* GetLevelAdjust(std::int32_t level);

    /// Rebuilds AdjustLevels from the "LevelAdjust" entry.
    static void LoadAdjustLevels();
    /// Writes each level object of {"levels": [...]} (with an int "Level") scrambled to
    /// "<data>/remote_levels/<level>" and lists it; the levels joined by "|", or "" for another shape.
    static std::string UpdateRemoteLevels(std::string_view json);
    /// Reads and unscrambles a downloaded level; nothing when it is not listed or has no file.
    static std::optional<engine::AsyncFile::ReadOperation> LoadRemoteLevel(std::int32_t level);

private:
    static void RebuildRemoteLevels();
    static void RebuildBackHomeLevels();
    static void RebuildLevelHardLevels();
};
