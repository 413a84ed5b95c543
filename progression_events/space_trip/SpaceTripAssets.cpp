/*
 * Loads the event's pictures and physics materials from its content package, whose name comes from
 * SpaceTripManager. Both loads are synchronous and report failure through the return value, so
 * callers must check it.
 */
#include "progression_events/space_trip/SpaceTripAssets.h"

#include "progression_events/space_trip/SpaceTripManager.h"
#include "services/content/HotUpdateAssetsManager.h"

#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/physics2d/PhysicsMaterial2D.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace SpaceTripAssets {

bool SetSprite(engine::Image* image, std::string_view name)
{
    // An empty name is refused here, as it would ask the package for the bare folder path.
    if (image == nullptr || name.empty()) {
        return false;
    }
    const std::shared_ptr<const engine::Sprite> sprite = HotUpdateAssetsManager::LoadAssetSync<engine::Sprite>(
        SpaceTripManager::Instance().PackageName, std::string(kSpriteFolder) + std::string(name));
    if (!sprite) {
        return false;
    }
    // Reached only with a loaded sprite, so on failure the image keeps its old picture.
    image->SetSprite(sprite);
    return true;
}

// The material is stored as text and parsed on each call. An absent file and an unreadable one
// both give null, but log different warnings.
std::shared_ptr<const engine::PhysicsMaterial2D> LoadMaterial(std::string_view path)
{
    const auto text = HotUpdateAssetsManager::LoadAssetSync<engine::assets::TextAsset>(
        SpaceTripManager::Instance().PackageName, path);
    if (!text) {
        engine::Log::Warning("[SpaceTrip] the material " + std::string(path) + " is not in the package");
        return nullptr;
    }
    std::string error;
    const std::optional<engine::PhysicsMaterial2D> material = engine::PhysicsMaterial2D::FromText(text->text, &error);
    if (!material) {
        engine::Log::Warning("[SpaceTrip] the material " + std::string(path) + " does not read: " + error);
        return nullptr;
    }
    return std::make_shared<const engine::PhysicsMaterial2D>(*material);
}

} // namespace SpaceTripAssets
