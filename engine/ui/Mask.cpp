/*
 * Fills a mask's one template field from the reader it gets.
 */
#include "engine/ui/Mask.h"

#include "engine/resources/ComponentRegistry.h"

namespace engine {

void Mask::ReadTemplate(TemplateReader& reader, Mask& mask)
{
    reader("showMaskGraphic", mask.m_Fields.showMaskGraphic);
}

} // namespace engine
