#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>

namespace engine {
struct Sprite;
} // namespace engine

// Flat icons of the key in each colour for the HUD's row: the pre-rendered sprite at
// "Ant/Baked2D/Key_{id}" when there is one, else the key's model drawn once at run time. Each colour is
// looked up once per process; a failed bake is remembered and never retried.
namespace AntKeySpriteCache {

constexpr int TextureSize = 256;
constexpr engine::Vector3 BakeOrigin{9000.0f, 9000.0f, 0.0f};

std::shared_ptr<const engine::Sprite> Get(std::int32_t colorId);
// Draws the key template in the colour's material into a transparent TextureSize square; null (logged)
// when the template, the material or the coloured mesh is missing.
std::shared_ptr<const engine::Sprite> BakeRuntime(std::int32_t colorId);
// True when the colour has an entry (a failed bake included).
bool Contains(std::int32_t colorId);
// Forgets every entry (tests that change the resources between cases).
void Clear();

} // namespace AntKeySpriteCache
