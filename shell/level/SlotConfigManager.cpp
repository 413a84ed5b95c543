/*
 * Loads the slot table on first use, keeps it in memory and answers lookups by level and slot
 * index. The queries all come down to GetSlotConfigsByLevel, which gets the table from
 * LoadAllSlotConfigs. Reading is all or nothing: the helpers throw SlotTableError at the first bad
 * entry, and the loader turns that into one log message and a null result. Failed lookups log and
 * return nullopt.
 */
#include "shell/level/SlotConfigManager.h"

#include "shell/level/GameLevelConfig.h"

#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/text/Format.h"
#include "engine/text/Parse.h"

#include <string>

namespace {

// A bad entry of the table: the message, and where it was met (what the log prints after the line break).
struct SlotTableError {
    std::string message;
    std::string where;
};

// A required member of an object, read with the mapper's rules for its type.
template <class T>
T Required(const engine::Json& object, const char* key, const std::string& where)
{
    const engine::Json* member = engine::FindMember(object, key);
    if (member == nullptr || member->is_null()) {
        throw SlotTableError{std::string("missing key \"") + key + "\"", where};
    }
    T value{};
    std::string error;
    if (!engine::JsonTraits<T>::Read(*member, value, error)) {
        throw SlotTableError{std::string("key \"") + key + "\": " + error, where};
    }
    return value;
}

const engine::Json& RequiredObject(const engine::Json& value, const std::string& what, const std::string& where)
{
    if (!value.is_object()) {
        throw SlotTableError{what + " is not an object", where};
    }
    return value;
}

LevelSlotConfigs ReadRange(const engine::Json& element, std::size_t position)
{
    // Grows with the depth of the entry: a fault in slot 5 of the fourth range is reported at
    // SlotConfig[3].slotConfigs["5"].
    const std::string where = "  at SlotConfig[" + std::to_string(position) + "]";
    RequiredObject(element, "the range", where);
    LevelSlotConfigs range;
    range.startLevel = Required<std::int32_t>(element, "startLevel", where);
    range.endLevel = Required<std::int32_t>(element, "endLevel", where);
    const engine::Json* slots = engine::FindMember(element, "slotConfigs");
    if (slots == nullptr || slots->is_null()) {
        throw SlotTableError{"missing key \"slotConfigs\"", where};
    }
    RequiredObject(*slots, "\"slotConfigs\"", where);
    for (const auto& [name, value] : slots->items()) {
        int index = 0;
        // A name that is not an integer is passed over before its value is checked, so such a
        // member may hold anything without failing the table.
        if (!engine::TryParseInt(name, index)) {
            continue;
        }
        const std::string slotWhere = where + ".slotConfigs[\"" + name + "\"]";
        RequiredObject(value, "the slot", slotWhere);
        SlotConfig slot;
        // Required even though lookups go by the member name; an entry without it fails the whole
        // table.
        slot.index = Required<std::int32_t>(value, "index", slotWhere);
        slot.bShow = Required<bool>(value, "bShow", slotWhere);
        slot.openLevel = Required<std::int32_t>(value, "openLevel", slotWhere);
        // A later member whose name reads as the same index replaces the earlier one.
        range.slotConfigs[index] = slot;
    }
    return range;
}

} // namespace

