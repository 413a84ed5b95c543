#pragma once
// Text layout: the one place that says where each character of a label goes, for its drawing and for
// its preferred size. Characters advance by their glyphs' advances and kerning; lines break at "\n"
// and, when wrapping, at the box's width (after a space, or anywhere next to a CJK character; a word
// longer than the line breaks where it must). Lines are aligned in the box; baselines and line starts
// sit on whole units, so a label on whole pixels draws its glyphs pixel for pixel. Without any
// loadable face the sizes are estimated (half the font size a character), with one warning.

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Font/FontLibrary.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What a layout is asked for.
struct TextLayoutSettings {
    std::string font;
    float fontSize = 14.0f;
    float lineSpacing = 1.0f;
    /// Share of the free space before a line (0 left, 0.5 centre, 1 right) and before the block (0 top,
    /// 1 bottom).
    float alignX = 0.0f;
    float alignY = 0.0f;
    bool richText = true;
    Color32 color{255, 255, 255, 255};
    /// The box, in the label's units (y up).
    Rect rect;
    /// Break lines at the box's width (when it is above 0).
    bool wrap = true;
    /// Outline and dilation of every character (bold and italic come from the markup).
    GlyphStyle style;
    /// Take the largest size in [sizeMin, sizeMax] at which the text fits the box.
    bool autoSize = false;
    float sizeMin = 18.0f;
    float sizeMax = 72.0f;

    bool operator==(const TextLayoutSettings& o) const
    {
        return font == o.font && fontSize == o.fontSize && lineSpacing == o.lineSpacing && alignX == o.alignX &&
               alignY == o.alignY && richText == o.richText && color == o.color && rect.x == o.rect.x &&
               rect.y == o.rect.y && rect.width == o.rect.width && rect.height == o.rect.height && wrap == o.wrap &&
               style == o.style && autoSize == o.autoSize && sizeMin == o.sizeMin && sizeMax == o.sizeMax;
    }
};

/// Where one character is drawn.
struct LaidOutCharacter {
    /// Its quad in the label's units.
    Vector2 min;
    Vector2 max;
    /// The glyph drawn on the quad (FontLibrary handle); 0 for characters that show no ink.
    std::uint32_t glyph = 0;
    Color32 color;
};

/// A laid-out text.
struct TextLayout {
    /// One per character, line breaks excepted, in text order.
    std::vector<LaidOutCharacter> characters;
    /// Widest line and the block's height.
    float width = 0.0f;
    float height = 0.0f;
    /// The size used (the auto size when asked).
    float fontSize = 0.0f;
    int lines = 0;
    /// Lines broken inside a word too long for the line.
    int wordsBroken = 0;
    /// No face loaded: estimated metrics.
    bool estimated = false;
};

/// Lays out a text in a box.
TextLayout LayOutText(std::string_view text, const TextLayoutSettings& settings);

} // namespace engine
