#include "engine/ui/RichLabel.h"

#include "engine/json/JsonMath.h"
#include "engine/resources/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

TextLayoutSettings RichLabel::LayoutSettings(const Rect& box) const
{
    TextLayoutSettings s = TextGraphic::LayoutSettings(box);
    const float size = FontSize();
    s.style.outline64 = std::max(0, static_cast<int>(std::lround(m_OutlineWidth * size * 0.2f * 64.0f)));
    s.style.dilate64 = std::max(0, static_cast<int>(std::lround(m_FaceDilate * size * 0.1f * 64.0f)));
    s.autoSize = m_AutoSizing;
    s.sizeMin = m_FontSizeMin;
    s.sizeMax = m_FontSizeMax;
    return s;
}

void RichLabel::ReadTemplate(TemplateReader& reader, RichLabel& label)
{
    TextGraphic::ReadTemplate(reader, label);
    reader("faceColor", label.m_FaceColor)("outlineColor", label.m_OutlineColor)("outlineWidth", label.m_OutlineWidth);
    reader("faceDilate", label.m_FaceDilate)("enableAutoSizing", label.m_AutoSizing)("fontSizeMin",
                                                                                     label.m_FontSizeMin);
    reader("fontSizeMax", label.m_FontSizeMax);
}

} // namespace engine
