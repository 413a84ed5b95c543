#include "engine/ui/Outline.h"

#include "engine/json/JsonMath.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

void Outline::ReadTemplate(TemplateReader& reader, Outline& outline)
{
    reader("effectColor", outline.m_EffectColor)("effectDistance", outline.m_EffectDistance)("useGraphicAlpha", outline.m_UseGraphicAlpha);
}

} // namespace engine
