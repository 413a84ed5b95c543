#pragma once
// LayoutGroup: the base of the groups that place their children: padding, child alignment, the list
// of children it lays out (active rectangles not ignoring layout), and the sizes it reports to its own
// parent.

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/TextAnchor.h"

#include <vector>

namespace engine {

class RectTransform;
class TemplateReader;

/// Space kept free inside a group's rectangle.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }

    bool operator==(const RectOffset&) const = default;
};

/// Base of the layout groups.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
public:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup& other)
        : Component(other), m_Padding(other.m_Padding), m_ChildAlignment(other.m_ChildAlignment)
    {}

    const RectOffset& Padding() const { return m_Padding; }
    void SetPadding(const RectOffset& padding) { LayoutRebuilder::SetLayoutInput(*this, m_Padding, padding); }
    TextAnchor ChildAlignment() const { return m_ChildAlignment; }
    void SetChildAlignment(TextAnchor alignment)
    {
        LayoutRebuilder::SetLayoutInput(*this, m_ChildAlignment, alignment);
    }

    /// Collects the children it lays out (derived groups call this first).
    void CalculateLayoutInputHorizontal() override;

    float MinWidth() const override { return m_TotalMin[0]; }
    float PreferredWidth() const override { return m_TotalPreferred[0]; }
    float FlexibleWidth() const override { return m_TotalFlexible[0]; }
    float MinHeight() const override { return m_TotalMin[1]; }
    float PreferredHeight() const override { return m_TotalPreferred[1]; }
    float FlexibleHeight() const override { return m_TotalFlexible[1]; }

    /// Template fields: padding ([left, right, top, bottom]), childAlignment (UpperLeft ... LowerRight).
    static void ReadTemplate(TemplateReader& reader, LayoutGroup& group);

protected:
    RectTransform* OwnRect() const;
    const std::vector<RectTransform*>& RectChildren() const { return m_RectChildren; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float TotalMinSize(int axis) const { return m_TotalMin[axis]; }
    float TotalPreferredSize(int axis) const { return m_TotalPreferred[axis]; }
    float TotalFlexibleSize(int axis) const { return m_TotalFlexible[axis]; }
    /// Where content of the given size (padding not included) starts along an axis, by the alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    /// Pins a child to the group's left (axis 0) or top (axis 1) edge at pos, with or without a size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor = 1.0f);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor);

private:
    RectOffset m_Padding;
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;
    std::vector<RectTransform*> m_RectChildren;
    float m_TotalMin[2] = {0.0f, 0.0f};
    float m_TotalPreferred[2] = {0.0f, 0.0f};
    float m_TotalFlexible[2] = {0.0f, 0.0f};
};

} // namespace engine
