#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/TemplateFields.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace engine {

namespace {

bool SameBounds(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }

// How far an over-stretched drag actually moves: less and less as it goes further out.
float RubberDelta(float overStretching, float viewSize)
{
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

} // namespace

ScrollRect::ScrollRect(const ScrollRect& other)
    : Component(other),
      m_ContentPath(other.m_ContentPath),
      m_Content(other.m_ContentPath.empty() ? other.m_Content : Ref<RectTransform>()),
      m_ViewportPath(other.m_ViewportPath),
      m_Viewport(other.m_ViewportPath.empty() ? other.m_Viewport : Ref<RectTransform>()),
      m_Horizontal(other.m_Horizontal),
      m_Vertical(other.m_Vertical),
      m_MovementType(other.m_MovementType),
      m_Elasticity(other.m_Elasticity),
      m_Inertia(other.m_Inertia),
      m_DecelerationRate(other.m_DecelerationRate),
      m_ScrollSensitivity(other.m_ScrollSensitivity)
{}

void ScrollRect::SetContent(RectTransform* content)
{
    m_Content = Ref<RectTransform>(content);
    m_ContentPath.clear();
    // Movement is measured from here, so a jump made before the next late update is still reported.
    if (content != nullptr && IsActiveAndEnabled()) {
        UpdateBounds();
        RememberState();
    }
}

void ScrollRect::SetViewport(RectTransform* viewport)
{
    m_Viewport = Ref<RectTransform>(viewport);
    m_ViewportPath.clear();
}

RectTransform* ScrollRect::ViewRect() const
{
    if (RectTransform* viewport = m_Viewport.Get()) {
        return viewport;
    }
    return RectTransform::Of(GetGameObject());
}

Bounds ScrollRect::ContentBoundsInView() const
{
    const RectTransform* content = m_Content.Get();
    const RectTransform* view = ViewRect();
    if (content == nullptr || view == nullptr) {
        return Bounds();
    }
    const auto corners = content->GetWorldCorners();
    Bounds bounds(view->InverseTransformPoint(corners[0]), Vector3::Zero());
    for (const Vector3& corner : corners) {
        bounds.Encapsulate(view->InverseTransformPoint(corner));
    }
    return bounds;
}

void ScrollRect::UpdateBounds() const
{
    const RectTransform* view = ViewRect();
    if (view == nullptr) {
        return;
    }
    const Rect viewRect = view->GetRect();
    m_ViewBounds =
        Bounds(Vector3(viewRect.Center().x, viewRect.Center().y, 0.0f), Vector3(viewRect.width, viewRect.height, 0.0f));
    m_ContentBounds = ContentBoundsInView();
    const RectTransform* content = m_Content.Get();
    if (content == nullptr) {
        return;
    }
    // Content smaller than the view counts as view-sized, placed by its pivot, so it rests at the
    // side its pivot names instead of floating.
    Vector3 size = m_ContentBounds.Size();
    Vector3 centre = m_ContentBounds.center;
    const Vector3 excess = m_ViewBounds.Size() - size;
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0.0f) {
            centre[axis] -= excess[axis] * (content->Pivot()[axis] - 0.5f);
            size[axis] = m_ViewBounds.Size()[axis];
        }
    }
    m_ContentBounds = Bounds(centre, size);
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const
{
    Vector2 offset;
    if (m_MovementType == MovementType::Unrestricted) {
        return offset;
    }
    const bool moves[2] = {m_Horizontal, m_Vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!moves[axis]) {
            continue;
        }
        const float min = m_ContentBounds.Min()[axis] + delta[axis];
        const float max = m_ContentBounds.Max()[axis] + delta[axis];
        const float minOffset = m_ViewBounds.Min()[axis] - min;
        const float maxOffset = m_ViewBounds.Max()[axis] - max;
        if (minOffset < -0.001f) {
            offset[axis] = minOffset;
        } else if (maxOffset > 0.001f) {
            offset[axis] = maxOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position)
{
    RectTransform* content = m_Content.Get();
    if (content == nullptr) {
        return;
    }
    const Vector2 current = content->AnchoredPosition();
    if (!m_Horizontal) {
        position.x = current.x;
    }
    if (!m_Vertical) {
        position.y = current.y;
    }
    if (!(position == current)) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

float ScrollRect::NormalizedOnAxis(int axis) const
{
    UpdateBounds();
    const float contentSize = m_ContentBounds.Size()[axis];
    const float viewSize = m_ViewBounds.Size()[axis];
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize)) {
        return m_ViewBounds.Min()[axis] > m_ContentBounds.Min()[axis] ? 1.0f : 0.0f;
    }
    return (m_ViewBounds.Min()[axis] - m_ContentBounds.Min()[axis]) / (contentSize - viewSize);
}

