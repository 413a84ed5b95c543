#pragma once
// HorizontalOrVerticalLayoutGroup: children in a row (horizontal) or a column (vertical) with spacing.
// With child control on, the group sets the children's sizes from their layout sizes (minimum,
// preferred, then a share of what is left by flexible size); force expand gives every child a
// flexible size of at least 1.

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

#include <array>

namespace engine {

/// Base of the row and column groups.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup& other) = default;

    float Spacing() const { return m_Fields.spacing; }
    void SetSpacing(float spacing) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.spacing, spacing); }
    bool ChildForceExpandWidth() const { return m_Fields.forceExpand[0]; }
    void SetChildForceExpandWidth(bool value)
    {
        LayoutRebuilder::SetLayoutInput(*this, m_Fields.forceExpand[0], value);
    }
    bool ChildForceExpandHeight() const { return m_Fields.forceExpand[1]; }
    void SetChildForceExpandHeight(bool value)
    {
        LayoutRebuilder::SetLayoutInput(*this, m_Fields.forceExpand[1], value);
    }
    bool ChildControlWidth() const { return m_Fields.controlSize[0]; }
    void SetChildControlWidth(bool value) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.controlSize[0], value); }
    bool ChildControlHeight() const { return m_Fields.controlSize[1]; }
    void SetChildControlHeight(bool value) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.controlSize[1], value); }
    bool ChildScaleWidth() const { return m_Fields.useScale[0]; }
    void SetChildScaleWidth(bool value) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.useScale[0], value); }
    bool ChildScaleHeight() const { return m_Fields.useScale[1]; }
    void SetChildScaleHeight(bool value) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.useScale[1], value); }
    /// Lays the children out last to first.
    bool ReverseArrangement() const { return m_Fields.reverse; }
    void SetReverseArrangement(bool value) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.reverse, value); }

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

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        float spacing = 0.0f;
        std::array<bool, 2> forceExpand = {true, true};
        std::array<bool, 2> controlSize = {true, true};
        std::array<bool, 2> useScale = {false, false};
        bool reverse = false;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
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
