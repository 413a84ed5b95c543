/*
 * Holds a sprite with its draw mode and works out its size, its world bounds and its fields from a
 * template. In Simple mode the size follows the sprite; in the other modes it is the stored value.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/json/JsonMath.h"
#include "engine/render/Sprite.h"
#include "engine/render/TemplateFields.h"

namespace engine {

void SpriteRenderer::SetSprite(std::shared_ptr<const Sprite> sprite)
{
    m_Fields.sprite = std::move(sprite);
    // Sliced and Tiled keep their own size when the sprite changes.
    if (m_Fields.drawMode == SpriteDrawMode::Simple) {
        m_Fields.size = m_Fields.sprite != nullptr ? m_Fields.sprite->WorldSize() : Vector2::Zero();
    }
}

Vector2 SpriteRenderer::Size() const
{
    if (m_Fields.drawMode == SpriteDrawMode::Simple) {
        return m_Fields.sprite != nullptr ? m_Fields.sprite->WorldSize() : Vector2::Zero();
    }
    return m_Fields.size;
}

Bounds SpriteRenderer::GetBounds() const
{
    const Transform& t = GetTransform();
    const Vector2 size = Size();
    const Vector2 pivot = m_Fields.sprite != nullptr ? m_Fields.sprite->pivot : Vector2(0.5f, 0.5f);
    // The pivot sits at the local origin: a 2 by 1 sprite with pivot (0.5, 0) spans x -1 to 1 and
    // y 0 to 1.
    const Vector2 min = -Vector2::Scale(pivot, size);
    const Vector2 max = min + size;
    // Starts as a point at one corner and grows over the other three; under rotation two opposite
    // corners would not be enough.
    Bounds world(t.TransformPoint(Vector3(min)), Vector3::Zero());
    world.Encapsulate(t.TransformPoint(Vector3(max.x, min.y, 0.0f)));
    world.Encapsulate(t.TransformPoint(Vector3(max)));
    world.Encapsulate(t.TransformPoint(Vector3(min.x, max.y, 0.0f)));
    return world;
}

void SpriteRenderer::ReadTemplate(TemplateReader& reader, SpriteRenderer& renderer)
{
    Renderer::ReadTemplate(reader, renderer);
    // Read before the sprite, because SetSprite checks the draw mode to decide whether to
    // overwrite the size.
    ReadEnumField<SpriteDrawMode>(
        reader, "drawMode", renderer.m_Fields.drawMode,
        {{"Simple", SpriteDrawMode::Simple}, {"Sliced", SpriteDrawMode::Sliced}, {"Tiled", SpriteDrawMode::Tiled}});
    if (reader.Has("sprite")) {
        std::string name;
        reader("sprite", name);
        renderer.SetSprite(Sprites::Named(name));
    }
    // The size comes after SetSprite so that the template's value is the one stored; Size() still
    // ignores it in Simple mode.
    reader("color", renderer.m_Fields.color)("flipX", renderer.m_Fields.flipX)("flipY", renderer.m_Fields.flipY)(
        "size", renderer.m_Fields.size);
}

} // namespace engine