float ScrollRect::HorizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
float ScrollRect::VerticalNormalizedPosition() const { return NormalizedOnAxis(1); }
Vector2 ScrollRect::NormalizedPosition() const { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }

void ScrollRect::SetNormalizedPosition(const Vector2& position)
{
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis)
{
    RectTransform* content = m_Content.Get();
    if (content == nullptr) {
        return;
    }
    UpdateBounds();
    const float hidden = m_ContentBounds.Size()[axis] - m_ViewBounds.Size()[axis];
    const float wantedMin = m_ViewBounds.Min()[axis] - value * hidden;
    Vector2 anchored = content->AnchoredPosition();
    const float target = anchored[axis] + wantedMin - m_ContentBounds.Min()[axis];
    if (std::fabs(anchored[axis] - target) > 0.01f) {
        anchored[axis] = target;
        content->SetAnchoredPosition(anchored);
        m_Velocity[axis] = 0.0f;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data)
{
    if (data.button == PointerButton::Left) {
        m_Velocity = Vector2::Zero();
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& data)
{
    RectTransform* view = ViewRect();
    if (data.button != PointerButton::Left || !IsActiveAndEnabled() || view == nullptr || m_Content.Get() == nullptr) {
        return;
    }
    UpdateBounds();
    m_PointerStartLocalCursor = Vector2::Zero();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position, data.PressEventCamera(),
                                                             m_PointerStartLocalCursor);
    m_ContentStartPosition = m_Content->AnchoredPosition();
    m_Dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data)
{
    RectTransform* view = ViewRect();
    RectTransform* content = m_Content.Get();
    if (!m_Dragging || data.button != PointerButton::Left || !IsActiveAndEnabled() || view == nullptr ||
        content == nullptr) {
        return;
    }
    Vector2 cursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position, data.PressEventCamera(),
                                                                  cursor)) {
        return;
    }
    UpdateBounds();
    Vector2 position = m_ContentStartPosition + (cursor - m_PointerStartLocalCursor);
    const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    if (m_MovementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f) {
                position[axis] -= RubberDelta(offset[axis], m_ViewBounds.Size()[axis]);
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data)
{
    if (data.button == PointerButton::Left) {
        m_Dragging = false;
    }
}

void ScrollRect::OnScroll(PointerEventData& data)
{
    RectTransform* content = m_Content.Get();
    if (!IsActiveAndEnabled() || content == nullptr) {
        return;
    }
    UpdateBounds();
    Vector2 delta = data.scrollDelta;
    // Wheel "down" is positive; content moves up for it.
    delta.y *= -1.0f;
    if (m_Vertical && !m_Horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) {
            delta.y = delta.x;
        }
        delta.x = 0.0f;
    }
    if (m_Horizontal && !m_Vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) {
            delta.x = delta.y;
        }
        delta.y = 0.0f;
    }
    Vector2 position = content->AnchoredPosition() + delta * m_ScrollSensitivity;
    if (m_MovementType == MovementType::Clamped) {
        position += CalculateOffset(position - content->AnchoredPosition());
    }
    SetContentAnchoredPosition(position);
    UpdateBounds();
    m_Scrolling = true;
}

