/*
 * Extends the base text layout with outline, dilation and automatic sizing taken from the label's
 * own fields, which templates can fill.
 */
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
    // The outline is in 64ths of a layout unit: width 0.5 at size 36 gives 0.5 x 36 x 0.2 x 64 =
    // 230.4, rounded to 230. Negative widths become 0.
    s.style.outline64 = std::max(0, static_cast<int>(std::lround(m_Fields.outlineWidth * size * 0.2f * 64.0f)));
    // Negative dilation also becomes 0, so it never thins the face here.
    s.style.dilate64 = std::max(0, static_cast<int>(std::lround(m_Fields.faceDilate * size * 0.1f * 64.0f)));
    s.autoSize = m_Fields.autoSizing;
    s.sizeMin = m_Fields.fontSizeMin;
    s.sizeMax = m_Fields.fontSizeMax;
    return s;
}

void RichLabel::ReadTemplate(TemplateReader& reader, RichLabel& label)
{
    TextGraphic::ReadTemplate(reader, label);
    reader("faceColor", label.m_Fields.faceColor)("outlineColor", label.m_Fields.outlineColor)(
        "outlineWidth", label.m_Fields.outlineWidth);
    reader("faceDilate", label.m_Fields.faceDilate)("enableAutoSizing", label.m_Fields.autoSizing)(
        "fontSizeMin", label.m_Fields.fontSizeMin);
    reader("fontSizeMax", label.m_Fields.fontSizeMax);
}

} // namespace engine
