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

    const Color& FaceColor() const { return m_FaceColor; }
    void SetFaceColor(const Color& color) { m_FaceColor = color; }
    const Color& OutlineColor() const { return m_OutlineColor; }
    void SetOutlineColor(const Color& color) { m_OutlineColor = color; }
    float OutlineWidth() const { return m_OutlineWidth; }
    void SetOutlineWidth(float width) { LayoutRebuilder::SetLayoutInput(*this, m_OutlineWidth, width); }
    float FaceDilate() const { return m_FaceDilate; }
    void SetFaceDilate(float dilate) { LayoutRebuilder::SetLayoutInput(*this, m_FaceDilate, dilate); }
    bool EnableAutoSizing() const { return m_AutoSizing; }
    void SetEnableAutoSizing(bool value) { LayoutRebuilder::SetLayoutInput(*this, m_AutoSizing, value); }
    float FontSizeMin() const { return m_FontSizeMin; }
    void SetFontSizeMin(float size) { LayoutRebuilder::SetLayoutInput(*this, m_FontSizeMin, size); }
    float FontSizeMax() const { return m_FontSizeMax; }
    void SetFontSizeMax(float size) { LayoutRebuilder::SetLayoutInput(*this, m_FontSizeMax, size); }

    /// Adds the outline, dilation and auto sizing to the label's layout.
    TextLayoutSettings LayoutSettings(const Rect& box) const override;

    /// Template fields: faceColor, outlineColor, outlineWidth, faceDilate, enableAutoSizing, fontSizeMin,
    /// fontSizeMax, and the label fields.
    static void ReadTemplate(TemplateReader& reader, RichLabel& label);

private:
    Color m_FaceColor = Color::White();
    Color m_OutlineColor = Color::Black();
    float m_OutlineWidth = 0.0f;
    float m_FaceDilate = 0.0f;
    bool m_AutoSizing = false;
    float m_FontSizeMin = 18.0f;
    float m_FontSizeMax = 72.0f;
};

} // namespace engine
