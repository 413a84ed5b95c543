#pragma once
// RichLabel: the rich-text label with its own font material settings (face colour, outline, dilate)
// and automatic sizing between two font sizes. The outline is OutlineWidth x 0.2 of the font size
// thick around each glyph, in the outline colour; a face dilate of d thickens the face by d x 0.1 of
// the font size.

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/TextGraphic.h"

namespace engine {

/// A rich-text label.
class RichLabel : public TextGraphic {
public:
    RichLabel() = default;
    RichLabel(const RichLabel& other) = default;

    const Color& FaceColor() const { return m_Fields.faceColor; }
    void SetFaceColor(const Color& color) { m_Fields.faceColor = color; }
    const Color& OutlineColor() const { return m_Fields.outlineColor; }
    void SetOutlineColor(const Color& color) { m_Fields.outlineColor = color; }
    float OutlineWidth() const { return m_Fields.outlineWidth; }
    void SetOutlineWidth(float width) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.outlineWidth, width); }
    float FaceDilate() const { return m_Fields.faceDilate; }
    void SetFaceDilate(float dilate) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.faceDilate, dilate); }
    bool EnableAutoSizing() const { return m_Fields.autoSizing; }
    void SetEnableAutoSizing(bool value) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.autoSizing, value); }
    float FontSizeMin() const { return m_Fields.fontSizeMin; }
    void SetFontSizeMin(float size) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.fontSizeMin, size); }
    float FontSizeMax() const { return m_Fields.fontSizeMax; }
    void SetFontSizeMax(float size) { LayoutRebuilder::SetLayoutInput(*this, m_Fields.fontSizeMax, size); }

    /// Adds the outline, dilation and auto sizing to the label's layout.
    TextLayoutSettings LayoutSettings(const Rect& box) const override;

    /// Template fields: faceColor, outlineColor, outlineWidth, faceDilate, enableAutoSizing, fontSizeMin,
    /// fontSizeMax, and the label fields.
    static void ReadTemplate(TemplateReader& reader, RichLabel& label);

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        Color faceColor = Color::White();
        Color outlineColor = Color::Black();
        float outlineWidth = 0.0f;
        float faceDilate = 0.0f;
        bool autoSizing = false;
        float fontSizeMin = 18.0f;
        float fontSizeMax = 72.0f;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
};

} // namespace engine
