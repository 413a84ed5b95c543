/*
 * Resizes the component's own rectangle to the minimum or preferred size that LayoutUtility
 * reports, one axis at a time, with axis 0 horizontal and 1 vertical.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/render/TemplateFields.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::FitAlongAxis(int axis)
{
    const FitMode mode = axis == 0 ? m_Fields.horizontalFit : m_Fields.verticalFit;
    RectTransform* rect = RectTransform::Of(GetGameObject());
    // An unconstrained axis keeps the size it has, and so does an object without a RectTransform.
    if (mode == FitMode::Unconstrained || rect == nullptr) {
        return;
    }
    // Unconstrained has already returned, so whatever is not MinSize here is PreferredSize.
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::ReadTemplate(TemplateReader& reader, ContentSizeFitter& fitter)
{
    // One table serves both fields, so the two axes accept the same names.
    const std::vector<std::pair<std::string_view, FitMode>> names = {{"Unconstrained", FitMode::Unconstrained},
                                                                     {"MinSize", FitMode::MinSize},
                                                                     {"PreferredSize", FitMode::PreferredSize}};
    ReadEnumField<FitMode>(reader, "horizontalFit", fitter.m_Fields.horizontalFit, names);
    ReadEnumField<FitMode>(reader, "verticalFit", fitter.m_Fields.verticalFit, names);
}

} // namespace engine
