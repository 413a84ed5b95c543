/*
 * Keeps the remote configuration texts in memory and in EncryptSet, and turns some of them into
 * lookup tables. Init reads the version map first, because its types decide which entries are
 * loaded, and then rebuilds three tables from those entries. SaveConfig writes memory and store
 * together, and removals go through UpdateDataVersion, which blanks the entries and rewrites the
 * version map. Level files take a separate path: UpdateRemoteLevels writes them and lists their
 * numbers, and LoadRemoteLevel reads listed ones back.
 */
#include "services/RemoteConfig.h"

#include "services/EncryptSet.h"
#include "services/RemoteConfigType.h"
#include "services/Utils.h"

#include "engine/core/Application.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/text/Parse.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

std::string EntryKey(std::string_view type) { return "rmt_" + std::string(type); }

// Unreadable text counts as 0, so callers cannot tell it from a written "0".
std::int32_t IntOrZero(std::string_view text)
{
    std::int32_t value = 0;
    return engine::TryParseInt(text, value) ? value : 0;
}

// The "config" text of a derived entry; nothing when the entry is empty, not an object or without it.
std::optional<std::string> ConfigText(std::string_view type)
{
    const std::string entry = RemoteConfig::GetConfig(type);
    if (entry.empty()) {
        return std::nullopt;
    }
    const engine::JsonParseResult parsed = engine::ParseJson(entry);
    if (!parsed.Ok()) {
        engine::Log::Error(std::string(type) + ": " + parsed.error);
        return std::nullopt;
    }
    const engine::Json* config = engine::FindMember(parsed.value, "config");
    if (config == nullptr) {
        return std::nullopt;
    }
    return engine::JsonScalarText(*config);
}

// A style list "style#count|style#count"; nothing when a piece is not exactly two parts.
std::optional<std::vector<LevelAdjustStyle>> StyleList(std::string_view text)
{
    std::vector<LevelAdjustStyle> list;
    // Empty text is a valid list without styles, unlike a malformed one, which gives nothing.
    if (text.empty()) {
        return list;
    }
    for (const std::string_view piece : StringTools::detail::SplitKeepEmpty(text, '|')) {
        const std::vector<std::string_view> parts = StringTools::detail::SplitKeepEmpty(piece, '#');
        if (parts.size() != 2) {
            engine::Log::Error("LevelAdjust: the style \"" + std::string(piece) + "\" is not a style and a count");
            return std::nullopt;
        }
        // A count that does not parse becomes 0 and keeps its style: "a#3|b#x" gives a with 3 and
        // b with 0.
        list.push_back({std::string(parts[0]), IntOrZero(parts[1])});
    }
    return list;
}

std::filesystem::path RemoteLevelFolder()
{
    const engine::Application* app = engine::Application::Instance();
    // Without an Application instance the folder is relative to the working directory.
    return (app != nullptr ? app->DataDir() : std::filesystem::path(".")) / "remote_levels";
}

} // namespace

void RemoteConfig::Init()
{
    ConfigMap.clear();
    for (const auto& [type, version] : LoadDataVersion()) {
        if (ConfigMap.find(type) == ConfigMap.end()) {
            ConfigMap.emplace(type, EncryptSet::GetString(EntryKey(type), ""));
        }
    }
    // The rebuilds read ConfigMap through GetConfig, so they must follow the loop that fills it.
    // AdjustLevels is not touched here; LoadAdjustLevels builds it.
    RebuildRemoteLevels();
    RebuildBackHomeLevels();
    RebuildLevelHardLevels();
}

// Returns a copy, so the caller's text survives a later save or removal of the entry.
std::string RemoteConfig::GetConfig(std::string_view type)
{
    const auto it = ConfigMap.find(std::string(type));
    return it == ConfigMap.end() ? std::string() : it->second;
}

