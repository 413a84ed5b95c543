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

    const std::shared_ptr<const Sprite>& GetSprite() const { return m_Sprite; }
    /// Sets the sprite (null clears it); a simple sprite's size follows it.
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    bool FlipX() const { return m_FlipX; }
    void SetFlipX(bool value) { m_FlipX = value; }
    bool FlipY() const { return m_FlipY; }
    void SetFlipY(bool value) { m_FlipY = value; }
    SpriteDrawMode DrawMode() const { return m_DrawMode; }
    void SetDrawMode(SpriteDrawMode mode) { m_DrawMode = mode; }
    /// Drawn size in local units (the sprite's own size in simple mode).
    Vector2 Size() const;
    void SetSize(const Vector2& size) { m_Size = size; }

    Bounds GetBounds() const override;

    /// Template fields: sprite (name), color, flipX, flipY, drawMode (Simple, Sliced, Tiled), size, and
    /// the renderer fields.
    static void ReadTemplate(TemplateReader& reader, SpriteRenderer& renderer);

private:
    std::shared_ptr<const Sprite> m_Sprite;
    Color m_Color = Color::White();
    bool m_FlipX = false;
    bool m_FlipY = false;
    SpriteDrawMode m_DrawMode = SpriteDrawMode::Simple;
    Vector2 m_Size;
};

} // namespace engine
