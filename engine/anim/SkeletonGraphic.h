#pragma once
// A skeletal animation drawn as a UI graphic: a skeleton that also has a tint and may catch pointer
// input like other graphics.

#include "engine/anim/SkeletonComponent.h"
#include "engine/math/Color.h"

namespace engine {

/// A skeleton in a UI canvas. Template fields: those of SkeletonComponent, "color", "raycastTarget".
class SkeletonGraphic final : public SkeletonComponent {
public:
    SkeletonGraphic() = default;
    SkeletonGraphic(const SkeletonGraphic& other) = default;

    /// Tint of the whole graphic.
    const Color& GetColor() const;
    void SetColor(const Color& color);
    /// True when pointer hits on it count (it then blocks what lies behind).
    bool RaycastTarget() const;
    void SetRaycastTarget(bool catches);

    static void ReadTemplate(TemplateReader& reader, SkeletonGraphic& component);

private:
    Color m_Color = Color::White();
    bool m_RaycastTarget = true;
};

} // namespace engine