// The pointer leads to the manager's own vector, so ClearCache empties what a caller still holds.
// A failure is not remembered: _isLoaded stays false, and the next call reads the resource and
// logs again.
const std::vector<LevelSlotConfigs>* SlotConfigManager::LoadAllSlotConfigs()
{
    if (_isLoaded) {
        return &_cachedConfigs;
    }
    const std::optional<std::string> text = engine::Resources::TryLoadText(kResourcePath);
    if (!text) {
        engine::Log::Error(std::string("无法加载SlotConfig配置文件: ") + kResourcePath);
        return nullptr;
    }
    const engine::JsonParseResult parsed = engine::ParseJson(*text);
    if (!parsed.Ok()) {
        engine::Log::Error("加载SlotConfig配置时发生错误: " + parsed.error + "\n  at " + kResourcePath);
        return nullptr;
    }
    if (!parsed.value.is_array()) {
        engine::Log::Error("SlotConfig配置文件格式错误：不是有效的JSON数组");
        return nullptr;
    }
    // Built apart from the cache, so a bad entry in a later range leaves _cachedConfigs untouched.
    std::vector<LevelSlotConfigs> table;
    try {
        for (std::size_t i = 0; i < parsed.value.size(); ++i) {
            table.push_back(ReadRange(parsed.value[i], i));
        }
    } catch (const SlotTableError& error) {
        engine::Log::Error("加载SlotConfig配置时发生错误: " + error.message + "\n" + error.where);
        return nullptr;
    }
    _cachedConfigs = std::move(table);
    _isLoaded = true;
    return &_cachedConfigs;
}

// Returns a copy, which outlives ClearCache and can be changed without touching the table. An
// empty map means the level has a range that configures no slots, while nullopt means no range or
// no table.
std::optional<std::map<std::int32_t, SlotConfig>> SlotConfigManager::GetSlotConfigsByLevel(std::int32_t levelId)
{
    const std::vector<LevelSlotConfigs>* table = LoadAllSlotConfigs();
    if (table == nullptr || table->empty()) {
        engine::Log::Warning("未找到SlotConfig配置数据");
        return std::nullopt;
    }
    // Both ends belong to the range, and the first match in table order wins where ranges overlap:
    // with 1-20 before 20-40, level 20 gets the first.
    for (const LevelSlotConfigs& range : *table) {
        if (levelId >= range.startLevel && levelId <= range.endLevel) {
            return range.slotConfigs;
        }
    }
    engine::Log::Warning(engine::Format("未找到关卡 {0} 对应的SlotConfig配置", levelId));
    return std::nullopt;
}

// Each call copies the whole slot map of the level, so a caller that needs several slots does
// better with GetSlotConfigsByLevel. An unlisted slot gives a warning and nullopt, which by the
// table's rule means shown and open.
std::optional<SlotConfig> SlotConfigManager::GetSlotConfigByLevelAndIndex(std::int32_t levelId, std::int32_t slotIndex)
{
    const std::optional<std::map<std::int32_t, SlotConfig>> slots = GetSlotConfigsByLevel(levelId);
    if (!slots) {
        return std::nullopt;
    }
    const auto found = slots->find(slotIndex);
    if (found == slots->end()) {
        engine::Log::Warning(engine::Format("未找到关卡 {0} 中索引 {1} 对应的SlotConfig", levelId, slotIndex));
        return std::nullopt;
    }
    return found->second;
}

// Only levelId is read from the level configuration; its other contents do not affect the result.
std::optional<std::map<std::int32_t, SlotConfig>>
SlotConfigManager::GetSlotConfigsByLevelConfig(const GameLevelConfig* levelConfig)
{
    if (levelConfig == nullptr) {
        engine::Log::Warning("levelConfig为空");
        return std::nullopt;
    }
    return GetSlotConfigsByLevel(levelConfig->levelId);
}

std::optional<SlotConfig> SlotConfigManager::GetSlotConfigByLevelConfigAndIndex(const GameLevelConfig* levelConfig,
                                                                                std::int32_t slotIndex)
{
    if (levelConfig == nullptr) {
        engine::Log::Warning("levelConfig为空");
        return std::nullopt;
    }
    return GetSlotConfigByLevelAndIndex(levelConfig->levelId, slotIndex);
}

// Resetting the flag is what makes the next lookup read the resource again; clearing the vector
// alone would leave an empty table that counts as loaded.
void SlotConfigManager::ClearCache()
{
    _cachedConfigs.clear();
    _isLoaded = false;
}
