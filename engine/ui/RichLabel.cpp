#include "engine/ui/RichLabel.h"

#include "engine/json/JsonMath.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

void RichLabel::ReadTemplate(TemplateReader& reader, RichLabel& label)
{
    TextGraphic::ReadTemplate(reader, label);
    reader("faceColor", label.m_FaceColor)("outlineColor", label.m_OutlineColor)("outlineWidth", label.m_OutlineWidth);
    reader("faceDilate", label.m_FaceDilate)("enableAutoSizing", label.m_AutoSizing)("fontSizeMin",
                                                                                     label.m_FontSizeMin);
    reader("fontSizeMax", label.m_FontSizeMax);
}

} // namespace engine
