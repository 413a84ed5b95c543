#pragma once
// LayoutGroup: the base of the groups that place their children: padding, child alignment, the list
// of children it lays out (active rectangles not ignoring layout), and the sizes it reports to its own
// parent.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/TextAnchor.h"

#include <array>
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
    LayoutGroup(const LayoutGroup& other) = default;

    const RectOffset& Padding() const { return m_Fields.padding; }
    void SetPadding(const RectOffset& padding) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.padding, padding); }
    TextAnchor ChildAlignment() const { return m_Fields.childAlignment; }
    void SetChildAlignment(TextAnchor alignment)
    {
        LayoutRebuilder::SetLayoutInput(*this, m_Fields.childAlignment, alignment);
    }

    /// Collects the children it lays out (derived groups call this first).
    void CalculateLayoutInputHorizontal() override;

    float MinWidth() const override { return m_Runtime.totalMin[0]; }
    float PreferredWidth() const override { return m_Runtime.totalPreferred[0]; }
    float FlexibleWidth() const override { return m_Runtime.totalFlexible[0]; }
    float MinHeight() const override { return m_Runtime.totalMin[1]; }
    float PreferredHeight() const override { return m_Runtime.totalPreferred[1]; }
    float FlexibleHeight() const override { return m_Runtime.totalFlexible[1]; }

    /// Template fields: padding ([left, right, top, bottom]), childAlignment (UpperLeft ... LowerRight).
    static void ReadTemplate(TemplateReader& reader, LayoutGroup& group);

protected:
    RectTransform* OwnRect() const;
    const std::vector<RectTransform*>& RectChildren() const { return m_Runtime.rectChildren; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float TotalMinSize(int axis) const { return m_Runtime.totalMin[axis]; }
    float TotalPreferredSize(int axis) const { return m_Runtime.totalPreferred[axis]; }
    float TotalFlexibleSize(int axis) const { return m_Runtime.totalFlexible[axis]; }
    /// Where content of the given size (padding not included) starts along an axis, by the alignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    /// Pins a child to the group's left (axis 0) or top (axis 1) edge at pos, with or without a size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor = 1.0f);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor);

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        RectOffset padding;
        TextAnchor childAlignment = TextAnchor::UpperLeft;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        std::vector<RectTransform*> rectChildren;
        std::array<float, 2> totalMin = {0.0f, 0.0f};
        std::array<float, 2> totalPreferred = {0.0f, 0.0f};
        std::array<float, 2> totalFlexible = {0.0f, 0.0f};
    };
    RuntimeOnly<Runtime> m_Runtime;
};

} // namespace engine