void RemoteConfig::SaveConfig(std::string_view type, std::string_view text)
{
    // The map is updated before the rebuilds below, because they read the new text back from it.
    ConfigMap[std::string(type)] = std::string(text);
    EncryptSet::SetString(EntryKey(type), text);
    // Just these two tables follow a save. RemoteLevels is extended by UpdateRemoteLevels, and
    // AdjustLevels waits for LoadAdjustLevels.
    if (type == RemoteConfigType::BackHome) {
        RebuildBackHomeLevels();
    } else if (type == RemoteConfigType::LevelHard) {
        RebuildLevelHardLevels();
    }
}

FlatTextMap<std::string, std::int32_t> RemoteConfig::LoadDataVersion()
{
    FlatTextMap<std::string, std::int32_t> versions;
    const std::string text = EncryptSet::GetString(RMT_DATAVERSION_KEY, "");
    if (text.empty()) {
        return versions;
    }
    std::string error;
    const engine::JsonParseResult parsed = engine::ParseJson(text);
    if (!parsed.Ok()) {
        error = parsed.error;
    } else if (!parsed.value.is_object()) {
        error = "not a JSON object";
    } else {
        for (const auto& [type, version] : parsed.value.items()) {
            std::int32_t value = 0;
            std::string why;
            if (!engine::FromJson(version, value, &why)) {
                error = "version of \"" + type + "\": " + why;
                break;
            }
            versions.emplace(type, std::int32_t{value});
        }
    }
    if (!error.empty()) {
        // Blanking the stored text means the same fault is not met again on the next load, which
        // starts from an empty map.
        EncryptSet::SetString(RMT_DATAVERSION_KEY, "");
        engine::Log::Warning("RemoteConfig: the stored versions cannot be read: " + error);
    }
    return versions;
}

void RemoteConfig::UpdateDataVersion(const FlatTextMap<std::string, std::int32_t>& remoteDataVersion,
                                     const std::vector<std::string>& rmvKeys)
{
    if (remoteDataVersion.empty() && rmvKeys.empty()) {
        return;
    }
    // With A:1 and B:2 stored, A:3 and C:1 given, and B and C removed, the map written back is A:3
    // alone.
    FlatTextMap<std::string, std::int32_t> versions = LoadDataVersion();
    bool changed = false;
    for (const std::string& type : rmvKeys) {
        if (versions.erase(type) > 0) {
            changed = true;
        }
        // The entry is checked apart from the version, so one that was saved without a version can
        // be removed too.
        if (ConfigMap.find(type) != ConfigMap.end()) {
            // Saving "" blanks the stored text and empties a derived table. It must come before
            // the erase, since SaveConfig puts the type back into ConfigMap.
            SaveConfig(type, "");
            ConfigMap.erase(type);
        }
    }
    if (!remoteDataVersion.empty()) {
        // Given versions count as a change without being compared, so the map is rewritten even
        // when they equal the stored ones.
        changed = true;
        for (const auto& [type, version] : remoteDataVersion) {
            // A type the same reply disables ends without a version, whatever version it was sent with.
            if (std::find(rmvKeys.begin(), rmvKeys.end(), type) == rmvKeys.end()) {
                versions[type] = version;
            }
        }
    }
    if (changed) {
        engine::Json object = engine::Json::object();
        for (const auto& [type, version] : versions) {
            object[type] = version;
        }
        EncryptSet::SetString(RMT_DATAVERSION_KEY, engine::DumpJson(object));
    }
}

void RemoteConfig::RemoveConfig(std::string_view type) { UpdateDataVersion({}, {std::string(type)}); }

void RemoteConfig::Clear()
{
    // The names are copied out first, because UpdateDataVersion erases from ConfigMap while it
    // walks this list.
    std::vector<std::string> types;
    for (const auto& [type, version] : LoadDataVersion()) {
        types.push_back(type);
    }
    // Adds the entries that have no version, so that their stored text is blanked as well.
    for (const auto& [type, text] : ConfigMap) {
        if (std::find(types.begin(), types.end(), type) == types.end()) {
            types.push_back(type);
        }
    }
    UpdateDataVersion({}, types);
    ConfigMap.clear();
}

