#pragma once
// HorizontalOrVerticalLayoutGroup: children in a row (horizontal) or a column (vertical) with spacing.
// With child control on, the group sets the children's sizes from their layout sizes (minimum,
// preferred, then a share of what is left by flexible size); force expand gives every child a
// flexible size of at least 1.

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

/// Base of the row and column groups.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup& other) = default;

    float Spacing() const { return m_Spacing; }
    void SetSpacing(float spacing) { LayoutRebuilder::SetLayoutInput(*this, m_Spacing, spacing); }
    bool ChildForceExpandWidth() const { return m_ForceExpand[0]; }
    void SetChildForceExpandWidth(bool value) { LayoutRebuilder::SetLayoutInput(*this, m_ForceExpand[0], value); }
    bool ChildForceExpandHeight() const { return m_ForceExpand[1]; }
    void SetChildForceExpandHeight(bool value) { LayoutRebuilder::SetLayoutInput(*this, m_ForceExpand[1], value); }
    bool ChildControlWidth() const { return m_ControlSize[0]; }
    void SetChildControlWidth(bool value) { LayoutRebuilder::SetLayoutInput(*this, m_ControlSize[0], value); }
    bool ChildControlHeight() const { return m_ControlSize[1]; }
    void SetChildControlHeight(bool value) { LayoutRebuilder::SetLayoutInput(*this, m_ControlSize[1], value); }
    bool ChildScaleWidth() const { return m_UseScale[0]; }
    void SetChildScaleWidth(bool value) { LayoutRebuilder::SetLayoutInput(*this, m_UseScale[0], value); }
    bool ChildScaleHeight() const { return m_UseScale[1]; }
    void SetChildScaleHeight(bool value) { LayoutRebuilder::SetLayoutInput(*this, m_UseScale[1], value); }
    /// Lays the children out last to first.
    bool ReverseArrangement() const { return m_Reverse; }
    void SetReverseArrangement(bool value) { LayoutRebuilder::SetLayoutInput(*this, m_Reverse, value); }

    /// Template fields: spacing, childForceExpandWidth, childForceExpandHeight, childControlWidth,
    /// childControlHeight, childScaleWidth, childScaleHeight, reverseArrangement, and the group fields.
    static void ReadTemplate(TemplateReader& reader, HorizontalOrVerticalLayoutGroup& group);

protected:
    /// Sizes along an axis for a row (isVertical false) or a column.
    void CalcAlongAxis(int axis, bool isVertical);
    /// Places the children along an axis.
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
    std::vector<RectTransform*> Ordered() const;

    float m_Spacing = 0.0f;
    bool m_ForceExpand[2] = {true, true};
    bool m_ControlSize[2] = {true, true};
    bool m_UseScale[2] = {false, false};
    bool m_Reverse = false;
};

/// Children in a row, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() = default;
    HorizontalLayoutGroup(const HorizontalLayoutGroup& other) = default;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

/// Children in a column, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() = default;
    VerticalLayoutGroup(const VerticalLayoutGroup& other) = default;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

} // namespace engine
