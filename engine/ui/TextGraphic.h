#pragma once
// TextGraphic: the shared part of the plain and the rich-text label: the text, its size, alignment,
// line spacing and whether markup such as "<color=red>" is read as styling. Its mesh and its
// preferred sizes come from one layout (render/Font/TextLayout.h) over the font's real metrics;
// lines wrap at the rectangle's width.

#include "engine/render/Font/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/TextAnchor.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {

/// Base of Label and RichLabel.
class TextGraphic : public Graphic, public ILayoutElement {
public:
    TextGraphic() = default;
    TextGraphic(const TextGraphic& other) = default;

    const std::string& Text() const { return m_Fields.text; }
    void SetText(std::string text) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.text, std::move(text)); }
    /// The text its template gave it (empty when it was made in code): what a screen check compares
    /// with the text shown, to find a template text that was never localised.
    const std::string& TemplateText() const { return m_Fields.templateText; }
    float FontSize() const { return m_Fields.fontSize; }
    void SetFontSize(float size) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.fontSize, size); }
    const std::string& FontName() const { return m_Fields.fontName; }
    void SetFontName(std::string name) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.fontName, std::move(name)); }
    TextAnchor Alignment() const { return m_Fields.alignment; }
    void SetAlignment(TextAnchor alignment) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.alignment, alignment); }
    /// Whether markup tags style the text (off: they show as written).
    bool RichText() const { return m_Fields.richText; }
    void SetRichText(bool value) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.richText, value); }
    bool ResizeTextForBestFit() const { return m_Fields.bestFit; }
    void SetResizeTextForBestFit(bool value) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.bestFit, value); }
    float LineSpacing() const { return m_Fields.lineSpacing; }
    void SetLineSpacing(float spacing) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.lineSpacing, spacing); }

    /// The text as shown: markup removed when rich text is on.
    std::string VisibleText() const;
    /// Where each character goes in the current rectangle (what the mesh is built from).
    TextLayout Layout() const;
    /// The layout request for a box (derived labels add their outline, dilation and auto sizing).
    virtual TextLayoutSettings LayoutSettings(const Rect& box) const;
    /// Layout units per unit of the label: glyphs are drawn from pictures rendered at the font size in
    /// layout units (at least one pixel), so a label measured in world units lays out scaled up and
    /// scales its characters back down.
    virtual float LayoutScale() const { return 1.0f; }

    float MinWidth() const override { return 0.0f; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1.0f; }
    float MinHeight() const override { return 0.0f; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1.0f; }

    /// Removes the styling tags ("<b>", "<color=#fff>", "</size>", ...) from a text; other "<" stay.
    static std::string StripRichTextTags(std::string_view text);

    /// Template fields: text, fontSize, font, alignment (UpperLeft ... LowerRight), richText, lineSpacing,
    /// resizeTextForBestFit, resizeTextMinSize, resizeTextMaxSize, and the graphic fields.
    static void ReadTemplate(TemplateReader& reader, TextGraphic& label);

protected:
    /// One quad per visible character (markup removed, line breaks excepted, spaces included) from the
    /// layout; uv0 spans the glyph's picture and uv1.x holds its FontLibrary handle (0: no ink).
    void OnPopulateMesh(VertexHelper& vertices) override;

private:
    /// The layout of a request, kept while the request, the text and the font library stay the same
    /// (layouts are asked for by every layout pass and every drawing).
    const TextLayout& CachedLayout(const TextLayoutSettings& settings) const;
    /// A request in layout units, and a layout back in the label's units.
    TextLayoutSettings Scaled(TextLayoutSettings settings) const;
    TextLayout Unscaled(TextLayout layout) const;

    struct CachedLayoutEntry {
        std::string text;
        TextLayoutSettings settings;
        std::uint64_t generation = 0;
        TextLayout layout;
        bool valid = false;
    };
    // Drawing, preferred width and preferred height each ask for their own request.
    mutable std::array<CachedLayoutEntry, 3> m_Layouts;
    mutable std::size_t m_NextLayout = 0;

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        std::string text;
        std::string templateText;
        float fontSize = 14.0f;
        std::string fontName;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool richText = true;
        float lineSpacing = 1.0f;
        /// Best fit: the largest size in [bestFitMin, bestFitMax] at which the text fits its rectangle
        /// with every word whole (the font size is then not used).
        bool bestFit = false;
        float bestFitMin = 10.0f;
        float bestFitMax = 40.0f;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
};

} // namespace engine
