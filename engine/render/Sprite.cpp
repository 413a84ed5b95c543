/*
 * Works out a sprite's world size and texture coordinates, and finds sprites by name. A lookup
 * tries the shared registry, then the built-in shapes, then the shared atlases. Named adds a last
 * resort, an empty sprite that carries just the name.
 */
#include "engine/render/Sprite.h"

#include "engine/render/BuiltInShapes.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

#include <map>

namespace engine {

Vector2 Sprite::WorldSize() const
{
    // Zero or negative pixels per unit count as 100, which avoids dividing by zero.
    const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return rect.Size() / ppu;
}

Vector4 Sprite::OuterUV() const
{
    if (texture == nullptr || texture->Width() <= 0 || texture->Height() <= 0) {
        return {0.0f, 0.0f, 1.0f, 1.0f};
    }
    const auto w = static_cast<float>(texture->Width());
    const auto h = static_cast<float>(texture->Height());
    return {rect.XMin() / w, rect.YMin() / h, rect.XMax() / w, rect.YMax() / h};
}

Vector4 Sprite::InnerUV() const
{
    if (texture == nullptr || texture->Width() <= 0 || texture->Height() <= 0) {
        // Without a sized texture the sprite's area is taken as the whole 0 to 1 range, as in
        // OuterUV, so the border becomes a share of the rect: 10 pixels of a 40-pixel width give
        // 0.25. An empty side divides by 1 instead of 0.
        const float w = rect.width > 0.0f ? rect.width : 1.0f;
        const float h = rect.height > 0.0f ? rect.height : 1.0f;
        return {border.x / w, border.y / h, 1.0f - border.z / w, 1.0f - border.w / h};
    }
    const auto w = static_cast<float>(texture->Width());
    const auto h = static_cast<float>(texture->Height());
    // For a 100-pixel-wide texture, a rect from x 10 to 50 with side borders of 4 gives u from
    // 0.14 to 0.46.
    return {(rect.XMin() + border.x) / w, (rect.YMin() + border.y) / h, (rect.XMax() - border.z) / w,
            (rect.YMax() - border.w) / h};
}

namespace Sprites {

namespace {

std::map<std::string, std::shared_ptr<const Sprite>, std::less<>>& Registry()
{
    static std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
    return sprites;
}

} // namespace

void Register(std::shared_ptr<const Sprite> sprite)
{
    if (sprite != nullptr) {
        // std::move is just a cast here; the pointer is emptied inside the assignment, after its
        // name has served as the key.
        Registry()[sprite->name] = std::move(sprite);
    }
}

std::shared_ptr<const Sprite> Find(std::string_view name)
{
    auto& registry = Registry();
    const auto it = registry.find(name);
    if (it != registry.end()) {
        return it->second;
    }
    // Built-in shapes are drawn the first time they are asked for.
    if (std::shared_ptr<const Sprite> shape = BuiltInShapes::Make(name)) {
        // Kept in the registry so that later lookups share this one shape until Clear. A sprite
        // registered earlier under the same name has already won above.
        registry.emplace(std::string(name), shape);
        return shape;
    }
    return FindInAtlases(name);
}

std::shared_ptr<const Sprite> Named(std::string_view name)
{
    if (name.empty()) {
        return nullptr;
    }
    if (auto found = Find(name)) {
        return found;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(name);
    return sprite;
}

void Clear() { Registry().clear(); }

} // namespace Sprites

} // namespace engine