void ScrollRect::RememberState()
{
    if (const RectTransform* content = m_Content.Get()) {
        m_PrevPosition = content->AnchoredPosition();
    }
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
    m_HasPrev = true;
}

void ScrollRect::LateUpdate()
{
    RectTransform* content = m_Content.Get();
    if (content == nullptr) {
        return;
    }
    UpdateBounds();
    const float dt = Time::UnscaledDeltaTime();
    if (dt > 0.0f) {
        const Vector2 offset = CalculateOffset(Vector2::Zero());
        if (!m_Dragging && (!(offset == Vector2::Zero()) || !(m_Velocity == Vector2::Zero()))) {
            Vector2 position = content->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (m_MovementType == MovementType::Elastic && offset[axis] != 0.0f) {
                    float speed = m_Velocity[axis];
                    const float smoothTime = m_Scrolling ? m_Elasticity * 3.0f : m_Elasticity;
                    position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed, smoothTime,
                                                       Mathf::Infinity, dt);
                    if (std::fabs(speed) < 1.0f) {
                        speed = 0.0f;
                    }
                    m_Velocity[axis] = speed;
                } else if (m_Inertia) {
                    m_Velocity[axis] *= std::pow(m_DecelerationRate, dt);
                    if (std::fabs(m_Velocity[axis]) < 1.0f) {
                        m_Velocity[axis] = 0.0f;
                    }
                    position[axis] += m_Velocity[axis] * dt;
                } else {
                    m_Velocity[axis] = 0.0f;
                }
            }
            if (m_MovementType == MovementType::Clamped) {
                position += CalculateOffset(position - content->AnchoredPosition());
            }
            SetContentAnchoredPosition(position);
        }
        if (m_Dragging && m_Inertia) {
            const Vector2 measured = (content->AnchoredPosition() - m_PrevPosition) / dt;
            m_Velocity = Vector2::Lerp(m_Velocity, measured, dt * 10.0f);
        }
    }
    if (!m_HasPrev || !SameBounds(m_ViewBounds, m_PrevViewBounds) ||
        !SameBounds(m_ContentBounds, m_PrevContentBounds) || !(content->AnchoredPosition() == m_PrevPosition)) {
        const bool first = !m_HasPrev;
        RememberState();
        if (!first) {
            m_OnValueChanged.Invoke(NormalizedPosition());
        }
    }
    m_Scrolling = false;
}

void ScrollRect::Awake()
{
    if (!m_ContentPath.empty()) {
        m_Content = ResolveComponentPath<RectTransform>(*this, m_ContentPath, "content rectangle");
    }
    if (!m_ViewportPath.empty()) {
        m_Viewport = ResolveComponentPath<RectTransform>(*this, m_ViewportPath, "viewport rectangle");
    }
}

void ScrollRect::OnEnable()
{
    // Movement is measured from here, so a position set before the first frame still reports.
    if (m_Content.Get() != nullptr) {
        UpdateBounds();
        RememberState();
    }
}

void ScrollRect::OnDisable()
{
    m_Dragging = false;
    m_Scrolling = false;
    m_Velocity = Vector2::Zero();
}

void ScrollRect::ReadTemplate(TemplateReader& reader, ScrollRect& scroll)
{
    reader("content", scroll.m_ContentPath)("viewport", scroll.m_ViewportPath)("horizontal", scroll.m_Horizontal)(
        "vertical", scroll.m_Vertical);
    reader("elasticity", scroll.m_Elasticity)("inertia", scroll.m_Inertia)("decelerationRate",
                                                                           scroll.m_DecelerationRate);
    reader("scrollSensitivity", scroll.m_ScrollSensitivity);
    ReadEnumField<MovementType>(reader, "movementType", scroll.m_MovementType,
                                {{"Unrestricted", MovementType::Unrestricted},
                                 {"Elastic", MovementType::Elastic},
                                 {"Clamped", MovementType::Clamped}});
}

} // namespace engine
