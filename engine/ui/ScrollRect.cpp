/*
 * Moves a content rectangle inside a view rectangle in answer to drags, the wheel, inertia and
 * direct position requests. UpdateBounds measures both rectangles in the view's local space and
 * caches them; CalculateOffset and the normalized positions work from that cache, so it must be
 * fresh before they use it. Drag and wheel handlers place the content at once, while LateUpdate
 * springs it back, lets it coast and measures drag speed. LateUpdate then compares the result with
 * the state kept by RememberState and reports a change to listeners.
 */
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

// The comparison is exact, so even a tiny change of bounds counts as movement in LateUpdate.
bool SameBounds(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }

// How far an over-stretched drag actually moves: less and less as it goes further out.
float RubberDelta(float overStretching, float viewSize)
{
    // A view without size would otherwise be a divisor of zero below.
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    // The result approaches the view size but never passes it: with a view of 100, an overshoot of
    // 100 moves 1 - 1 / 1.55 of the view, about 35.5. The sign follows the overshoot.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

} // namespace

void ScrollRect::SetContent(RectTransform* content)
{
    m_Fields.content.ref = Ref<RectTransform>(content);
    // Clearing the path keeps a later Awake from resolving it and replacing the rectangle set
    // here.
    m_Fields.content.path.clear();
    // Movement is measured from here, so a jump made before the next late update is still reported.
    if (content != nullptr && IsActiveAndEnabled()) {
        UpdateBounds();
        RememberState();
    }
}

void ScrollRect::SetViewport(RectTransform* viewport)
{
    m_Fields.viewport.ref = Ref<RectTransform>(viewport);
    m_Fields.viewport.path.clear();
}

RectTransform* ScrollRect::ViewRect() const
{
    // Without a viewport the scroll rectangle's own object serves as the view.
    if (RectTransform* viewport = m_Fields.viewport.ref.Get()) {
        return viewport;
    }
    return RectTransform::Of(GetGameObject());
}

Bounds ScrollRect::ContentBoundsInView() const
{
    const RectTransform* content = m_Fields.content.ref.Get();
    const RectTransform* view = ViewRect();
    if (content == nullptr || view == nullptr) {
        return Bounds();
    }
    const auto corners = content->GetWorldCorners();
    // Seeding with a real corner keeps the view's origin out of the box; a default box would
    // stretch to include it.
    Bounds bounds(view->InverseTransformPoint(corners[0]), Vector3::Zero());
    for (const Vector3& corner : corners) {
        bounds.Encapsulate(view->InverseTransformPoint(corner));
    }
    return bounds;
}

// Const because it only refreshes the runtime cache, which lets the position getters call it. Both
// boxes are in the view's local space, so they can be compared directly.
void ScrollRect::UpdateBounds() const
{
    const RectTransform* view = ViewRect();
    if (view == nullptr) {
        return;
    }
    const Rect viewRect = view->GetRect();
    m_Runtime.viewBounds =
        Bounds(Vector3(viewRect.Center().x, viewRect.Center().y, 0.0f), Vector3(viewRect.width, viewRect.height, 0.0f));
    m_Runtime.contentBounds = ContentBoundsInView();
    const RectTransform* content = m_Fields.content.ref.Get();
    if (content == nullptr) {
        return;
    }
    // Content smaller than the view counts as view-sized, placed by its pivot, so it rests at the
    // side its pivot names instead of floating.
    Vector3 size = m_Runtime.contentBounds.Size();
    Vector3 centre = m_Runtime.contentBounds.center;
    const Vector3 excess = m_Runtime.viewBounds.Size() - size;
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0.0f) {
            // The box grows away from the pivot. With a view 100 high spanning -50 to 50 and
            // content 60 high at its top (-10 to 50) with pivot 1, the excess is 40 and the centre
            // drops from 20 to 0. The box then matches the view and no offset is due.
            centre[axis] -= excess[axis] * (content->Pivot()[axis] - 0.5f);
            size[axis] = m_Runtime.viewBounds.Size()[axis];
        }
    }
    m_Runtime.contentBounds = Bounds(centre, size);
}

