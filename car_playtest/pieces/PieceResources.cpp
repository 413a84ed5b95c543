/*
 * Wraps resource loading, child lookup and effect control so that a missing path or an empty
 * handle leads to a null result or no action. Sprites are kept in a map for the life of the
 * program, while materials are requested again on each call.
 */
#include "car_playtest/pieces/PieceResources.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Application.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"

#include <map>
#include <string>

namespace PieceResources {

std::shared_ptr<engine::Material> SharedMaterial(std::string_view path)
{
    return engine::Resources::Exists(path) ? engine::Material::Load(path) : nullptr;
}

std::shared_ptr<engine::Material> OwnMaterial(std::string_view path)
{
    const std::shared_ptr<engine::Material> shared = SharedMaterial(path);
    // Copies the material object, so changes to the copy's own settings do not reach other users
    // of the shared one.
    return shared != nullptr ? std::make_shared<engine::Material>(*shared) : nullptr;
}

std::shared_ptr<const engine::Sprite> Sprite(std::string_view path)
{
    // Every passenger part and slot bar asks for its sprite: read each description once per
    // resources folder (sprites are immutable once loaded).
    static std::map<std::string, std::shared_ptr<const engine::Sprite>, std::less<>> loaded;
    const engine::Application* app = engine::Application::Instance();
    // The folder is part of the key, so the same path under another resources folder gets its own
    // entry.
    std::string key = (app != nullptr ? app->ResourcesDir().string() : std::string()) + "|" + std::string(path);
    if (const auto found = loaded.find(key); found != loaded.end()) {
        return found->second;
    }
    std::shared_ptr<const engine::Sprite> sprite =
        engine::Resources::Exists(path) ? engine::Sprites::Load(path) : nullptr;
    // A null result is stored as well, so a path found missing once stays null for that folder,
    // even if the file appears later.
    loaded.emplace(std::move(key), sprite);
    return sprite;
}

engine::Ref<engine::GameObject> Child(const engine::GameObject& root, std::string_view path)
{
    return engine::Ref<engine::GameObject>(root.Find(path));
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active)
{
    if (object) {
        object->SetActive(active);
    }
}

void AssignMaterial(const engine::Ref<engine::MeshRenderer>& renderer, std::shared_ptr<engine::Material> material)
{
    if (!renderer) {
        return;
    }
    if (material != nullptr) {
        renderer->SetMaterial(std::move(material));
    } else {
        // An empty list takes away the materials the renderer had, so a piece without a material
        // does not keep the old one.
        renderer->SetSharedMaterials({});
    }
}

void Restart(const engine::Ref<engine::ParticleSystem>& effect)
{
    if (effect) {
        // Clears the particles still alive first, so that a second burst does not mix with the
        // remains of the previous one.
        effect->Stop(true, engine::ParticleStopBehavior::StopEmittingAndClear);
        effect->Play(true);
    }
}

} // namespace PieceResources
