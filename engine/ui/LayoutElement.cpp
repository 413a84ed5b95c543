/*
 * Fills the hand-set sizes, priority and opt-out from a template, writing the fields directly, so
 * unlike the setters it does not mark the layout for a rebuild.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/resources/ComponentRegistry.h"

namespace engine {

void LayoutElement::ReadTemplate(TemplateReader& reader, LayoutElement& element)
{
    reader("ignoreLayout", element.m_Fields.ignoreLayout)("minWidth", element.m_Fields.minWidth)(
        "minHeight", element.m_Fields.minHeight);
    reader("preferredWidth", element.m_Fields.preferredWidth)("preferredHeight", element.m_Fields.preferredHeight);
    reader("flexibleWidth", element.m_Fields.flexibleWidth)("flexibleHeight", element.m_Fields.flexibleHeight)(
        "layoutPriority", element.m_Fields.layoutPriority);
}

} // namespace engine
