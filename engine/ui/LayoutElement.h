#pragma once
// LayoutElement: sizes set by hand that override what the object's content reports (priority 1), or
// an opt-out from the parent's layout group.

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

class TemplateReader;

/// Hand-set layout sizes (negative: no opinion).
class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement& other) = default;

    bool IgnoreLayout() const override { return m_Fields.ignoreLayout; }
    void SetIgnoreLayout(bool value) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.ignoreLayout, value); }
    float MinWidth() const override { return m_Fields.minWidth; }
    void SetMinWidth(float value) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.minWidth, value); }
    float MinHeight() const override { return m_Fields.minHeight; }
    void SetMinHeight(float value) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.minHeight, value); }
    float PreferredWidth() const override { return m_Fields.preferredWidth; }
    void SetPreferredWidth(float value) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.preferredWidth, value); }
    float PreferredHeight() const override { return m_Fields.preferredHeight; }
    void SetPreferredHeight(float value) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.preferredHeight, value); }
    float FlexibleWidth() const override { return m_Fields.flexibleWidth; }
    void SetFlexibleWidth(float value) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.flexibleWidth, value); }
    float FlexibleHeight() const override { return m_Fields.flexibleHeight; }
    void SetFlexibleHeight(float value) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.flexibleHeight, value); }
    int LayoutPriority() const override { return m_Fields.layoutPriority; }
    void SetLayoutPriority(int value) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.layoutPriority, value); }

    /// Template fields: ignoreLayout, minWidth, minHeight, preferredWidth, preferredHeight,
    /// flexibleWidth, flexibleHeight, layoutPriority.
    static void ReadTemplate(TemplateReader& reader, LayoutElement& element);

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        bool ignoreLayout = false;
        float minWidth = -1.0f;
        float minHeight = -1.0f;
        float preferredWidth = -1.0f;
        float preferredHeight = -1.0f;
        float flexibleWidth = -1.0f;
        float flexibleHeight = -1.0f;
        int layoutPriority = 1;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
};

} // namespace engine
