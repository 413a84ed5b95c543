#include "home/GuidanceManager.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace {

const engine::Json* GuidanceOf(const std::optional<engine::Json>& config)
{
    const engine::Json* list = config ? engine::FindMember(*config, "Guiance") : nullptr;
    return list != nullptr && list->is_array() ? list : nullptr;
}

} // namespace

void GuidanceManager::TryPraseGuidanceConfig(std::string_view guidanceConfig)
{
    const std::optional<engine::Json> given = engine::TryParseJson(guidanceConfig);
    if (const engine::Json* list = GuidanceOf(given)) {
        m_GuidanceList = *list;
        return;
    }
    if (const std::optional<std::string> text = engine::Resources::TryLoadText(kShippedConfigPath)) {
        const std::optional<engine::Json> shipped = engine::TryParseJson(*text);
        if (const engine::Json* list = GuidanceOf(shipped)) {
            m_GuidanceList = *list;
            return;
        }
    }
    engine::Log::Error("GuidanceManager: no guidance list in the configuration or in Configs/Guidance");
}
