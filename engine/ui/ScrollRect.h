#pragma once
// ScrollRect: the scroll view. Dragging moves its content inside its viewport; after a drag the
// content glides on (inertia, slowing by the deceleration rate each second) and, when elastic, springs
// back inside the viewport. The normalised position is 0 at the left / bottom end and 1 at the right /
// top end. Value-changed listeners hear the normalised position in LateUpdate of every frame the
// content or the view moved. Motion runs on unscaled time.

#include "engine/arch/Event.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"

#include <string>

namespace engine {

class RectTransform;
class TemplateReader;

/// A scroll view.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;
    /// A copy takes the settings, not the listeners.
    ScrollRect(const ScrollRect& other) = default;

    RectTransform* Content() const { return m_Fields.content.ref.Get(); }
    void SetContent(RectTransform* content);
    /// The viewport (null: the scroll view's own rectangle is the view).
    RectTransform* Viewport() const { return m_Fields.viewport.ref.Get(); }
    void SetViewport(RectTransform* viewport);
    /// The rectangle the content is seen through.
    RectTransform* ViewRect() const;

    bool Horizontal() const { return m_Fields.horizontal; }
    void SetHorizontal(bool value) { m_Fields.horizontal = value; }
    bool Vertical() const { return m_Fields.vertical; }
    void SetVertical(bool value) { m_Fields.vertical = value; }
    MovementType GetMovementType() const { return m_Fields.movementType; }
    void SetMovementType(MovementType type) { m_Fields.movementType = type; }
    /// Spring-back time of elastic movement, in seconds.
    float Elasticity() const { return m_Fields.elasticity; }
    void SetElasticity(float value) { m_Fields.elasticity = value; }
    bool Inertia() const { return m_Fields.inertia; }
    void SetInertia(bool value) { m_Fields.inertia = value; }
    /// Share of the velocity kept after one second of gliding.
    float DecelerationRate() const { return m_Fields.decelerationRate; }
    void SetDecelerationRate(float value) { m_Fields.decelerationRate = value; }
    float ScrollSensitivity() const { return m_Fields.scrollSensitivity; }
    void SetScrollSensitivity(float value) { m_Fields.scrollSensitivity = value; }

    /// Content speed in units per second.
    const Vector2& Velocity() const { return m_Runtime.velocity; }
    void SetVelocity(const Vector2& velocity) { m_Runtime.velocity = velocity; }
    void StopMovement() { m_Runtime.velocity = Vector2::Zero(); }
    bool IsDragging() const { return m_Runtime.dragging; }

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(const Vector2& position);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    /// Called with the normalised position when the view moved.
    Event<Vector2>& OnValueChanged() { return m_Runtime.onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    /// Template fields: content, viewport (paths), horizontal, vertical, movementType (Unrestricted,
    /// Elastic, Clamped), elasticity, inertia, decelerationRate, scrollSensitivity.
    static void ReadTemplate(TemplateReader& reader, ScrollRect& scroll);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    /// View and content boxes in the view rectangle's space (a small content counts as the view's size).
    void UpdateBounds() const;
    Bounds ContentBoundsInView() const;
    /// How far the content must move to sit inside the view after moving by delta.
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    float NormalizedOnAxis(int axis) const;
    void RememberState();

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        BoundRef<RectTransform> content;
        BoundRef<RectTransform> viewport;
        bool horizontal = true;
        bool vertical = true;
        MovementType movementType = MovementType::Elastic;
        float elasticity = 0.1f;
        bool inertia = true;
        float decelerationRate = 0.135f;
        float scrollSensitivity = 1.0f;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        Vector2 velocity;
        bool dragging = false;
        bool scrolling = false;
        Vector2 pointerStartLocalCursor;
        Vector2 contentStartPosition;
        mutable Bounds viewBounds;
        mutable Bounds contentBounds;
        Bounds prevViewBounds;
        Bounds prevContentBounds;
        Vector2 prevPosition;
        bool hasPrev = false;
        Event<Vector2> onValueChanged;
    };
    RuntimeOnly<Runtime> m_Runtime;
};

} // namespace engine
