#include "engine/ui/LayoutElement.h"

#include "engine/resources/ComponentRegistry.h"

namespace engine {

void LayoutElement::ReadTemplate(TemplateReader& reader, LayoutElement& element)
{
    reader("ignoreLayout", element.m_IgnoreLayout)("minWidth", element.m_MinWidth)("minHeight", element.m_MinHeight);
    reader("preferredWidth", element.m_PreferredWidth)("preferredHeight", element.m_PreferredHeight);
    reader("flexibleWidth", element.m_FlexibleWidth)("flexibleHeight", element.m_FlexibleHeight)(
        "layoutPriority", element.m_LayoutPriority);
}

} // namespace engine
