#pragma once
// Fonts by name over FreeType. resources/App/Fonts.json names, for each font, its face files in
// fallback order and the folders to look for them in:
//   {"folders": ["Fonts", "/usr/share/fonts/truetype/dejavu"], "default": "Default",
//    "fonts": {"Default": ["DejaVuSans.ttf", "wqy-microhei.ttc"]}}
// (relative folders are inside the resources folder; without the file there are no faces). A character comes from the first face of the
// font that has it; one no face has is drawn as a box. Glyphs are rendered once per face, size,
// character and style and kept by a handle that stays valid until Trim. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// How a glyph is drawn beyond its face and size; lengths in 1/64 pixel.
struct GlyphStyle {
    bool bold = false;
    bool italic = false;
    /// Outline thickness around the face (0: none).
    int outline64 = 0;
    /// How much the face is thickened (0: none).
    int dilate64 = 0;

    bool operator==(const GlyphStyle&) const = default;
};

/// A rendered glyph, in pixels at its size.
struct Glyph {
    int width = 0;
    int height = 0;
    /// From the pen on the baseline to the picture's lower-left corner.
    int left = 0;
    int bottom = 0;
    /// Pen advance in 1/64 pixel.
    int advance64 = 0;
    /// No face has the character: the picture is a box.
    bool missing = false;
    /// Red: face coverage, green: outline coverage, alpha the larger of the two; row 0 at the bottom.
    std::vector<std::uint32_t> pixels;
};

/// Vertical metrics of a font at a size, in 1/64 pixel (the descender is negative).
struct FontMetrics {
    int ascender64 = 0;
    int descender64 = 0;
    int lineHeight64 = 0;
};

/// The fonts of the running program.
class FontLibrary {
public:
    /// The library of this process (reading Fonts.json of the current resources folder on first use).
    static FontLibrary& Get();
    ~FontLibrary();

    /// True when a face of the font loads.
    bool Available(std::string_view font);
    /// Metrics of the font's first face at a size.
    FontMetrics Metrics(std::string_view font, int size64);
    /// Handle (never 0) of a glyph; missing characters give the box glyph.
    std::uint32_t GlyphHandle(std::string_view font, int size64, char32_t character, const GlyphStyle& style);
    /// The glyph of a handle, or null for 0 or a handle from before a Trim.
    const Glyph* GlyphOf(std::uint32_t handle) const;
    /// Pen adjustment between two characters in 1/64 pixel (0 when they come from different faces).
    int Kerning(std::string_view font, int size64, char32_t left, char32_t right);
    /// Whether the font's faces have the character (the box stands in otherwise).
    bool HasCharacter(std::string_view font, char32_t character);
    /// Drops every rendered glyph when many are kept; called between frames, when no mesh holds handles.
    void Trim();
    /// Grows whenever handles given out before may have become stale (a Trim that dropped glyphs, a
    /// Reset, another resources folder), so that cached layouts know to lay out again.
    std::uint64_t Generation() const;
    /// Forgets faces and glyphs; the next use reads Fonts.json again.
    void Reset();

private:
    FontLibrary();
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

} // namespace engine
