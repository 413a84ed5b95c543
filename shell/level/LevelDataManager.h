#pragma once
// Finds the level-run record of a level number, holds the record of the current run and the editor's
// play-test flag, and keeps the two tables of level records that arrive from the server.
//
// Lookup order: the story resource "Configs/Story/{n}" (plain JSON) when asked for a story level; else
// the downloaded content (first remote table); else the remote configuration entry "LevelConfig"
// (second remote table); else the resource "Configs/Level/{n}", deciphered (plain JSON loads too); else
// a new default record with the asked id. Records of the remote tables are the stored instances, not
// copies. A record that does not map is not replaced by a default: the mapper's error comes back to
// the caller, who decides (the level run falls back; the level-map refresh stops that reply's merge).
//
// The play-test flag, once set by DebugRun, stays set for the rest of the process (only a normal
// set-up clears it, and the level run runs one only while it is off). Main thread only.

#include "shell/level/GameLevelConfig.h"

#include "foundation/tools/Singleton.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// A looked-up record, or the mapper's error when the record's text does not map.
struct LevelConfigResult {
    std::shared_ptr<GameLevelConfig> config;
    std::string error;

    bool Ok() const { return error.empty(); }
};

/// Plain lazily created singleton.
class LevelDataManager : public Kestrel::Tools::Singleton<LevelDataManager> {
public:
    static constexpr const char* kStoryPath = "Configs/Story/{0}";
    static constexpr const char* kLevelPath = "Configs/Level/{0}";

    /// The record of the current run; null until the first set-up or play-test.
    const std::shared_ptr<GameLevelConfig>& CurrentLevelConfig() const { return m_CurrentLevelConfig; }
    void SetCurrentLevelConfig(std::shared_ptr<GameLevelConfig> config) { m_CurrentLevelConfig = std::move(config); }
    /// The current record's levelId (0 without one).
    std::int32_t LevelId() const { return m_CurrentLevelConfig ? m_CurrentLevelConfig->levelId : 0; }
    /// The play-test flag.
    bool IsDebugRun() const { return _isDebugRun; }

    /// The lookup above. Never none for a normal level; an error only when a record does not map.
    LevelConfigResult GetLevelConfig(std::int32_t levelId, bool isStory);
    /// Clears the play-test flag and makes GetLevelConfig(levelId, isStory) the current record; on a
    /// mapping error the current record stays and the error comes back.
    LevelConfigResult LevelRun(std::int32_t levelId, bool isStory);
    /// Makes the record current and sets the play-test flag.
    void DebugRun(std::shared_ptr<GameLevelConfig> levelConfig);

    /// Stores each record of a JSON array in the second remote table under its levelId, in array
    /// order. A malformed text or record is logged and its error returned; records stored before it stay.
    std::optional<std::string> SetRefreshConfig(std::string_view json);
    /// Stores one level's downloaded content in the first remote table under its levelId: plain JSON in
    /// debug mode, otherwise deciphered first. Errors as for SetRefreshConfig.
    std::optional<std::string> SetRefreshConfig2(std::string_view json);

    /// The two remote tables, by levelId.
    const std::map<std::int32_t, std::shared_ptr<GameLevelConfig>>& RemoteLevelConfigs() const
    {
        return _remoteLevelConfigs;
    }
    const std::map<std::int32_t, std::shared_ptr<GameLevelConfig>>& RemoteLevel2() const { return _remoteLevel2; }

    /// Back to the state of a new process (tests: one process runs many starts).
    void Reset();

private:
    friend class Kestrel::Tools::Singleton<LevelDataManager>;
    LevelDataManager() = default;

    std::shared_ptr<GameLevelConfig> m_CurrentLevelConfig;
    bool _isDebugRun = false;
    std::map<std::int32_t, std::shared_ptr<GameLevelConfig>> _remoteLevelConfigs;
    std::map<std::int32_t, std::shared_ptr<GameLevelConfig>> _remoteLevel2;
};
