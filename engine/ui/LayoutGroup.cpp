/*
 * Provides the shared steps of groups that place children. The horizontal input pass gathers the
 * children to lay out, and derived groups then store their totals per axis, which the size getters
 * report to the layout above. When placing, a group asks GetStartOffset where its content begins
 * and pins each child with SetChildAlongAxis. Axis 0 is horizontal and axis 1 vertical throughout.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/render/TemplateFields.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* LayoutGroup::OwnRect() const { return RectTransform::Of(GetGameObject()); }

void LayoutGroup::CalculateLayoutInputHorizontal()
{
    // Rebuilt on each horizontal pass, so the raw pointers reflect the current children; without
    // an own rectangle the list stays empty.
    m_Runtime.rectChildren.clear();
    const RectTransform* own = OwnRect();
    if (own == nullptr) {
        return;
    }
    const std::size_t count = own->ChildCount();
    for (std::size_t i = 0; i < count; ++i) {
        auto* child = dynamic_cast<RectTransform*>(own->GetChild(i));
        if (child == nullptr || !child->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        bool ignored = false;
        for (Component* component : child->GetGameObject().GetAllComponents()) {
            // One enabled component that asks to be ignored is enough; a disabled one does not
            // count.
            if (const auto* ignorer = dynamic_cast<const ILayoutIgnorer*>(component);
                ignorer != nullptr && component->IsActiveAndEnabled() && ignorer->IgnoreLayout()) {
                ignored = true;
            }
        }
        if (!ignored) {
            m_Runtime.rectChildren.push_back(child);
        }
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis)
{
    m_Runtime.totalMin[axis] = totalMin;
    m_Runtime.totalPreferred[axis] = totalPreferred;
    m_Runtime.totalFlexible[axis] = totalFlexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const { return engine::AlignmentOnAxis(m_Fields.childAlignment, axis); }

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const
{
    const float padding = static_cast<float>(axis == 0 ? m_Fields.padding.Horizontal() : m_Fields.padding.Vertical());
    const RectTransform* own = OwnRect();
    const float available = own != nullptr ? own->GetRect().Size()[axis] : 0.0f;
    // Example: 200 available, 100 required and padding 10 on both sides leave 80; at alignment 0.5
    // the content starts at 10 + 40 = 50. Content that is too large makes the surplus negative,
    // which moves the start before the padding unless the alignment is 0.
    const float surplus = available - (requiredSpaceWithoutPadding + padding);
    return static_cast<float>(axis == 0 ? m_Fields.padding.left : m_Fields.padding.top) +
           surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor)
{
    SetChildAlongAxis(child, axis, pos, child.SizeDelta()[axis], scaleFactor);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor)
{
    // Children are pinned to the left and the top edge; positions grow rightwards and downwards.
    Vector2 anchorMin = child.AnchorMin();
    Vector2 anchorMax = child.AnchorMax();
    // Equal anchors on this axis make the size delta the child's full size there; the other axis
    // keeps its values.
    anchorMin[axis] = axis == 0 ? 0.0f : 1.0f;
    anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    Vector2 sizeDelta = child.SizeDelta();
    sizeDelta[axis] = size;
    Vector2 anchored = child.AnchoredPosition();
    // The anchored position refers to the pivot, so the part of the scaled size before it is
    // added. With pos 10, size 40, pivot 0.5 and scale 1 this gives 30 on axis 0 and -30 on axis
    // 1, where up is positive.
    anchored[axis] = axis == 0 ? pos + size * child.Pivot()[axis] * scaleFactor
                               : -pos - size * (1.0f - child.Pivot()[axis]) * scaleFactor;
    child.SetAnchorMin(anchorMin);
    child.SetAnchorMax(anchorMax);
    child.SetSizeDelta(sizeDelta);
    child.SetAnchoredPosition(anchored);
}

void LayoutGroup::ReadTemplate(TemplateReader& reader, LayoutGroup& group)
{
    if (const Json* padding = reader.Take("padding")) {
        // The size is checked before the elements are read; a malformed value is reported and the
        // padding is not assigned.
        if (!padding->is_array() || padding->size() != 4 ||
            !std::all_of(padding->begin(), padding->end(), [](const Json& v) { return v.is_number(); })) {
            reader.Fail("\"padding\" must be [left, right, top, bottom]");
        } else {
            group.m_Fields.padding = {(*padding)[0].get<int>(), (*padding)[1].get<int>(), (*padding)[2].get<int>(),
                                      (*padding)[3].get<int>()};
        }
    }
    ReadEnumField<TextAnchor>(reader, "childAlignment", group.m_Fields.childAlignment, TextAnchorNames());
}

} // namespace engine