bool RemoteConfig::NeedBackHome(std::int32_t level)
{
    return std::find(BackHomeLevels.begin(), BackHomeLevels.end(), level) != BackHomeLevels.end();
}

std::int32_t RemoteConfig::GetLevelHard(std::int32_t level)
{
    const auto it = LevelHardLevels.find(level);
    return it == LevelHardLevels.end() ? 0 : it->second;
}

// The pointer refers into AdjustLevels, so it holds only until LoadAdjustLevels or ResetStatics
// clears that map. A level that is not listed gives null.
const LevelAdjustSource* RemoteConfig::GetLevelAdjust(std::int32_t level)
{
    const auto it = AdjustLevels.find(level);
    return it == AdjustLevels.end() ? nullptr : &it->second;
}

void RemoteConfig::RebuildRemoteLevels()
{
    RemoteLevels.clear();
    const std::string text = GetConfig(RemoteConfigType::LevelConfig);
    if (text.empty()) {
        return;
    }
    // This entry is the bare list, with no JSON around it: "12|15" gives 12 and 15. It is the form
    // UpdateRemoteLevels returns.
    for (const std::string_view piece : StringTools::detail::SplitKeepEmpty(text, '|')) {
        RemoteLevels.push_back(IntOrZero(piece));
    }
}

void RemoteConfig::RebuildBackHomeLevels()
{
    // Clearing comes before the read, so a removed or unreadable entry leaves an empty table and
    // not the previous levels.
    BackHomeLevels.clear();
    const std::optional<std::string> config = ConfigText(RemoteConfigType::BackHome);
    if (!config) {
        return;
    }
    for (const std::string_view piece : StringTools::detail::SplitKeepEmpty(*config, '|')) {
        BackHomeLevels.push_back(IntOrZero(piece));
    }
}

void RemoteConfig::RebuildLevelHardLevels()
{
    LevelHardLevels.clear();
    const std::optional<std::string> config = ConfigText(RemoteConfigType::LevelHard);
    if (!config) {
        return;
    }
    for (const std::string_view piece : StringTools::detail::SplitKeepEmpty(*config, '|')) {
        const std::vector<std::string_view> parts = StringTools::detail::SplitKeepEmpty(piece, '#');
        // "12#2" gives level 12 the mark 2. A piece with fewer than two parts is filed as level 0
        // with mark 0, parts after the second are ignored, and a repeated level keeps its last
        // mark.
        const std::int32_t level = parts.size() >= 2 ? IntOrZero(parts[0]) : 0;
        const std::int32_t hard = parts.size() >= 2 ? IntOrZero(parts[1]) : 0;
        LevelHardLevels[level] = hard;
    }
}

void RemoteConfig::LoadAdjustLevels()
{
    AdjustLevels.clear();
    const std::string entry = GetConfig(RemoteConfigType::LevelAdjust);
    if (entry.empty()) {
        return;
    }
    std::map<std::string, LevelAdjustConfig> configs;
    std::string error;
    if (!engine::FromJsonText(entry, configs, &error)) {
        engine::Log::Error("LevelAdjust: " + error);
        return;
    }
    for (const auto& [levelText, config] : configs) {
        const std::int32_t level = IntOrZero(levelText);
        // 0 stands for a key that is not a number, so such a key is passed over.
        if (level == 0) {
            continue;
        }
        // Keys are distinct as text, so a clash means two spellings of one number. The first in
        // text order is kept.
        if (AdjustLevels.count(level) != 0) {
            engine::Log::Warning("AdjustLevels->duplicate level:" + std::to_string(level));
            continue;
        }
        LevelAdjustSource source;
        source.Level = level;
        source.Version = config.Version;
        source.Time = config.Time;
        source.Unit = IntOrZero(config.Unit);
        source.Goal = IntOrZero(config.Goal);
        std::optional<std::vector<LevelAdjustStyle>> units = std::vector<LevelAdjustStyle>{};
        // Unit and Goal each hold either a number or a style list. "5" sets Unit to 5 and skips
        // the list, while "a#2|b#1" reads as 0 and is split into two styles.
        if (source.Unit == 0) {
            units = StyleList(config.Unit);
        }
        std::optional<std::vector<LevelAdjustStyle>> goals = std::vector<LevelAdjustStyle>{};
        // Goal is not split once Unit has failed, so a level logs at most one style error.
        if (units && source.Goal == 0) {
            goals = StyleList(config.Goal);
        }
        // One malformed list drops this level, and the loop goes on with the others.
        if (!units || !goals) {
            continue;
        }
        if (!units->empty()) {
            source.Units = std::move(units);
        }
        if (!goals->empty()) {
            source.Goals = std::move(goals);
        }
        AdjustLevels.emplace(level, std::move(source));
    }
}

