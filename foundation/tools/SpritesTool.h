#pragma once
// Sprite look-up by atlas and name, the one way screens fetch icons; atlases live under "SpriteAtlas/".

#include <memory>
#include <string>
#include <string_view>

namespace engine {
struct Sprite;
}

namespace SpritesTool {

/// The resource folder of all sprite atlases.
inline constexpr std::string_view AtlasPath = "SpriteAtlas/";

/// The sprite of that name in the atlas of that name, or null. Without bUseStorage the atlas is loaded
/// by path on every call; with it the atlas is kept in the atlas map until Clear, and a missing atlas
/// is reported through the debug log (and not kept).
std::shared_ptr<const engine::Sprite> GetSpriteByName(std::string_view SpriteName, std::string_view AtlasName,
                                                      bool bUseStorage = false);
/// Creates the atlas map if it does not exist.
void InitSpriteMap();
/// A sprite by resource path, or null.
std::shared_ptr<const engine::Sprite> GetApriteFromResources(std::string_view path);
/// Empties the atlas map, if it exists.
void Clear();
/// Number of atlases kept in the map (0 without a map).
std::size_t StoredAtlasCount();

} // namespace SpritesTool
