#pragma once
// ScrollRect: the scroll view. Dragging moves its content inside its viewport; after a drag the
// content glides on (inertia, slowing by the deceleration rate each second) and, when elastic, springs
// back inside the viewport. The normalised position is 0 at the left / bottom end and 1 at the right /
// top end. Value-changed listeners hear the normalised position in LateUpdate of every frame the
// content or the view moved. Motion runs on unscaled time.

#include "engine/arch/Event.h"
#include "engine/core/Component.h"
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
    ScrollRect(const ScrollRect& other);

    RectTransform* Content() const { return m_Content.Get(); }
    void SetContent(RectTransform* content);
    /// The viewport (null: the scroll view's own rectangle is the view).
    RectTransform* Viewport() const { return m_Viewport.Get(); }
    void SetViewport(RectTransform* viewport);
    /// The rectangle the content is seen through.
    RectTransform* ViewRect() const;

    bool Horizontal() const { return m_Horizontal; }
    void SetHorizontal(bool value) { m_Horizontal = value; }
    bool Vertical() const { return m_Vertical; }
    void SetVertical(bool value) { m_Vertical = value; }
    MovementType GetMovementType() const { return m_MovementType; }
    void SetMovementType(MovementType type) { m_MovementType = type; }
    /// Spring-back time of elastic movement, in seconds.
    float Elasticity() const { return m_Elasticity; }
    void SetElasticity(float value) { m_Elasticity = value; }
    bool Inertia() const { return m_Inertia; }
    void SetInertia(bool value) { m_Inertia = value; }
    /// Share of the velocity kept after one second of gliding.
    float DecelerationRate() const { return m_DecelerationRate; }
    void SetDecelerationRate(float value) { m_DecelerationRate = value; }
    float ScrollSensitivity() const { return m_ScrollSensitivity; }
    void SetScrollSensitivity(float value) { m_ScrollSensitivity = value; }

    /// Content speed in units per second.
    const Vector2& Velocity() const { return m_Velocity; }
    void SetVelocity(const Vector2& velocity) { m_Velocity = velocity; }
    void StopMovement() { m_Velocity = Vector2::Zero(); }
    bool IsDragging() const { return m_Dragging; }

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(const Vector2& position);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    /// Called with the normalised position when the view moved.
    Event<Vector2>& OnValueChanged() { return m_OnValueChanged; }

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

    std::string m_ContentPath;
    Ref<RectTransform> m_Content;
    std::string m_ViewportPath;
    Ref<RectTransform> m_Viewport;
    bool m_Horizontal = true;
    bool m_Vertical = true;
    MovementType m_MovementType = MovementType::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    float m_ScrollSensitivity = 1.0f;

    Vector2 m_Velocity;
    bool m_Dragging = false;
    bool m_Scrolling = false;
    Vector2 m_PointerStartLocalCursor;
    Vector2 m_ContentStartPosition;
    mutable Bounds m_ViewBounds;
    mutable Bounds m_ContentBounds;
    Bounds m_PrevViewBounds;
    Bounds m_PrevContentBounds;
    Vector2 m_PrevPosition;
    bool m_HasPrev = false;
    Event<Vector2> m_OnValueChanged;
};

} // namespace engine
