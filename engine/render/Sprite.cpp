#include "engine/render/Sprite.h"

#include <map>

namespace engine {

Vector2 Sprite::WorldSize() const
{
    const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return rect.Size() / ppu;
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
        Registry()[sprite->name] = std::move(sprite);
    }
}

std::shared_ptr<const Sprite> Find(std::string_view name)
{
    const auto& registry = Registry();
    const auto it = registry.find(name);
    return it != registry.end() ? it->second : nullptr;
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
