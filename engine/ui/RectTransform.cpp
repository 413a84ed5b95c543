/*
 * Keeps a UI object's local position in step with its anchors, pivot, size delta and anchored
 * position. The setters store a value, then Realign derives the local position from the parent's
 * rectangle and RealignChildren carries the change down the subtree. Setting the local position
 * works the other way and derives the anchored position. Changes also mark the affected layouts in
 * LayoutRebuilder, and GetRect keeps its result until the change count moves.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/TemplatePose.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

namespace {

int Index(RectTransform::Axis axis) { return axis == RectTransform::Axis::Horizontal ? 0 : 1; }

} // namespace

RectTransform* RectTransform::Of(const GameObject& object)
{
    return ComponentCast<RectTransform>(&object.GetTransform());
}

RectTransform& RectTransform::CreateObject(std::string name, GameObject* parent)
{
    GameObject& object = GameObject::Create(std::move(name), parent);
    RectTransform& rect = object.UseTransform<RectTransform>();
    // Places the new rectangle against its parent, which the default field values alone do not do.
    rect.OnParentChanged();
    return rect;
}

RectTransform* RectTransform::ParentRect() const
{
    Transform* parent = Parent();
    return parent != nullptr ? dynamic_cast<RectTransform*>(parent) : nullptr;
}

Rect RectTransform::ParentRectangle() const
{
    const RectTransform* parent = ParentRect();
    return parent != nullptr ? parent->GetRect() : Rect{};
}

Vector2 RectTransform::AnchorReference() const
{
    const Rect parent = ParentRectangle();
    // With anchors 0 to 1 and pivot 0.5 the blend is 0.5: in a parent reaching from -100 to 100
    // the reference is 0.
    const Vector2 blend = m_AnchorMin + Vector2::Scale(m_AnchorMax - m_AnchorMin, m_Pivot);
    return parent.Position() + Vector2::Scale(blend, parent.Size());
}

Rect RectTransform::GetRect() const
{
    // The result depends on the parent's rectangle too, so a change up the chain must also move
    // the count.
    if (m_Rect.changeCount == ChangeCount()) {
        return m_Rect.rect;
    }
    const Vector2 parentSize = ParentRectangle().Size();
    // A parent 200 wide, anchors 0 to 1 and a size delta of -20 give 180; with pivot 0.5 the
    // rectangle runs from -90 to 90.
    const Vector2 size = Vector2::Scale(parentSize, m_AnchorMax - m_AnchorMin) + m_SizeDelta;
    m_Rect.rect = Rect(-Vector2::Scale(m_Pivot, size), size);
    m_Rect.changeCount = ChangeCount();
    return m_Rect.rect;
}

void RectTransform::Realign()
{
    const Vector2 reference = AnchorReference();
    // The base version is called because the override would derive the anchored position again,
    // which is the input here. The local z stays.
    Transform::SetLocalPosition(
        {m_AnchoredPosition.x + reference.x, m_AnchoredPosition.y + reference.y, LocalPosition().z});
}

void RectTransform::RealignChildren()
{
    const std::size_t count = ChildCount();
    for (std::size_t i = 0; i < count; ++i) {
        // A child with a plain Transform ends this branch: rectangles below it have no rect parent
        // and so do not depend on this one.
        if (auto* child = ComponentCast<RectTransform>(GetChild(i))) {
            // The child goes before its own children.
            child->Realign();
            child->RealignChildren();
        }
    }
}

// Every change below marks the layouts it may alter: the placement marks the layout the rectangle
// takes part in, a size also those of the rectangles that stretch with it.
void RectTransform::SetLocalPosition(const Vector3& position)
{
    const Vector2 before = m_AnchoredPosition;
    Transform::SetLocalPosition(position);
    // The reverse of Realign, so a later realign against the same parent rectangle leads back to
    // this position.
    m_AnchoredPosition = Vector2(position) - AnchorReference();
    // A move in z alone leaves the anchored position as it was and marks no layout.
    if (!(before == m_AnchoredPosition)) {
        LayoutRebuilder::MarkLayoutForRebuild(*this);
    }
}

void RectTransform::OnParentChanged()
{
    // The anchored position is kept, so the object takes the same place relative to its anchors in
    // the new parent.
    Realign();
    RealignChildren();
    // A canvas inside this subtree may have been a root until now.
    Canvas::RestoreNestedRectangles();
    LayoutRebuilder::MarkSizeChanged(*this);
}

void RectTransform::OnHierarchyChanged()
{
    LayoutRebuilder::MarkLayoutForRebuild(*this);
    if (RectTransform* parent = ParentRect()) {
        LayoutRebuilder::MarkLayoutForRebuild(*parent);
    }
}

void RectTransform::SetAnchorMin(const Vector2& anchor)
{
    // Compared before the assignment below overwrites the old value.
    const bool changed = !(anchor == m_AnchorMin);
    m_AnchorMin = anchor;
    // Must come before the realigning: the children read this rectangle through GetRect, which
    // would otherwise return the kept one.
    NoteChange();
    Realign();
    RealignChildren();
    if (changed) {
        LayoutRebuilder::MarkSizeChanged(*this);
    }
}

void RectTransform::SetAnchorMax(const Vector2& anchor)
{
    const bool changed = !(anchor == m_AnchorMax);
    m_AnchorMax = anchor;
    NoteChange();
    Realign();
    RealignChildren();
    if (changed) {
        LayoutRebuilder::MarkSizeChanged(*this);
    }
}

void RectTransform::SetPivot(const Vector2& pivot)
{
    const bool changed = !(pivot == m_Pivot);
    m_Pivot = pivot;
    NoteChange();
    // The anchored position stays, so the rectangle moves around its pivot: with point anchors and
    // a width of 100, going from pivot 0.5 to 0 shifts it right by 50.
    Realign();
    RealignChildren();
    if (changed) {
        // The pivot does not enter the size, so only the placement is marked.
        LayoutRebuilder::MarkLayoutForRebuild(*this);
    }
}

void RectTransform::SetSizeDelta(const Vector2& size)
{
    const bool changed = !(size == m_SizeDelta);
    m_SizeDelta = size;
    NoteChange();
    // The rectangle's own local position does not depend on its size, so only the children need
    // realigning.
    RealignChildren();
    if (changed) {
        LayoutRebuilder::MarkSizeChanged(*this);
    }
}

void RectTransform::SetAnchoredPosition(const Vector2& position)
{
    const bool changed = !(position == m_AnchoredPosition);
    m_AnchoredPosition = position;
    // Children are placed in this rectangle's local space and its size is unchanged, so they need
    // no realigning.
    Realign();
    if (changed) {
        LayoutRebuilder::MarkLayoutForRebuild(*this);
    }
}

void RectTransform::SetAnchoredPosition3D(const Vector3& position)
{
    const bool changed = !(Vector2(position) == m_AnchoredPosition);
    const Vector2 reference = AnchorReference();
    m_AnchoredPosition = Vector2(position);
    // Sets the position directly because Realign would keep the old z.
    Transform::SetLocalPosition({position.x + reference.x, position.y + reference.y, position.z});
    if (changed) {
        LayoutRebuilder::MarkLayoutForRebuild(*this);
    }
}

Vector2 RectTransform::OffsetMin() const { return m_AnchoredPosition - Vector2::Scale(m_SizeDelta, m_Pivot); }

Vector2 RectTransform::OffsetMax() const
{
    return m_AnchoredPosition + Vector2::Scale(m_SizeDelta, Vector2::One() - m_Pivot);
}

void RectTransform::SetOffsetMin(const Vector2& offset)
{
    // Move the lower-left corner only: the size shrinks by the move and the pivot follows its share.
    const Vector2 change = offset - OffsetMin();
    // With size delta 100, pivot 0.5 and position 0 the lower-left offset is -50. Setting -30 is a
    // change of 20: the size becomes 80 and the position 10, so the upper-right offset stays at
    // 50.
    m_SizeDelta -= change;
    m_AnchoredPosition += Vector2::Scale(change, Vector2::One() - m_Pivot);
    Realign();
    RealignChildren();
    if (!(change == Vector2())) {
        LayoutRebuilder::MarkSizeChanged(*this);
    }
}

void RectTransform::SetOffsetMax(const Vector2& offset)
{
    const Vector2 change = offset - OffsetMax();
    // The mirror case: the size grows by the move and the pivot takes its own share, which leaves
    // the lower-left corner in place.
    m_SizeDelta += change;
    m_AnchoredPosition += Vector2::Scale(change, m_Pivot);
    Realign();
    RealignChildren();
    if (!(change == Vector2())) {
        LayoutRebuilder::MarkSizeChanged(*this);
    }
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const int i = Index(axis);
    const Vector2 parentSize = ParentRectangle().Size();
    Vector2 sizeDelta = m_SizeDelta;
    // Solves GetRect's size formula for the delta: to be 150 wide in a parent of 200 with anchors
    // 0 to 1, it must be -50.
    sizeDelta[i] = size - parentSize[i] * (m_AnchorMax[i] - m_AnchorMin[i]);
    SetSizeDelta(sizeDelta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    // Both anchors go to the edge, so on this axis the size delta is the full size; the other axis
    // is untouched.
    m_AnchorMin[i] = anchor;
    m_AnchorMax[i] = anchor;
    m_SizeDelta[i] = size;
    // An inset of 10 from the right with size 100 and pivot 0.5 gives -60, which puts the right
    // side at -10 from the parent's edge.
    m_AnchoredPosition[i] = fromEnd ? -inset - size * (1.0f - m_Pivot[i]) : inset + size * m_Pivot[i];
    NoteChange();
    Realign();
    RealignChildren();
    LayoutRebuilder::MarkSizeChanged(*this);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const
{
    const Rect r = GetRect();
    return {Vector3(r.XMin(), r.YMin(), 0.0f), Vector3(r.XMin(), r.YMax(), 0.0f), Vector3(r.XMax(), r.YMax(), 0.0f),
            Vector3(r.XMax(), r.YMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const
{
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& corner : corners) {
        corner = TransformPoint(corner);
    }
    return corners;
}

bool RectTransform::ReadTemplateBlock(GameObject& object, const Json& block, std::string& error)
{
    RectTransform& rect = object.UseTransform<RectTransform>();
    TemplateReader reader(block);
    // Values are read into locals that start from the current placement: a missing key keeps its
    // value, and an error returns before the placement fields change.
    Vector2 anchorMin = rect.m_AnchorMin;
    Vector2 anchorMax = rect.m_AnchorMax;
    Vector2 pivot = rect.m_Pivot;
    Vector2 sizeDelta = rect.m_SizeDelta;
    Vector3 anchored = rect.AnchoredPosition3D();
    Vector2 offsetMin;
    Vector2 offsetMax;
    reader("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot)("sizeDelta", sizeDelta)("anchoredPosition",
                                                                                                   anchored);
    // Presence is noted apart from the value, since a zero offset is a valid setting.
    const bool hasOffsetMin = reader.Has("offsetMin");
    const bool hasOffsetMax = reader.Has("offsetMax");
    reader("offsetMin", offsetMin)("offsetMax", offsetMax);
    // Built before the checks because it reads from the same reader, so its keys count as taken
    // and its errors show up in Ok.
    const TemplatePose pose(reader, rect);
    if (!reader.Ok()) {
        error = reader.Error();
        return false;
    }
    if (const auto untaken = reader.UntakenKeys(); !untaken.empty()) {
        error = "unknown field \"" + untaken.front() + "\"";
        return false;
    }
    if (std::string problem = pose.Problem(); !problem.empty()) {
        error = std::move(problem);
        return false;
    }
    rect.m_AnchorMin = anchorMin;
    rect.m_AnchorMax = anchorMax;
    rect.m_Pivot = pivot;
    rect.m_SizeDelta = sizeDelta;
    NoteChange();
    rect.SetAnchoredPosition3D(anchored);
    // Offsets come after the other fields because their setters work from the current size delta,
    // pivot and anchored position, and adjust the size and position just set.
    if (hasOffsetMin) {
        rect.SetOffsetMin(offsetMin);
    }
    if (hasOffsetMax) {
        rect.SetOffsetMax(offsetMax);
    }
    pose.ApplyTo(rect);
    LayoutRebuilder::MarkSizeChanged(rect);
    return true;
}

} // namespace engine
