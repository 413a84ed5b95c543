#pragma once
// Graphic: a visible UI element on a rectangle (image, raw image, label). It holds the state drawing
// would use (colour, material) and decides whether it takes taps (raycast target).

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <memory>

namespace engine {

class Camera;
class Canvas;
class Material;
class RectTransform;
class TemplateReader;

/// Base of the UI's visible elements.
class Graphic : public Component {
public:
    Graphic() = default;
    Graphic(const Graphic& other) = default;

    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    /// Whether pointer hit tests can land on it.
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool value) { m_RaycastTarget = value; }
    /// The material it draws with; null means the default UI material.
    const std::shared_ptr<Material>& GetMaterial() const { return m_Material; }
    void SetMaterial(std::shared_ptr<Material> material) { m_Material = std::move(material); }
    /// Extra alpha applied over the colour (toggles fade their check mark with it).
    float CanvasRendererAlpha() const { return m_CanvasRendererAlpha; }
    void SetCanvasRendererAlpha(float alpha) { m_CanvasRendererAlpha = alpha; }

    RectTransform* GetRectTransform() const;
    /// The nearest enabled canvas at or above the object, or null.
    Canvas* GetCanvas() const;
    /// True when the screen point falls on its rectangle as seen through the camera.
    virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera) const;
    /// Sizes the rectangle to the content's own size (images: the sprite's).
    virtual void SetNativeSize() {}

    /// Template fields: color, raycastTarget, material (a resource path).
    static void ReadTemplate(TemplateReader& reader, Graphic& graphic);

private:
    Color m_Color = Color::White();
    bool m_RaycastTarget = true;
    std::shared_ptr<Material> m_Material;
    float m_CanvasRendererAlpha = 1.0f;
};

} // namespace engine
