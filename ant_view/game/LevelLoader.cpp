/*
 * Turns a level name into a parsed level record in two steps, a text lookup and then JSON reading.
 * A failure at either step is logged and ends in an empty optional, so the caller needs just one
 * check.
 */
#include "ant_view/game/LevelLoader.h"

#include "ant_logic/level/AntLevelJson.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace LevelLoader {

std::optional<AntLevelConfig> LoadFromResources(const std::string& name)
{
    const std::string path = "Configs/Ant/" + name;
    const std::optional<std::string> text = engine::Resources::TryLoadText(path);
    if (!text) {
        engine::Log::Error("[Ant] 关卡 Resources/Configs/Ant/" + name + " 不存在");
        return std::nullopt;
    }
    AntLevelReadResult read = AntLevelJson::Read(*text);
    if (!read.Level) {
        engine::Log::Error("[Ant] 关卡 Resources/Configs/Ant/" + name + " 无法读取为关卡记录:" + read.Error);
        return std::nullopt;
    }
    return std::move(read.Level);
}

} // namespace LevelLoader
