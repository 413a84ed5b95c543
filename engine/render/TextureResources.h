#pragma once
// Textures as resources, apart from sprites: the picture at a resource path, read the way the renderer
// reads texture files, and a sprite made over a texture the code holds (a picture drawn at run time).

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <string_view>

namespace engine {

class Texture;
class Texture2D;
struct Sprite;

namespace Textures {

/// The ".png" at a resource path (shared with the renderer, read once); null when no readable picture
/// lies there or the path leaves the resources folder.
std::shared_ptr<Texture2D> Load(std::string_view path);

} // namespace Textures

namespace Sprites {

/// A sprite over an area of a texture (in pixels), pivot as a share of the size; the whole texture when
/// the area is empty. Not registered: callers keep it.
std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect = {},
                               const Vector2& pivot = Vector2(0.5f, 0.5f), float pixelsPerUnit = 100.0f);

} // namespace Sprites

} // namespace engine
