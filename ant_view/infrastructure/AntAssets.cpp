#include "ant_view/infrastructure/AntAssets.h"

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"

namespace AntAssets {

std::shared_ptr<engine::Material> LoadMaterial(std::string_view path)
{
    if (!engine::Resources::Exists(path))
        return nullptr;
    return engine::Material::Load(path);
}

std::shared_ptr<const engine::Sprite> LoadSprite(std::string_view path)
{
    if (!engine::Resources::Exists(path))
        return nullptr;
    return engine::Sprites::Load(path);
}

bool TemplateExists(std::string_view path) { return !path.empty() && engine::Templates::Exists(path); }

} // namespace AntAssets
