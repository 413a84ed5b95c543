#pragma once
// BoxColliderOutline: draws an object's 2D collider as a closed line on a child object, redrawn every
// frame while visible. A polygon collider takes precedence over a box. The editor's drag items use it
// to mark the selected piece.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <vector>

namespace engine {
class BoxCollider2D;
class GameObject;
class LineRenderer;
class PolygonCollider2D;
class TemplateReader;
} // namespace engine

/// What a template sets on a BoxColliderOutline (a base, so that its settings stay public members).
struct BoxColliderOutlineFields {
    engine::Color lineColor = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    float lineWidth = 0.2f;
    bool visible = true;

    bool operator==(const BoxColliderOutlineFields&) const = default;
};

/// What a BoxColliderOutline binds and tracks while it runs; a copy starts without it.
struct BoxColliderOutlineRuntime {
    engine::Ref<engine::BoxCollider2D> boxCollider2D;
    engine::Ref<engine::PolygonCollider2D> polygonCollider2D;
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::GameObject> lineObj;
};

/// The outline of a box or polygon collider.
class BoxColliderOutline : public engine::Component,
                           public BoxColliderOutlineFields,
                           public engine::RuntimeOnly<BoxColliderOutlineRuntime> {
public:
    BoxColliderOutline() = default;
    using Fields = BoxColliderOutlineFields;
    BoxColliderOutline(const BoxColliderOutline& other) = default;

    /// The settings a copy takes (see ReadTemplate).
    const Fields& TemplateFields() const { return *this; }

    /// Shows or hides the line, creating it first when it was never drawn.
    void ToggleVisibility(bool isVisible);
    void SetColor(const engine::Color& newColor);
    void SetLineWidth(float width);
    /// Gives the line exactly these points (the next redraw replaces them while a collider is drawn).
    void SetCustomPoints(const std::optional<std::vector<engine::Vector3>>& points);
    /// A new child "ColliderOutlineLine" with a closed line of pointCount points.
    void CreateLineRenderer(int pointCount);
    /// Redraws the collider's outline when visible.
    void UpdateLine();
    /// The box's corners at local z -2, closed by repeating the first.
    void DrawBoxCollider();
    /// The polygon's points at local z -1, closed by repeating the first.
    void DrawPolygonCollider2D();

    static void ReadTemplate(engine::TemplateReader& reader, BoxColliderOutline& outline);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void EnsureLine(int pointCount);
};
