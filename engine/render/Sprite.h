#pragma once
// Sprites as data: a named part of a texture with its size in pixels, pivot, pixels per unit and
// nine-slice border. Sprites are looked up by name; a name nobody registered and no shared atlas holds
// still gives a sprite that carries the name (with no size), so screens that set sprites by name run.

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture;

/// A picture for images and sprite renderers.
struct Sprite {
    std::string name;
    /// Area in the texture, in pixels (its size is the sprite's native size).
    Rect rect;
    /// Pivot as a share of the size (0.5, 0.5 is the centre).
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    /// Nine-slice border in pixels: left, bottom, right, top.
    Vector4 border;
    /// Transparent margin trimmed from the drawn mesh, in pixels: left, bottom, right, top.
    Vector4 padding;
    std::shared_ptr<Texture> texture;

    /// Size in world units (rect size / pixels per unit).
    Vector2 WorldSize() const;
    /// Texture coordinates of the sprite's area: (x min, y min, x max, y max); (0, 0, 1, 1) without a
    /// sized texture.
    Vector4 OuterUV() const;
    /// The same inside the border.
    Vector4 InnerUV() const;
};

/// A graphic other than an image whose whole mesh samples one sprite's texture (a UI skeleton draws all
/// its attachments from one sheet); the canvas painter draws it with that texture.
class SpriteSheetSource {
public:
    virtual ~SpriteSheetSource() = default;
    /// A sprite on the sheet the mesh samples, or null (the mesh then draws untextured).
    virtual const Sprite* SheetSprite() const = 0;
    /// A sprite on the sheet the next mesh will sample, for reading its picture ahead of the draw (null
    /// when none or it cannot tell).
    virtual std::shared_ptr<const Sprite> UpcomingSheetSprite() const { return nullptr; }
};

namespace Sprites {

/// Makes a sprite findable by its name (replacing one of the same name).
void Register(std::shared_ptr<const Sprite> sprite);
/// The registered sprite of that name, else the built-in shape, else the sprite of that name in the
/// shared atlases (SpriteAtlas.h), or null.
std::shared_ptr<const Sprite> Find(std::string_view name);
/// The sprite Find gives, else a sprite with that name and no size (empty name: null).
std::shared_ptr<const Sprite> Named(std::string_view name);
/// Forgets every registered sprite.
void Clear();

} // namespace Sprites

} // namespace engine
