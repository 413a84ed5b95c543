#pragma once
// Graphic: a visible UI element on a rectangle (image, raw image, label). It holds the state drawing
// would use (colour, material) and decides whether it takes taps (raycast target).

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <memory>

namespace engine {

class Camera;
class Canvas;
class Material;
class RectTransform;
class TemplateReader;
class VertexHelper;

/// Base of the UI's visible elements.
class Graphic : public Component {
public:
    Graphic() = default;
    Graphic(const Graphic& other) = default;

    const Color& GetColor() const { return m_Fields.color; }
    void SetColor(const Color& color) { m_Fields.color = color; }
    /// Whether pointer hit tests can land on it.
    bool RaycastTarget() const { return m_Fields.raycastTarget; }
    void SetRaycastTarget(bool value) { m_Fields.raycastTarget = value; }
    /// The material it draws with; null means the default UI material.
    const std::shared_ptr<Material>& GetMaterial() const { return m_Fields.material; }
    void SetMaterial(std::shared_ptr<Material> material) { m_Fields.material = std::move(material); }
    /// Extra alpha applied over the colour (toggles fade their check mark with it).
    float CanvasRendererAlpha() const { return m_CanvasRendererAlpha; }
    void SetCanvasRendererAlpha(float alpha) { m_CanvasRendererAlpha = alpha; }

    RectTransform* GetRectTransform() const;
    /// The nearest enabled canvas at or above the object, or null.
    Canvas* GetCanvas() const;
    /// True when the screen point falls on its rectangle as seen through the camera and
    /// IsRaycastLocationValid agrees.
    virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera) const;
    /// A further tap test after the rectangle's (an image testing its sprite's alpha overrides it).
    virtual bool IsRaycastLocationValid(const Vector2& /*screenPoint*/, const Camera* /*eventCamera*/) const
    {
        return true;
    }
    /// Sizes the rectangle to the content's own size (images: the sprite's).
    virtual void SetNativeSize() {}

    /// The rectangle it draws in, in its local space (headless: no pixel snapping).
    Rect GetPixelAdjustedRect() const;
    /// Builds the mesh it would draw, then lets the enabled mesh effects on its object rewrite it.
    void GenerateMesh(VertexHelper& vertices);
    /// Asks for the mesh to be built again; headless the mesh is built when asked for, so this only counts.
    void SetVerticesDirty() { ++m_VerticesDirtyCount; }
    int VerticesDirtyCount() const { return m_VerticesDirtyCount; }

    /// Template fields: color, raycastTarget, material (a resource path).
    static void ReadTemplate(TemplateReader& reader, Graphic& graphic);

protected:
    /// Warns when the object has no rectangle (a template object needs a "rect" block, "rect": {} for
    /// the defaults).
    void Awake() override;
    /// Fills the mesh: a quad over the pixel-adjusted rectangle in the colour; derived graphics build their own.
    virtual void OnPopulateMesh(VertexHelper& vertices);

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        Color color = Color::White();
        bool raycastTarget = true;
        std::shared_ptr<Material> material;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    float m_CanvasRendererAlpha = 1.0f;
    int m_VerticesDirtyCount = 0;
};

} // namespace engine