// Returns the correction that closes the gap left if the content moved by delta. Needs current
// bounds. Axes that do not scroll, and unrestricted movement, get 0.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const
{
    Vector2 offset;
    if (m_Fields.movementType == MovementType::Unrestricted) {
        return offset;
    }
    const bool moves[2] = {m_Fields.horizontal, m_Fields.vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!moves[axis]) {
            continue;
        }
        const float min = m_Runtime.contentBounds.Min()[axis] + delta[axis];
        const float max = m_Runtime.contentBounds.Max()[axis] + delta[axis];
        const float minOffset = m_Runtime.viewBounds.Min()[axis] - min;
        const float maxOffset = m_Runtime.viewBounds.Max()[axis] - max;
        // A view from 0 to 100 and content that would span 10 to 210 give -10, pulling the content
        // back to the near edge. UpdateBounds makes the content at least as large as the view, so
        // gaps cannot open at both ends and one branch per axis is enough. The 0.001 margin
        // ignores rounding noise.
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
    RectTransform* content = m_Fields.content.ref.Get();
    if (content == nullptr) {
        return;
    }
    const Vector2 current = content->AnchoredPosition();
    // A locked axis keeps its current position, so callers may pass a full two-axis target.
    if (!m_Fields.horizontal) {
        position.x = current.x;
    }
    if (!m_Fields.vertical) {
        position.y = current.y;
    }
    if (!(position == current)) {
        content->SetAnchoredPosition(position);
        // The cached boxes describe the old place once the content has moved, so they are measured
        // again.
        UpdateBounds();
    }
}

float ScrollRect::NormalizedOnAxis(int axis) const
{
    UpdateBounds();
    const float contentSize = m_Runtime.contentBounds.Size()[axis];
    const float viewSize = m_Runtime.viewBounds.Size()[axis];
    // Content that fits has no hidden length to divide by, so the answer is just one end or the
    // other.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize)) {
        return m_Runtime.viewBounds.Min()[axis] > m_Runtime.contentBounds.Min()[axis] ? 1.0f : 0.0f;
    }
    // This is the share of the hidden length lying before the view's minimum edge. Content from
    // -150 to 50 in a view from -50 to 50 gives 100 / 100 = 1, with the maximum edges aligned;
    // aligned minimum edges give 0.
    return (m_Runtime.viewBounds.Min()[axis] - m_Runtime.contentBounds.Min()[axis]) / (contentSize - viewSize);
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
    RectTransform* content = m_Fields.content.ref.Get();
    if (content == nullptr) {
        return;
    }
    UpdateBounds();
    const float hidden = m_Runtime.contentBounds.Size()[axis] - m_Runtime.viewBounds.Size()[axis];
    // The inverse of NormalizedOnAxis: with 100 hidden, a value of 0.25 puts the content's minimum
    // 25 before the view's. Values outside 0 to 1 are not clamped here.
    const float wantedMin = m_Runtime.viewBounds.Min()[axis] - value * hidden;
    Vector2 anchored = content->AnchoredPosition();
    const float target = anchored[axis] + wantedMin - m_Runtime.contentBounds.Min()[axis];
    if (std::fabs(anchored[axis] - target) > 0.01f) {
        anchored[axis] = target;
        content->SetAnchoredPosition(anchored);
        // Left-over speed would carry the content away from the requested position in the next
        // late update.
        m_Runtime.velocity[axis] = 0.0f;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data)
{
    if (data.button == PointerButton::Left) {
        // Pressing stops coasting content even if no drag follows.
        m_Runtime.velocity = Vector2::Zero();
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& data)
{
    RectTransform* view = ViewRect();
    if (data.button != PointerButton::Left || !IsActiveAndEnabled() || view == nullptr ||
        m_Fields.content.ref.Get() == nullptr) {
        return;
    }
    // The cursor and content positions taken here are the fixed reference for the whole drag;
    // OnDrag measures from them instead of adding up small steps.
    UpdateBounds();
    m_Runtime.pointerStartLocalCursor = Vector2::Zero();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position, data.PressEventCamera(),
                                                             m_Runtime.pointerStartLocalCursor);
    m_Runtime.contentStartPosition = m_Fields.content.ref->AnchoredPosition();
    m_Runtime.dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data)
{
    RectTransform* view = ViewRect();
    RectTransform* content = m_Fields.content.ref.Get();
    if (!m_Runtime.dragging || data.button != PointerButton::Left || !IsActiveAndEnabled() || view == nullptr ||
        content == nullptr) {
        return;
    }
    Vector2 cursor;
    // When the cursor's ray misses the view's plane, the content stays where the last drag event
    // left it.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position, data.PressEventCamera(),
                                                                  cursor)) {
        return;
    }
    UpdateBounds();
    Vector2 position = m_Runtime.contentStartPosition + (cursor - m_Runtime.pointerStartLocalCursor);
    // The offset is asked for the step from the present position, because the cached bounds
    // describe the content where it is now.
    const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    // Adding the offset puts the content exactly on the edge. Clamped movement stops there.
    position += offset;
    if (m_Fields.movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f) {
                // Elastic movement gives part of the overshoot back. Dragging 100 too far in a
                // view of 100 makes the offset -100 and the rubber delta about -35.5, so the
                // content ends about 35.5 past the edge.
                position[axis] -= RubberDelta(offset[axis], m_Runtime.viewBounds.Size()[axis]);
            }
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data)
{
    if (data.button == PointerButton::Left) {
        // The velocity is kept, so LateUpdate can let the content coast after release.
        m_Runtime.dragging = false;
    }
}

