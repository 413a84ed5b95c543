#include "engine/ui/TextGraphic.h"

#include "engine/render/TemplateFields.h"
#include "engine/ui/VertexHelper.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace engine {

namespace {

// Tags of the two label kinds' markup; a "<" that opens none of them is ordinary text.
constexpr std::array<std::string_view, 30> kTags = {
    "b",      "i",      "u",       "s",     "color",       "size",      "material",    "quad",
    "sprite", "font",   "alpha",   "mark",  "sup",         "sub",       "line-height", "voffset",
    "cspace", "mspace", "indent",  "align", "nobr",        "lowercase", "uppercase",   "smallcaps",
    "style",  "link",   "noparse", "pos",   "line-indent", "width",
};

bool IsTagName(std::string_view name) { return std::find(kTags.begin(), kTags.end(), name) != kTags.end(); }

// Length of the tag starting at text[0] == '<', or 0 when it is not one.
std::size_t TagLength(std::string_view text)
{
    const std::size_t close = text.find('>');
    if (close == std::string_view::npos) {
        return 0;
    }
    std::string_view inner = text.substr(1, close - 1);
    if (!inner.empty() && inner.front() == '/') {
        inner.remove_prefix(1);
    }
    const std::size_t end = inner.find_first_of("= ");
    std::string_view name = inner.substr(0, end);
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "<#FF0000>" is the short form of a colour tag.
    const bool colourShortForm = !name.empty() && name.front() == '#';
    if (!IsTagName(lower) && !colourShortForm) {
        return 0;
    }
    return close + 1;
}

// Visible characters of a line: UTF-8 lead bytes.
std::size_t CountCharacters(std::string_view line)
{
    return static_cast<std::size_t>(
        std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

std::string TextGraphic::StripRichTextTags(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            if (const std::size_t length = TagLength(text.substr(i)); length > 0) {
                i += length;
                continue;
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

std::string TextGraphic::VisibleText() const { return m_RichText ? StripRichTextTags(m_Text) : m_Text; }

float TextGraphic::PreferredWidth() const
{
    const std::string visible = VisibleText();
    std::size_t longest = 0;
    std::size_t start = 0;
    while (start <= visible.size()) {
        const std::size_t end = std::min(visible.find('\n', start), visible.size());
        longest = std::max(longest, CountCharacters(std::string_view(visible).substr(start, end - start)));
        start = end + 1;
    }
    return static_cast<float>(longest) * m_FontSize * 0.5f;
}

float TextGraphic::PreferredHeight() const
{
    const std::string visible = VisibleText();
    if (visible.empty()) {
        return 0.0f;
    }
    const auto lines = static_cast<float>(std::count(visible.begin(), visible.end(), '\n') + 1);
    return lines * m_FontSize * m_LineSpacing;
}

void TextGraphic::OnPopulateMesh(VertexHelper& vertices)
{
    vertices.Clear();
    const std::string visible = VisibleText();
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= visible.size()) {
        const std::size_t end = std::min(visible.find('\n', start), visible.size());
        lines.push_back(std::string_view(visible).substr(start, end - start));
        start = end + 1;
    }
    const Rect r = GetPixelAdjustedRect();
    const float charWidth = m_FontSize * 0.5f;
    const float lineHeight = m_FontSize * m_LineSpacing;
    const float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    float lineTop = r.YMax() - (r.height - blockHeight) * AlignmentOnAxis(m_Alignment, 1);
    const Color32 colour(GetColor());
    for (const std::string_view line : lines) {
        const float lineWidth = static_cast<float>(CountCharacters(line)) * charWidth;
        float x = r.XMin() + (r.width - lineWidth) * AlignmentOnAxis(m_Alignment, 0);
        for (std::size_t i = 0; i < line.size(); ++i) {
            if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) {
                continue; // inside a multi-byte character
            }
            const int first = vertices.CurrentVertCount();
            vertices.AddVert({x, lineTop - m_FontSize, 0.0f}, colour, {0, 0, 0, 0});
            vertices.AddVert({x, lineTop, 0.0f}, colour, {0, 1, 0, 0});
            vertices.AddVert({x + charWidth, lineTop, 0.0f}, colour, {1, 1, 0, 0});
            vertices.AddVert({x + charWidth, lineTop - m_FontSize, 0.0f}, colour, {1, 0, 0, 0});
            vertices.AddTriangle(first, first + 1, first + 2);
            vertices.AddTriangle(first + 2, first + 3, first);
            x += charWidth;
        }
        lineTop -= lineHeight;
    }
}

void TextGraphic::ReadTemplate(TemplateReader& reader, TextGraphic& label)
{
    Graphic::ReadTemplate(reader, label);
    reader("text", label.m_Text)("fontSize", label.m_FontSize)("font", label.m_FontName)("richText", label.m_RichText);
    reader("lineSpacing", label.m_LineSpacing);
    ReadEnumField<TextAnchor>(reader, "alignment", label.m_Alignment, TextAnchorNames());
}

} // namespace engine
