/*
 * Lays children out in one row or column, in two stages for each axis. CalcAlongAxis condenses the
 * children's sizes into minimum, preferred and flexible totals; SetChildrenAlongAxis later
 * compares those totals with the real size of the rectangle and hands out the difference. Both
 * take their child sizes from GetChildSizes and apply the same scale rule, which they must keep
 * doing for the totals to match what is placed. The isVertical flag tells whether an axis runs
 * along the line of children or across it.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/math/Mathf.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                                                    float& flexible) const
{
    if (!m_Fields.controlSize[axis]) {
        // A child whose size is not controlled keeps its own, which serves as both minimum and
        // preferred.
        min = child.SizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (m_Fields.forceExpand[axis]) {
        // Forced expansion gives even an uncontrolled child a share of spare room: its slot grows,
        // and the child is aligned inside it.
        flexible = std::max(flexible, 1.0f);
    }
}

std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::Ordered() const
{
    // Works on a copy, so reversing leaves the group's own child list in order.
    std::vector<RectTransform*> children = RectChildren();
    if (m_Fields.reverse) {
        std::reverse(children.begin(), children.end());
    }
    return children;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical)
{
    const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0.0f;
    // Across the row (or column) the largest child decides; along it the children add up.
    const bool across = isVertical != (axis == 1);
    const auto& children = RectChildren();
    for (const RectTransform* child : children) {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
        GetChildSizes(*child, axis, min, preferred, flexible);
        if (m_Fields.useScale[axis]) {
            const float scale = child->LocalScale()[axis];
            min *= scale;
            preferred *= scale;
            flexible *= scale;
        }
        if (across) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + m_Fields.spacing;
            totalPreferred += preferred + m_Fields.spacing;
            totalFlexible += flexible;
        }
    }
    // Each child added a spacing, one more than there are gaps. Children of 50 and 70 with spacing
    // 10 and padding 20 make 20 + 60 + 80 - 10 = 150. Without children there is no spacing to take
    // back.
    if (!across && !children.empty()) {
        totalMin -= m_Fields.spacing;
        totalPreferred -= m_Fields.spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical)
{
    const RectTransform* own = OwnRect();
    if (own == nullptr) {
        return;
    }
    const float size = own->GetRect().Size()[axis];
    const float padding = static_cast<float>(axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    const float alignment = AlignmentOnAxis(axis);
    const bool across = isVertical != (axis == 1);
    const auto children = Ordered();
    if (across) {
        const float inner = size - padding;
        for (RectTransform* child : children) {
            float min = 0.0f;
            float preferred = 0.0f;
            float flexible = 0.0f;
            GetChildSizes(*child, axis, min, preferred, flexible);
            const float scale = m_Fields.useScale[axis] ? child->LocalScale()[axis] : 1.0f;
            // The child fills the inner size within its limits. With size 100, padding 20, minimum
            // 20 and preferred 50, a rigid child gets 50 and a flexible one 80. A minimum above
            // the inner size wins, and the child then overflows.
            const float required = Mathf::Clamp(inner, min, flexible > 0.0f ? size : preferred);
            const float start = GetStartOffset(axis, required * scale);
            if (m_Fields.controlSize[axis]) {
                SetChildAlongAxis(*child, axis, start, required, scale);
            } else {
                // Aligns the child within its slot: a child of 50 in a slot of 80 at alignment 0.5
                // moves by 15.
                const float offsetInCell = (required - child->SizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? Padding().left : Padding().top);
    float flexibleMultiplier = 0.0f;
    const float surplus = size - TotalPreferredSize(axis);
    if (surplus > 0.0f) {
        if (TotalFlexibleSize(axis) == 0.0f) {
            // Nothing can stretch, so the children move as one block by the alignment. The total
            // includes the padding, which is taken off to leave the content alone.
            pos = GetStartOffset(axis, TotalPreferredSize(axis) - padding);
        } else if (TotalFlexibleSize(axis) > 0.0f) {
            // Spare room per unit of flexible size: a surplus of 60 over a total of 3 gives 20, so
            // a child with flexible 2 grows by 40.
            flexibleMultiplier = surplus / TotalFlexibleSize(axis);
        }
    }
    float minMaxLerp = 0.0f;
    // Below the preferred total, all children shrink by the same fraction of their range. At size
    // 120 between totals of 100 and 140 the factor is 0.5, and a child ranging from 30 to 50 gets
    // 40. Equal totals are skipped because they would divide by zero.
    if (TotalMinSize(axis) != TotalPreferredSize(axis)) {
        minMaxLerp = Mathf::Clamp01((size - TotalMinSize(axis)) / (TotalPreferredSize(axis) - TotalMinSize(axis)));
    }
    for (RectTransform* child : children) {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
        GetChildSizes(*child, axis, min, preferred, flexible);
        const float scale = m_Fields.useScale[axis] ? child->LocalScale()[axis] : 1.0f;
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp);
        childSize += flexible * flexibleMultiplier;
        if (m_Fields.controlSize[axis]) {
            SetChildAlongAxis(*child, axis, pos, childSize, scale);
        } else {
            const float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell, scale);
        }
        // Advances by the scaled slot, not by the child's own size, so an uncontrolled child
        // smaller than its slot still leaves the whole slot reserved.
        pos += childSize * scale + m_Fields.spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::ReadTemplate(TemplateReader& reader, HorizontalOrVerticalLayoutGroup& group)
{
    LayoutGroup::ReadTemplate(reader, group);
    // In the per-axis pairs, index 0 is width and index 1 height, matching the axis numbers used
    // in the calculations.
    reader("spacing", group.m_Fields.spacing)("childForceExpandWidth", group.m_Fields.forceExpand[0])(
        "childForceExpandHeight", group.m_Fields.forceExpand[1]);
    reader("childControlWidth", group.m_Fields.controlSize[0])("childControlHeight", group.m_Fields.controlSize[1]);
    reader("childScaleWidth", group.m_Fields.useScale[0])("childScaleHeight", group.m_Fields.useScale[1])(
        "reverseArrangement", group.m_Fields.reverse);
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    // Width runs across a column, so the widest child decides it instead of the sum.
    CalcAlongAxis(0, true);
}

} // namespace engine
