#pragma once
// Where the sailing race's screens and pictures live in the default asset package, and the loader that
// puts a packaged picture on an image (only when it loads).

#include <string>
#include <string_view>

namespace engine {
class Image;
} // namespace engine

namespace SailingRaceAssets {

inline constexpr const char* kPanelPath = "Assets/Modules_Res/Bundles/SailingRace/Prefabs/SailingRacePanel";
inline constexpr const char* kLauncherPath = "Assets/Modules_Res/Bundles/SailingRace/Prefabs/SailingRaceLauncherPanel";
inline constexpr const char* kSpriteFolder = "Assets/Modules_Res/Bundles/SailingRace/Sprites/";

/// The reward box picture of a place index (0: first place, "bx3"; 1: "bx2"; 2: "bx1"); "" for others.
std::string BoxSprite(int rankingIndex);
/// Sets the packaged picture kSpriteFolder + name on image; false (image unchanged) when it does not load.
bool SetSprite(engine::Image* image, std::string_view name);

} // namespace SailingRaceAssets
