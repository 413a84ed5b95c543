/*
 * Gets textures by resource path from the shared texture cache, and builds a new sprite over a
 * texture, which the sprite then keeps alive through its own shared pointer.
 */
#include "engine/render/TextureResources.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace Textures {

std::shared_ptr<Texture2D> Load(std::string_view path)
{
    if (path.empty()) {
        return nullptr;
    }
    return TextureCache::Get().Picture(path);
}

} // namespace Textures

namespace Sprites {

std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot,
                               float pixelsPerUnit)
{
    auto sprite = std::make_shared<Sprite>();
    if (texture != nullptr) {
        sprite->name = texture->Name();
        // An area without a positive width and height means the whole texture: for one of 64 x 32,
        // Rect(0, 0, 64, 32).
        sprite->rect = rect.width > 0.0f && rect.height > 0.0f ? rect
                                                               : Rect(0.0f, 0.0f, static_cast<float>(texture->Width()),
                                                                      static_cast<float>(texture->Height()));
    } else {
        sprite->rect = rect;
    }
    sprite->pivot = pivot;
    // Zero or a negative scale falls back to the default of 100.
    sprite->pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    sprite->texture = std::move(texture);
    return sprite;
}

} // namespace Sprites

} // namespace engine
