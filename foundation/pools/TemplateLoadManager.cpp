/*
 * Passes material, template and copy requests on to the engine.
 */
#include "foundation/pools/TemplateLoadManager.h"

#include "engine/render/Material.h"

namespace TemplateLoadManager {

void TemplateLoadStuff() { m_BloonExtraMeterial = engine::Material::Load("BloonMaterials/Balloon_OutLine"); }

std::optional<engine::Json> LoadToMemory(std::string_view strPath)
{
    // Checking first turns a missing path into an empty result, which ObjectPool tests before it
    // makes any copy.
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
