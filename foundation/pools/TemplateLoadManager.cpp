#include "foundation/pools/TemplateLoadManager.h"

namespace TemplateLoadManager {

std::optional<engine::Json> LoadToMemory(std::string_view strPath)
{
    if (!engine::Templates::Exists(strPath)) {
        return std::nullopt;
    }
    return engine::Templates::Load(strPath);
}

engine::GameObject* CloneObject(const engine::GameObject& g, engine::GameObject* parent)
{
    return engine::Instantiate(g, parent);
}

} // namespace TemplateLoadManager
