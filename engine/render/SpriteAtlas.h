#pragma once
// Sprite atlases: sprites packed in one texture, looked up by name. An atlas resource
// ("SpriteAtlas/ImgAtlas" is resources/SpriteAtlas/ImgAtlas.json) is JSON:
//
//   {"texture": {"name": "ImgAtlas", "width": 1024, "height": 1024}, "pixelsPerUnit": 100,
//    "sprites": ["Items_1",
//                {"name": "icon_gold", "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5],
//                 "border": [0, 0, 0, 0], "padding": [0, 0, 0, 0], "pixelsPerUnit": 100}]}
//
// A sprite given by name only has no size (headless, its picture does not matter). A sprite resource
// for Sprites::Load is one such object on its own; its picture is the ".png" beside it, when there is one.
//
// The atlases directly under "SpriteAtlas/" are shared: a sprite that a template names without its atlas
// ("icon_gold") is looked up in them (Sprites::Find), the atlases taken in name order.

#include "engine/json/Json.h"
#include "engine/render/Sprite.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Named sprites of one texture.
class SpriteAtlas {
public:
    /// The atlas at a resource path (read once); null with a warning when missing or broken.
    static std::shared_ptr<const SpriteAtlas> Load(std::string_view path);
    /// An atlas from its JSON description; null with error set when broken.
    static std::shared_ptr<const SpriteAtlas> FromJson(const Json& description, std::string name, std::string& error);
    /// Forgets loaded atlases.
    static void ClearCache();

    const std::string& Name() const { return m_Name; }
    /// The sprite of that name, or null.
    std::shared_ptr<const Sprite> GetSprite(std::string_view name) const;
    std::size_t SpriteCount() const { return m_Sprites.size(); }
    /// Names in the order the atlas lists them.
    const std::vector<std::string>& SpriteNames() const { return m_Order; }

private:
    std::string m_Name;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> m_Sprites;
    std::vector<std::string> m_Order;
};

namespace Sprites {

/// A sprite described by a resource (see above), over the picture beside it; null with a warning when the
/// description is missing or broken.
std::shared_ptr<const Sprite> Load(std::string_view path);
/// The sprite of that name in the shared atlases, or null (the first atlas in name order that holds the
/// name wins). The index is made once per resources folder.
std::shared_ptr<const Sprite> FindInAtlases(std::string_view name);

} // namespace Sprites

} // namespace engine
