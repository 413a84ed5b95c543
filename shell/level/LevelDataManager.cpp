/*
 * Turns level JSON from the resources or the server into GameLevelConfig records and tracks which
 * one is being played. The two refresh methods fill maps keyed by levelId; GetLevelConfig searches
 * these before it falls back to resources and then to a default record. LevelRun makes the
 * looked-up record current, while DebugRun takes one directly from its caller. Mapping failures
 * travel as a null record with an error text that starts with the source.
 */
#include "shell/level/LevelDataManager.h"

#include "shell/level/LevelConfigEncryptor.h"

#include "services/GameData.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/text/Format.h"

namespace {

// Maps one record's JSON text; source names it in the error.
LevelConfigResult MapText(std::string_view text, const std::string& source)
{
    // A new record for each call, so one that was only partly filled when mapping failed is
    // dropped and never reaches a table.
    auto record = std::make_shared<GameLevelConfig>();
    std::string error;
    if (!engine::FromJsonText(text, *record, &error)) {
        return {nullptr, source + ": " + error};
    }
    return {std::move(record), {}};
}

// Counterpart of MapText for an element that is already parsed, such as one entry of the array in
// SetRefreshConfig.
LevelConfigResult MapRecord(const engine::Json& json, const std::string& source)
{
    auto record = std::make_shared<GameLevelConfig>();
    std::string error;
    if (!engine::FromJson(json, *record, &error)) {
        return {nullptr, source + ": " + error};
    }
    return {std::move(record), {}};
}

LevelConfigResult DefaultRecord(std::int32_t levelId)
{
    auto record = std::make_shared<GameLevelConfig>();
    record->levelId = levelId;
    return {std::move(record), {}};
}

std::shared_ptr<GameLevelConfig> Find(const std::map<std::int32_t, std::shared_ptr<GameLevelConfig>>& table,
                                      std::int32_t levelId)
{
    const auto found = table.find(levelId);
    return found == table.end() ? nullptr : found->second;
}

} // namespace

LevelConfigResult LevelDataManager::GetLevelConfig(std::int32_t levelId, bool isStory)
{
    // Story levels return before the remote tables are consulted, so a downloaded level 5 does not
    // replace story level 5.
    if (isStory) {
        const std::string path = engine::Format(kStoryPath, levelId);
        const std::optional<std::string> text = engine::Resources::LoadText(path);
        if (!text) {
            // Nothing calls for a story level that is not shipped; play the default rather than nothing.
            return DefaultRecord(levelId);
        }
        return MapText(*text, path);
    }
    if (!_remoteLevelConfigs.empty()) {
        if (std::shared_ptr<GameLevelConfig> record = Find(_remoteLevelConfigs, levelId)) {
            return {std::move(record), {}};
        }
    }
    if (!_remoteLevel2.empty()) {
        if (std::shared_ptr<GameLevelConfig> record = Find(_remoteLevel2, levelId)) {
            return {std::move(record), {}};
        }
    }
    const std::string path = engine::Format(kLevelPath, levelId);
    if (const std::optional<std::string> text = engine::Resources::TryLoadText(path)) {
        return MapText(LevelConfigEncryptor::DecryptString(*text), path);
    }
    return DefaultRecord(levelId);
}

LevelConfigResult LevelDataManager::LevelRun(std::int32_t levelId, bool isStory)
{
    // Cleared before the lookup, so the flag is off even when the lookup fails and the old record
    // stays current.
    _isDebugRun = false;
    LevelConfigResult result = GetLevelConfig(levelId, isStory);
    if (result.Ok()) {
        m_CurrentLevelConfig = result.config;
    }
    return result;
}

void LevelDataManager::DebugRun(std::shared_ptr<GameLevelConfig> levelConfig)
{
    m_CurrentLevelConfig = std::move(levelConfig);
    _isDebugRun = true;
}

std::optional<std::string> LevelDataManager::SetRefreshConfig(std::string_view json)
{
    const engine::JsonParseResult parsed = engine::ParseJson(json);
    std::optional<std::string> error;
    if (!parsed.Ok()) {
        error = "LevelConfig: " + parsed.error;
    } else if (!parsed.value.is_array()) {
        // An empty array passes this test, stores nothing and reports no error.
        error = "LevelConfig: the entry is not a JSON array of level records";
    } else {
        // Stops at the first bad record. If the second of three fails, the first stays stored, the
        // third is not read and the error starts with "LevelConfig[1]".
        for (std::size_t i = 0; i < parsed.value.size(); ++i) {
            LevelConfigResult record = MapRecord(parsed.value[i], "LevelConfig[" + std::to_string(i) + "]");
            if (!record.Ok()) {
                error = record.error;
                break;
            }
            // std::move is only a cast here, so levelId is still readable for the key; the pointer
            // is taken over by the assignment itself. A repeated levelId replaces the earlier
            // record.
            _remoteLevel2[record.config->levelId] = std::move(record.config);
        }
    }
    if (error) {
        engine::Log::Error(*error);
    }
    return error;
}

std::optional<std::string> LevelDataManager::SetRefreshConfig2(std::string_view json)
{
    const std::string text = GameData::DebugMode() ? std::string(json) : LevelConfigEncryptor::DecryptString(json);
    LevelConfigResult record = MapText(text, "downloaded level content");
    if (!record.Ok()) {
        engine::Log::Error(record.error);
        return record.error;
    }
    // The key comes from the mapped record, not from the caller, and an earlier download of the
    // same level is replaced.
    _remoteLevelConfigs[record.config->levelId] = std::move(record.config);
    return std::nullopt;
}

// Drops only this object's references; a record that a caller still holds through its shared
// pointer stays alive.
void LevelDataManager::Reset()
{
    m_CurrentLevelConfig.reset();
    _isDebugRun = false;
    _remoteLevelConfigs.clear();
    _remoteLevel2.clear();
}
