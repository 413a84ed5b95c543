#pragma once
// Where the space trip's screens, pictures and physics materials live in the asset package, and the
// loaders that put a packaged picture on an image (only when it loads) and read a material.

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Image;
struct PhysicsMaterial2D;
} // namespace engine

namespace SpaceTripAssets {

inline constexpr const char* kRoot = "Assets/Modules_Res/Bundles/Modules/SpaceTrip/";
inline constexpr const char* kPanelPath = "Assets/Modules_Res/Bundles/Modules/SpaceTrip/Prefabs/SpaceTripPanel";
inline constexpr const char* kRewardPanelPath =
    "Assets/Modules_Res/Bundles/Modules/SpaceTrip/Prefabs/SpaceTripRewardPanel";
inline constexpr const char* kBadgePath = "Assets/Modules_Res/Bundles/Modules/SpaceTrip/Prefabs/BottomSpaceTrip";
inline constexpr const char* kMaterial0 =
    "Assets/Modules_Res/Bundles/Modules/SpaceTrip/Materials/SpaceTripPhyMaterial0";
inline constexpr const char* kMaterial1 =
    "Assets/Modules_Res/Bundles/Modules/SpaceTrip/Materials/SpaceTripPhyMaterial1";
inline constexpr const char* kSpriteFolder = "Assets/Modules_Res/Bundles/Modules/SpaceTrip/Sprites/";

/// Sets the packaged picture kSpriteFolder + name on image; false (image unchanged) when it does not load.
bool SetSprite(engine::Image* image, std::string_view name);
/// The packaged material at path; null, with a warning, when it is missing or does not read.
std::shared_ptr<const engine::PhysicsMaterial2D> LoadMaterial(std::string_view path);

} // namespace SpaceTripAssets
