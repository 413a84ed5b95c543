/*
 * Lays out a label's text and turns the result into preferred sizes and a mesh. Each request
 * starts in LayoutSettings, is multiplied into layout units by Scaled and goes through
 * CachedLayout; the answer is divided back by the same LayoutScale, which therefore must not be
 * zero. The cache holds layouts in layout units, so Layout hands out a converted copy.
 */
#include "engine/ui/TextGraphic.h"

#include "engine/render/Font/RichText.h"
#include "engine/render/TemplateFields.h"
#include "engine/ui/VertexHelper.h"

#include <cmath>

namespace engine {

std::string TextGraphic::StripRichTextTags(std::string_view text) { return RichText::Strip(text); }

std::string TextGraphic::VisibleText() const
{
    return m_Fields.richText ? StripRichTextTags(m_Fields.text) : m_Fields.text;
}

TextLayoutSettings TextGraphic::LayoutSettings(const Rect& box) const
{
    TextLayoutSettings s;
    s.font = m_Fields.fontName;
    s.fontSize = m_Fields.fontSize;
    s.lineSpacing = m_Fields.lineSpacing;
    s.alignX = AlignmentOnAxis(m_Fields.alignment, 0);
    s.alignY = AlignmentOnAxis(m_Fields.alignment, 1);
    s.richText = m_Fields.richText;
    s.color = Color32(GetColor());
    s.rect = box;
    s.autoSize = m_Fields.bestFit;
    s.sizeMin = m_Fields.bestFitMin;
    s.sizeMax = m_Fields.bestFitMax;
    return s;
}

const TextLayout& TextGraphic::CachedLayout(const TextLayoutSettings& settings) const
{
    const std::uint64_t generation = FontLibrary::Get().Generation();
    for (const CachedLayoutEntry& entry : m_Layouts) {
        if (entry.valid && entry.generation == generation && entry.settings == settings &&
            entry.text == m_Fields.text) {
            return entry.layout;
        }
    }
    // Slots are overwritten in turn, so a returned reference holds only until later misses reach
    // its slot; the callers here copy the layout or read one number from it at once.
    CachedLayoutEntry& entry = m_Layouts[m_NextLayout];
    m_NextLayout = (m_NextLayout + 1) % m_Layouts.size();
    entry.layout = LayOutText(m_Fields.text, settings);
    entry.text = m_Fields.text;
    entry.settings = settings;
    entry.generation = generation;
    entry.valid = true;
    return entry.layout;
}

TextLayoutSettings TextGraphic::Scaled(TextLayoutSettings s) const
{
    const float k = LayoutScale();
    if (k == 1.0f) {
        return s;
    }
    s.fontSize *= k;
    s.sizeMin *= k;
    s.sizeMax *= k;
    s.rect = Rect(s.rect.x * k, s.rect.y * k, s.rect.width * k, s.rect.height * k);
    // These two are integers, so scaling rounds to the nearest: 3 at scale 1.5 is 4.5 and becomes
    // 5.
    s.style.outline64 = static_cast<int>(std::lround(static_cast<float>(s.style.outline64) * k));
    s.style.dilate64 = static_cast<int>(std::lround(static_cast<float>(s.style.dilate64) * k));
    return s;
}

TextLayout TextGraphic::Unscaled(TextLayout layout) const
{
    const float k = LayoutScale();
    if (k == 1.0f) {
        return layout;
    }
    for (LaidOutCharacter& c : layout.characters) {
        c.min = c.min / k;
        c.max = c.max / k;
    }
    layout.width /= k;
    layout.height /= k;
    layout.fontSize /= k;
    return layout;
}

TextLayout TextGraphic::Layout() const
{
    return Unscaled(CachedLayout(Scaled(LayoutSettings(GetPixelAdjustedRect()))));
}

float TextGraphic::PreferredWidth() const
{
    TextLayoutSettings s = Scaled(LayoutSettings(GetPixelAdjustedRect()));
    // With wrapping and best fit off, the width is that of unwrapped text at the requested font
    // size; otherwise it would depend on the rectangle it is meant to size.
    s.wrap = false;
    s.autoSize = false;
    return CachedLayout(s).width / LayoutScale();
}

float TextGraphic::PreferredHeight() const
{
    if (m_Fields.text.empty()) {
        return 0.0f;
    }
    TextLayoutSettings s = Scaled(LayoutSettings(GetPixelAdjustedRect()));
    // Wrapping stays as requested, so the height depends on the rectangle's current width and can
    // change when that does.
    s.autoSize = false;
    return CachedLayout(s).height / LayoutScale();
}

void TextGraphic::OnPopulateMesh(VertexHelper& vertices)
{
    vertices.Clear();
    const TextLayout layout = Layout();
    for (const LaidOutCharacter& c : layout.characters) {
        // Taken before the four corners are added, because the triangles index from it: the second
        // quad starts at 4 and uses 4, 5, 6 and 6, 7, 4.
        const int first = vertices.CurrentVertCount();
        const auto glyph = static_cast<float>(c.glyph);
        auto vertex = [&](float x, float y, float u, float v) {
            UIVertex vert;
            vert.position = {x, y, 0.0f};
            vert.color = c.color;
            vert.uv0 = {u, v, 0, 0};
            vert.uv1 = {glyph, 0, 0, 0};
            vertices.AddVert(vert);
        };
        vertex(c.min.x, c.min.y, 0, 0);
        vertex(c.min.x, c.max.y, 0, 1);
        vertex(c.max.x, c.max.y, 1, 1);
        vertex(c.max.x, c.min.y, 1, 0);
        vertices.AddTriangle(first, first + 1, first + 2);
        vertices.AddTriangle(first + 2, first + 3, first);
    }
}

void TextGraphic::ReadTemplate(TemplateReader& reader, TextGraphic& label)
{
    Graphic::ReadTemplate(reader, label);
    reader("text", label.m_Fields.text)("fontSize", label.m_Fields.fontSize)("font", label.m_Fields.fontName)(
        "richText", label.m_Fields.richText);
    // Copied once the reader has filled the text, so later SetText calls leave the template's
    // wording intact for comparison.
    label.m_Fields.templateText = label.m_Fields.text;
    reader("lineSpacing", label.m_Fields.lineSpacing)("resizeTextForBestFit", label.m_Fields.bestFit)(
        "resizeTextMinSize", label.m_Fields.bestFitMin)("resizeTextMaxSize", label.m_Fields.bestFitMax);
    ReadEnumField<TextAnchor>(reader, "alignment", label.m_Fields.alignment, TextAnchorNames());
}

} // namespace engine
