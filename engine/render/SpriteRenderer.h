#pragma once
// SpriteRenderer: draws a sprite on a scene object, tinted, flipped, and for sliced or tiled sprites
// at a drawn size in local units.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

struct Sprite;

/// How a sprite renderer fills its size.
enum class SpriteDrawMode { Simple, Sliced, Tiled };

/// Draws a sprite.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer& other) = default;

    const std::shared_ptr<const Sprite>& GetSprite() const { return m_Fields.sprite; }
    /// Sets the sprite (null clears it); a simple sprite's size follows it.
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    const Color& GetColor() const { return m_Fields.color; }
    void SetColor(const Color& color) { m_Fields.color = color; }
    bool FlipX() const { return m_Fields.flipX; }
    void SetFlipX(bool value) { m_Fields.flipX = value; }
    bool FlipY() const { return m_Fields.flipY; }
    void SetFlipY(bool value) { m_Fields.flipY = value; }
    SpriteDrawMode DrawMode() const { return m_Fields.drawMode; }
    void SetDrawMode(SpriteDrawMode mode) { m_Fields.drawMode = mode; }
    /// Drawn size in local units (the sprite's own size in simple mode).
    Vector2 Size() const;
    void SetSize(const Vector2& size) { m_Fields.size = size; }

    Bounds GetBounds() const override;

    /// Template fields: sprite (name), color, flipX, flipY, drawMode (Simple, Sliced, Tiled), size, and
    /// the renderer fields.
    static void ReadTemplate(TemplateReader& reader, SpriteRenderer& renderer);

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        std::shared_ptr<const Sprite> sprite;
        Color color = Color::White();
        bool flipX = false;
        bool flipY = false;
        SpriteDrawMode drawMode = SpriteDrawMode::Simple;
        Vector2 size;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
};

} // namespace engine