void ScrollRect::OnScroll(PointerEventData& data)
{
    RectTransform* content = m_Fields.content.ref.Get();
    if (!IsActiveAndEnabled() || content == nullptr) {
        return;
    }
    UpdateBounds();
    Vector2 delta = data.scrollDelta;
    // Wheel "down" is positive; content moves up for it.
    delta.y *= -1.0f;
    if (m_Fields.vertical && !m_Fields.horizontal) {
        // A list with one scrolling axis follows whichever wheel direction is stronger. For a
        // vertical list, a delta of (3, -1) at this point becomes (0, 3).
        if (std::fabs(delta.x) > std::fabs(delta.y)) {
            delta.y = delta.x;
        }
        delta.x = 0.0f;
    }
    if (m_Fields.horizontal && !m_Fields.vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) {
            delta.x = delta.y;
        }
        delta.y = 0.0f;
    }
    Vector2 position = content->AnchoredPosition() + delta * m_Fields.scrollSensitivity;
    // Only clamped movement is stopped at the edge here; an elastic overshoot stays and LateUpdate
    // brings it back.
    if (m_Fields.movementType == MovementType::Clamped) {
        position += CalculateOffset(position - content->AnchoredPosition());
    }
    SetContentAnchoredPosition(position);
    UpdateBounds();
    // Lasts until the end of the next late update, where it makes the elastic return three times
    // slower.
    m_Runtime.scrolling = true;
}

// Copies the cached bounds without measuring, so UpdateBounds must have run first.
void ScrollRect::RememberState()
{
    if (const RectTransform* content = m_Fields.content.ref.Get()) {
        m_Runtime.prevPosition = content->AnchoredPosition();
    }
    m_Runtime.prevViewBounds = m_Runtime.viewBounds;
    m_Runtime.prevContentBounds = m_Runtime.contentBounds;
    m_Runtime.hasPrev = true;
}