std::string RemoteConfig::UpdateRemoteLevels(std::string_view json)
{
    const engine::JsonParseResult parsed = engine::ParseJson(json);
    const engine::Json* levels = parsed.Ok() ? engine::FindMember(parsed.value, "levels") : nullptr;
    if (levels == nullptr || !levels->is_array()) {
        engine::Log::Error("Invalid remote level configs!");
        return {};
    }
    const std::filesystem::path folder = RemoteLevelFolder();
    std::error_code ec;
    // The error_code overload reports a failure through ec where the other would throw.
    std::filesystem::create_directories(folder, ec);
    std::string joined;
    for (const engine::Json& levelObject : *levels) {
        const engine::Json* levelMember = engine::FindMember(levelObject, "Level");
        std::int32_t level = 0;
        // An object without an integer "Level" is neither written nor listed, and the rest are
        // still handled.
        if (levelMember == nullptr || !engine::FromJson(*levelMember, level)) {
            continue;
        }
        // The level number is an integer, so the file name cannot leave the folder.
        Utils::SaveFileAsync((folder / std::to_string(level)).string(),
                             Utils::XorString(engine::DumpJson(levelObject)));
        // RemoteLevels holds a number once, but the joined text repeats it: levels 12, 15 and 12
        // add 12 and 15 here and return "12|15|12".
        if (std::find(RemoteLevels.begin(), RemoteLevels.end(), level) == RemoteLevels.end()) {
            RemoteLevels.push_back(level);
        }
        if (!joined.empty()) {
            joined += "|";
        }
        joined += std::to_string(level);
    }
    // The text is not stored here; keeping it as an entry is up to the caller.
    return joined;
}

std::optional<engine::AsyncFile::ReadOperation> RemoteConfig::LoadRemoteLevel(std::int32_t level)
{
    const std::filesystem::path file = RemoteLevelFolder() / std::to_string(level);
    std::error_code ec;
    if (std::find(RemoteLevels.begin(), RemoteLevels.end(), level) == RemoteLevels.end() ||
        !std::filesystem::exists(file, ec)) {
        return std::nullopt;
    }
    // The caller gets an operation of its own, separate from the file read, so that it completes
    // only after the text has been unscrambled.
    engine::AsyncFile::ReadOperation result{engine::AsyncOperation(),
                                            std::make_shared<engine::AsyncFile::ReadResult>()};
    const engine::AsyncFile::ReadOperation read = Utils::LoadFileAsync(file.string());
    // Both operations are captured by value, which keeps their shared results alive after this
    // function returns.
    read.operation.OnCompleted([read, result](const engine::AsyncOperation& op) {
        *result.result = *read.result;
        if (op.Succeeded()) {
            // XorString undoes itself, so this call must match the one in UpdateRemoteLevels.
            result.result->text = Utils::XorString(result.result->text);
        }
        // Completion comes last, once the result is filled in, and passes on whether the read
        // succeeded.
        result.operation.Complete(op.Succeeded());
    });
    return result;
}

void RemoteConfig::ResetStatics()
{
    ConfigMap.clear();
    RemoteLevels.clear();
    BackHomeLevels.clear();
    LevelHardLevels.clear();
    AdjustLevels.clear();
}
