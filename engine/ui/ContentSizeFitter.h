#pragma once
// ContentSizeFitter: sizes its own rectangle to the minimum or preferred size its content reports
// (a label's text, a layout group's children), per axis.

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

class TemplateReader;

/// Sizes a rectangle to its content.
class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter& other) = default;

    FitMode HorizontalFit() const { return m_Fields.horizontalFit; }
    void SetHorizontalFit(FitMode mode) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.horizontalFit, mode); }
    FitMode VerticalFit() const { return m_Fields.verticalFit; }
    void SetVerticalFit(FitMode mode) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.verticalFit, mode); }

    void SetLayoutHorizontal() override { FitAlongAxis(0); }
    void SetLayoutVertical() override { FitAlongAxis(1); }

    /// Template fields: horizontalFit, verticalFit (Unconstrained, MinSize, PreferredSize).
    static void ReadTemplate(TemplateReader& reader, ContentSizeFitter& fitter);

private:
    void FitAlongAxis(int axis);

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        FitMode horizontalFit = FitMode::Unconstrained;
        FitMode verticalFit = FitMode::Unconstrained;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
};

} // namespace engine