void ScrollRect::LateUpdate()
{
    RectTransform* content = m_Fields.content.ref.Get();
    if (content == nullptr) {
        return;
    }
    UpdateBounds();
    // Unscaled time keeps scrolling alive while the game's time scale is zero. The check below
    // also protects the division by dt when measuring drag speed.
    const float dt = Time::UnscaledDeltaTime();
    if (dt > 0.0f) {
        const Vector2 offset = CalculateOffset(Vector2::Zero());
        // While a drag is held, OnDrag alone places the content, so neither spring nor inertia
        // works against it.
        if (!m_Runtime.dragging && (!(offset == Vector2::Zero()) || !(m_Runtime.velocity == Vector2::Zero()))) {
            Vector2 position = content->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (m_Fields.movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                    float speed = m_Runtime.velocity[axis];
                    const float smoothTime = m_Runtime.scrolling ? m_Fields.elasticity * 3.0f : m_Fields.elasticity;
                    // SmoothDamp starts from the current velocity and updates it through speed, so
                    // coasting content passes into the spring without a jolt.
                    position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed, smoothTime,
                                                       Mathf::Infinity, dt);
                    if (std::fabs(speed) < 1.0f) {
                        speed = 0.0f;
                    }
                    m_Runtime.velocity[axis] = speed;
                } else if (m_Fields.inertia) {
                    // The rate is the share of speed left after one second, whatever the frame
                    // rate: at 0.1, a speed of 1000 falls to 100 in a second. Speeds below 1 are
                    // cut to 0, since the decay alone would never reach it.
                    m_Runtime.velocity[axis] *= std::pow(m_Fields.decelerationRate, dt);
                    if (std::fabs(m_Runtime.velocity[axis]) < 1.0f) {
                        m_Runtime.velocity[axis] = 0.0f;
                    }
                    position[axis] += m_Runtime.velocity[axis] * dt;
                } else {
                    m_Runtime.velocity[axis] = 0.0f;
                }
            }
            if (m_Fields.movementType == MovementType::Clamped) {
                // Coasting may have carried the target past the edge, so the step is trimmed
                // before it is applied.
                position += CalculateOffset(position - content->AnchoredPosition());
            }
            SetContentAnchoredPosition(position);
        }
        if (m_Runtime.dragging && m_Fields.inertia) {
            const Vector2 measured = (content->AnchoredPosition() - m_Runtime.prevPosition) / dt;
            // Blending evens out jerky pointer movement: at dt 0.02 the new measurement counts for
            // 20 percent. This must come before RememberState, which overwrites the previous
            // position that the measurement needs.
            m_Runtime.velocity = Vector2::Lerp(m_Runtime.velocity, measured, dt * 10.0f);
        }
    }
    if (!m_Runtime.hasPrev || !SameBounds(m_Runtime.viewBounds, m_Runtime.prevViewBounds) ||
        !SameBounds(m_Runtime.contentBounds, m_Runtime.prevContentBounds) ||
        !(content->AnchoredPosition() == m_Runtime.prevPosition)) {
        const bool first = !m_Runtime.hasPrev;
        // The state is stored before listeners run, so if one moves the content, the next late
        // update sees that as a new change. The first record has nothing to compare with and
        // reports nothing.
        RememberState();
        if (!first) {
            m_Runtime.onValueChanged.Invoke(NormalizedPosition());
        }
    }
    m_Runtime.scrolling = false;
}

void ScrollRect::Awake()
{
    // An empty path leaves alone a rectangle already given through SetContent.
    if (!m_Fields.content.path.empty()) {
        m_Fields.content.ref = ResolveComponentPath<RectTransform>(*this, m_Fields.content.path, "content rectangle");
    }
    if (!m_Fields.viewport.path.empty()) {
        m_Fields.viewport.ref =
            ResolveComponentPath<RectTransform>(*this, m_Fields.viewport.path, "viewport rectangle");
    }
}

void ScrollRect::OnEnable()
{
    // Movement is measured from here, so a position set before the first frame still reports.
    if (m_Fields.content.ref.Get() != nullptr) {
        UpdateBounds();
        RememberState();
    }
}

void ScrollRect::OnDisable()
{
    m_Runtime.dragging = false;
    m_Runtime.scrolling = false;
    // Clearing the speed and the drag keeps old movement from resuming when the component is
    // enabled again.
    m_Runtime.velocity = Vector2::Zero();
}

void ScrollRect::ReadTemplate(TemplateReader& reader, ScrollRect& scroll)
{
    // Only the paths are read here; Awake turns them into rectangles.
    reader("content", scroll.m_Fields.content.path)("viewport", scroll.m_Fields.viewport.path)(
        "horizontal", scroll.m_Fields.horizontal)("vertical", scroll.m_Fields.vertical);
    reader("elasticity", scroll.m_Fields.elasticity)("inertia", scroll.m_Fields.inertia)(
        "decelerationRate", scroll.m_Fields.decelerationRate);
    reader("scrollSensitivity", scroll.m_Fields.scrollSensitivity);
    ReadEnumField<MovementType>(reader, "movementType", scroll.m_Fields.movementType,
                                {{"Unrestricted", MovementType::Unrestricted},
                                 {"Elastic", MovementType::Elastic},
                                 {"Clamped", MovementType::Clamped}});
}

} // namespace engine
