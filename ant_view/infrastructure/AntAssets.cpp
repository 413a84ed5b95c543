#include "ant_view/infrastructure/AntAssets.h"

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"

#include <set>
#include <string>

namespace AntAssets {

namespace {

// Material files found, by resources folder and path: every picture cube asks for its colour's
// material, and the engine keeps a loaded material for the run anyway, so a file once found is not
// looked for again. Misses are not kept.
std::set<std::string, std::less<>> g_FoundMaterials;

bool MaterialExists(std::string_view path)
{
    std::string key = engine::Resources::Root().string();
    key += '\n';
    key += path;
    if (g_FoundMaterials.contains(key)) {
        return true;
    }
    if (!engine::Resources::Exists(path)) {
        return false;
    }
    g_FoundMaterials.insert(std::move(key));
    return true;
}

} // namespace

std::shared_ptr<engine::Material> LoadMaterial(std::string_view path)
{
    if (!MaterialExists(path)) {
        return nullptr;
    }
    return engine::Material::Load(path);
}

std::shared_ptr<const engine::Sprite> LoadSprite(std::string_view path)
{
    if (!engine::Resources::Exists(path)) {
        return nullptr;
    }
    return engine::Sprites::Load(path);
}

bool TemplateExists(std::string_view path) { return !path.empty() && engine::Templates::Exists(path); }

void ClearCache() { g_FoundMaterials.clear(); }

} // namespace AntAssets
