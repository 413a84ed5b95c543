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

    bool IgnoreLayout() const override { return m_IgnoreLayout; }
    void SetIgnoreLayout(bool value) { LayoutRebuilder::SetLayoutInput(*this, m_IgnoreLayout, value); }
    float MinWidth() const override { return m_MinWidth; }
    void SetMinWidth(float value) { LayoutRebuilder::SetLayoutInput(*this, m_MinWidth, value); }
    float MinHeight() const override { return m_MinHeight; }
    void SetMinHeight(float value) { LayoutRebuilder::SetLayoutInput(*this, m_MinHeight, value); }
    float PreferredWidth() const override { return m_PreferredWidth; }
    void SetPreferredWidth(float value) { LayoutRebuilder::SetLayoutInput(*this, m_PreferredWidth, value); }
    float PreferredHeight() const override { return m_PreferredHeight; }
    void SetPreferredHeight(float value) { LayoutRebuilder::SetLayoutInput(*this, m_PreferredHeight, value); }
    float FlexibleWidth() const override { return m_FlexibleWidth; }
    void SetFlexibleWidth(float value) { LayoutRebuilder::SetLayoutInput(*this, m_FlexibleWidth, value); }
    float FlexibleHeight() const override { return m_FlexibleHeight; }
    void SetFlexibleHeight(float value) { LayoutRebuilder::SetLayoutInput(*this, m_FlexibleHeight, value); }
    int LayoutPriority() const override { return m_LayoutPriority; }
    void SetLayoutPriority(int value) { LayoutRebuilder::SetLayoutInput(*this, m_LayoutPriority, value); }

    /// Template fields: ignoreLayout, minWidth, minHeight, preferredWidth, preferredHeight,
    /// flexibleWidth, flexibleHeight, layoutPriority.
    static void ReadTemplate(TemplateReader& reader, LayoutElement& element);

private:
    bool m_IgnoreLayout = false;
    float m_MinWidth = -1.0f;
    float m_MinHeight = -1.0f;
    float m_PreferredWidth = -1.0f;
    float m_PreferredHeight = -1.0f;
    float m_FlexibleWidth = -1.0f;
    float m_FlexibleHeight = -1.0f;
    int m_LayoutPriority = 1;
};

} // namespace engine
