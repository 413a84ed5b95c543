/*
 * Turns font names and characters into rendered glyph bitmaps, using FreeType and a font table
 * read from the resources. A request resolves the name, which loads or reloads the table when
 * needed, then picks the first face with the character, renders it once and returns a number that
 * stands for the cached result. Drawing code later trades that number for the bitmap. Dropping the
 * cache makes earlier numbers stale, and a generation count tells callers to ask again. Without
 * usable faces, metrics are estimated and characters become hollow boxes.
 */
#include "engine/render/Font/FontLibrary.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

namespace engine {

namespace {

// Above this many rendered glyphs, Trim starts afresh.
constexpr std::size_t kTrimAbove = 8192;

// One font file, opened on first use. tried makes that a single attempt, so a missing file isn't
// searched for again with each character. size64 is the size last set on the face, or -1 before
// any.
struct Face {
    std::string file;
    FT_Face face = nullptr;
    bool tried = false;
    int size64 = -1;
};

// Indices into Impl::faces in order of preference; fonts that name the same file share its face.
struct Font {
    std::vector<int> faces;
};

using GlyphKey = std::tuple<int, int, char32_t, bool, bool, int, int>;

// Copies one coverage bitmap into an 8-bit channel of the shared glyph box. The box must contain
// the bitmap, since nothing is bounds checked, and the channel must still be zero, since values
// are merged by OR.
void CopyBitmap(const FT_Bitmap& bitmap, int left, int top, int boxLeft, int boxBottom, int boxWidth, int channel,
                std::vector<std::uint32_t>& pixels)
{
    const int rows = static_cast<int>(bitmap.rows);
    const int width = static_cast<int>(bitmap.width);
    for (int r = 0; r < rows; ++r) {
        // pitch is the distance between rows in memory and may exceed the width, so rows can't be
        // stepped by width.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
        // The box is stored bottom row first. With top = 10 and boxBottom = -2, bitmap row 0 lands
        // at y = 11, the highest row of a box 12 high.
        const int y = top - 1 - r - boxBottom; // bitmap rows run top down
        for (int c = 0; c < width; ++c) {
            const int x = left + c - boxLeft;
            std::uint32_t& p =
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(boxWidth) + static_cast<std::size_t>(x)];
            p |= static_cast<std::uint32_t>(row[c]) << (8 * channel);
        }
    }
}

void SetAlphaToCoverage(std::vector<std::uint32_t>& pixels)
{
    for (std::uint32_t& p : pixels) {
        // Alpha is the larger of face (low byte) and outline (next byte) coverage: 0x0000C040
        // becomes 0xC000C040. A pixel touched by either is therefore not transparent.
        const std::uint32_t a = std::max(p & 0xFFu, (p >> 8) & 0xFFu);
        p = (p & 0x00FFFFFFu) | (a << 24);
    }
}

} // namespace

// Owns the FreeType objects and the caches built on them. faces doesn't grow once Configure is
// done, so references and indices into it hold until Close.
struct FontLibrary::Impl {
    FT_Library library = nullptr;
    FT_Stroker stroker = nullptr;
    bool configured = false;
    std::filesystem::path root;
    std::vector<std::filesystem::path> folders;
    std::vector<Face> faces;
    std::map<std::string, Font, std::less<>> fonts;
    std::string defaultFont;
    std::set<std::string, std::less<>> warnedNames;
    std::map<std::pair<int, char32_t>, int> faceOfCharacter; // (font, character) -> face or -1
    std::map<GlyphKey, std::uint32_t> glyphIndex;
    std::deque<Glyph> glyphs; // stable addresses while it grows
    // The handle of glyphs[0]. It starts at 1, so 0 is never a valid handle.
    std::uint32_t handleBase = 1;
    // Rises whenever glyphs are discarded, so a caller can compare it with the value it saw when
    // it stored handles.
    std::uint64_t generation = 0;

    ~Impl() { Close(); }

    // May run at any time and more than once: null tests guard the FreeType objects, and the next
    // Resolve configures again.
    void Close()
    {
        ++generation;
        for (Face& f : faces) {
            if (f.face != nullptr) {
                // Faces go before the library, because FT_Done_FreeType destroys the faces that
                // remain and a later FT_Done_Face would free them twice.
                FT_Done_Face(f.face);
            }
        }
        faces.clear();
        fonts.clear();
        faceOfCharacter.clear();
        glyphIndex.clear();
        // Moves past the handles given out so far. With base 1 and 300 glyphs the new base is 301,
        // so an old handle 42 is below it and finds nothing instead of another glyph.
        handleBase += static_cast<std::uint32_t>(glyphs.size());
        glyphs.clear();
        if (stroker != nullptr) {
            FT_Stroker_Done(stroker);
            stroker = nullptr;
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
            library = nullptr;
        }
        configured = false;
    }

    // Called by each Resolve, so the usual case is the quick return. A changed resource root
    // closes everything and loads the new table.
    void Configure()
    {
        if (configured && root == Resources::Root()) {
            return;
        }
        Close();
        // Set before anything can fail, so that a failed start or a bad table isn't retried, and
        // logged, with every request.
        configured = true;
        root = Resources::Root();
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            Log::Warning("Fonts: FreeType did not start; texts use estimated sizes");
            return;
        }
        FT_Stroker_New(library, &stroker);
        // Without a font table there are no faces, and labels fall back to estimated sizes.
        std::optional<Json> config;
        if (const auto text = Resources::TryLoadText("App/Fonts")) {
            const auto parsed = ParseJson(*text);
            if (parsed.error.empty() && parsed.value.is_object()) {
                config = parsed.value;
            } else {
                Log::Warning("Fonts: App/Fonts is not a JSON object; no font faces are loaded");
            }
        }
        if (!config) {
            return;
        }
        for (const Json& folder : config->value("folders", Json::array())) {
            if (folder.is_string()) {
                const std::filesystem::path path = folder.get<std::string>();
                // Relative folders are taken from the resource root.
                folders.push_back(path.is_absolute() ? path : root / path);
            }
        }
        defaultFont = config->value("default", std::string("Default"));
        const Json fontTable = config->value("fonts", Json::object());
        for (auto it = fontTable.begin(); it != fontTable.end(); ++it) {
            Font font;
            for (const Json& file : it.value()) {
                if (!file.is_string()) {
                    continue;
                }
                const std::string name = file.get<std::string>();
                // Files are matched by name, so a file listed by several fonts gets one entry and
                // is opened once.
                const auto found =
                    std::find_if(faces.begin(), faces.end(), [&](const Face& f) { return f.file == name; });
                // For a new file, found is the end, and its distance from the start is the index
                // that push_back is about to fill: with two faces present the new one is number 2.
                // The index must be taken first, as push_back can invalidate found.
                font.faces.push_back(static_cast<int>(found - faces.begin()));
                if (found == faces.end()) {
                    faces.push_back(Face{name});
                }
            }
            fonts.emplace(it.key(), std::move(font));
        }
    }

    // Gives null for a face that can't be opened, and repeats that answer without searching or
    // logging again.
    FT_Face Open(int index)
    {
        Face& f = faces[static_cast<std::size_t>(index)];
        if (f.tried || library == nullptr) {
            return f.face;
        }
        f.tried = true;
        for (const std::filesystem::path& folder : folders) {
            const std::filesystem::path path = folder / f.file;
            std::error_code error;
            // The error_code form reports an unreadable folder as false instead of throwing.
            if (!std::filesystem::is_regular_file(path, error)) {
                continue;
            }
            // A file that exists but can't be read as a font doesn't end the search; the next
            // folder may hold a good one.
            if (FT_New_Face(library, path.string().c_str(), 0, &f.face) == 0) {
                FT_Select_Charmap(f.face, FT_ENCODING_UNICODE);
                return f.face;
            }
            f.face = nullptr;
        }
        Log::Warning("Fonts: face \"" + f.file + "\" was not found in the font folders");
        return nullptr;
    }

    // The font's place in the table (unknown names fall back to the default font).
    const Font* Resolve(std::string_view name)
    {
        // Comes before any lookup, because it may clear the font map. A Font pointer is good only
        // until the next reload.
        Configure();
        if (name.empty()) {
            name = defaultFont;
        }
        auto it = fonts.find(name);
        if (it == fonts.end()) {
            // insert reports whether the name is new, which limits the warning to once per name.
            if (warnedNames.insert(std::string(name)).second) {
                Log::Warning("Fonts: no font \"" + std::string(name) + "\" in App/Fonts; using \"" + defaultFont +
                             "\"");
            }
            it = fonts.find(defaultFont);
        }
        if (it == fonts.end()) {
            // If the default is missing too, the first font in name order serves. Null is returned
            // only when the table has no fonts at all.
            it = fonts.begin();
        }
        return it != fonts.end() ? &it->second : nullptr;
    }

    // The position in the ordered map serves as a small cache key. It is steady because the map
    // changes only in Configure, after Close has emptied the caches that use it. A null font gives
    // -1.
    int FontId(const Font* font) const
    {
        int id = 0;
        for (const auto& [name, f] : fonts) {
            if (&f == font) {
                return id;
            }
            ++id;
        }
        return -1;
    }

    // A FreeType face holds one current size, shared by everyone who uses it, so this must come
    // before loading glyphs or reading metrics or kerning.
    FT_Face Sized(int index, int size64)
    {
        FT_Face face = Open(index);
        Face& f = faces[static_cast<std::size_t>(index)];
        if (face != nullptr && f.size64 != size64) {
            // Sizes are in 1/64 point, and at 72 dpi a point is a pixel, so size64 = 1536 means 24
            // pixels. Width 0 means the same as the height.
            FT_Set_Char_Size(face, 0, size64, 72, 72);
            f.size64 = size64;
        }
        return face;
    }

    // The face that draws a character, or -1.
    int FaceFor(const Font* font, char32_t character)
    {
        const auto key = std::make_pair(FontId(font), character);
        if (const auto it = faceOfCharacter.find(key); it != faceOfCharacter.end()) {
            // A remembered -1 is an answer too: a character no face has is searched for once.
            return it->second;
        }
        int result = -1;
        for (const int index : font->faces) {
            FT_Face face = Open(index);
            // Glyph index 0 is FreeType's mark for a character the face lacks. The loop stops at
            // the first match, so earlier faces win even if later ones have the character as well.
            if (face != nullptr && FT_Get_Char_Index(face, character) != 0) {
                result = index;
                break;
            }
        }
        faceOfCharacter[key] = result;
        return result;
    }

    int FirstLoadedFace(const Font* font)
    {
        for (const int index : font->faces) {
            if (Open(index) != nullptr) {
                return index;
            }
        }
        return -1;
    }

    // Builds the hollow box shown for a character without a face; style plays no part. At size64 =
    // 1536 with an estimated ascender of 1228 the advance is 15 pixels and the box 13 wide, 14
    // high, with a border of 1.
    Glyph RenderBox(int size64, const FontMetrics& metrics) const
    {
        Glyph g;
        g.missing = true;
        const int size = std::max(1, size64 / 64);
        // Rounded down to whole pixels by clearing the low six bits, but at least one pixel.
        g.advance64 = std::max(64, (size64 * 5 / 8) & ~63);
        // Two pixels less than the advance: with left = 1, one pixel stays free on each side so
        // that neighbouring boxes don't touch.
        g.width = std::max(3, g.advance64 / 64 - 2);
        g.height = std::max(3, metrics.ascender64 * 3 / 4 / 64);
        g.left = 1;
        g.bottom = 0;
        const int line = std::max(1, size / 16);
        g.pixels.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0u);
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                if (x < line || y < line || x >= g.width - line || y >= g.height - line) {
                    // Full face coverage and full alpha, with no outline, in the layout that
                    // Render produces.
                    g.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) +
                             static_cast<std::size_t>(x)] = 0xFF0000FFu;
                }
            }
        }
        return g;
    }

    // Produces the glyph with face coverage in the low byte and outline coverage in the next, in
    // one box. A failure before rasterising gives a glyph without pixels, which is cached like
    // others.
    Glyph Render(int faceIndex, int size64, char32_t character, const GlyphStyle& style)
    {
        Glyph result;
        FT_Face face = Sized(faceIndex, size64);
        // Embedded bitmaps are refused, because slant, weight and stroke can only be applied to
        // outlines.
        if (face == nullptr || FT_Load_Glyph(face, FT_Get_Char_Index(face, character), FT_LOAD_NO_BITMAP) != 0) {
            return result;
        }
        result.advance64 = static_cast<int>(face->glyph->advance.x);
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(face->glyph, &glyph) != 0) {
            return result;
        }
        if (glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Outline* outline = &reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
            if (style.italic) {
                // Fixed point with 16 fraction bits: 0x3333 is about 0.2, so a point 10 pixels
                // above the baseline moves 2 pixels right and one on the baseline stays.
                const FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};
                FT_Outline_Transform(outline, &shear);
            }
            // Bold adds a sixteenth of the size: 96, or 1.5 pixels, at size64 = 1536. A total of
            // zero or less leaves the shape alone.
            const int strength = (style.bold ? size64 / 16 : 0) + style.dilate64;
            if (strength > 0) {
                FT_Outline_Embolden(outline, strength);
                // Only bold moves the next character along; dilation by itself thickens the shape
                // within the same advance.
                result.advance64 += style.bold ? strength : 0;
            }
        }
        // Face and outline are rendered from separate copies, as turning a glyph into a bitmap
        // replaces it. The copies are made after slant and weight so that both follow the same
        // shape.
        FT_Glyph faceGlyph = nullptr;
        FT_Glyph_Copy(glyph, &faceGlyph);
        FT_Glyph outlineGlyph = nullptr;
        if (style.outline64 > 0 && stroker != nullptr && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Glyph_Copy(glyph, &outlineGlyph);
            FT_Stroker_Set(stroker, style.outline64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            // Takes the outer border only (inside = 0), which gives the face shape grown by the
            // stroke radius. On failure the copy is still ours and must be released; the glyph
            // then has no outline.
            if (FT_Glyph_StrokeBorder(&outlineGlyph, stroker, 0, 1) != 0) {
                FT_Done_Glyph(outlineGlyph);
                outlineGlyph = nullptr;
            }
        }
        FT_Done_Glyph(glyph);
        // The last argument frees the outline glyph when conversion succeeds. On failure the
        // pointer keeps the old glyph, so the release at the end is right in both cases.
        const bool faceOk = FT_Glyph_To_Bitmap(&faceGlyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
        const bool outlineOk =
            outlineGlyph != nullptr && FT_Glyph_To_Bitmap(&outlineGlyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
        auto box = [](FT_Glyph g, int& l, int& b, int& r, int& t) {
            const auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
            l = bg->left;
            t = bg->top;
            r = bg->left + static_cast<int>(bg->bitmap.width);
            // top is the height of the upper edge above the baseline: top 10 with 12 rows puts the
            // lower edge at -2.
            b = bg->top - static_cast<int>(bg->bitmap.rows);
        };
        int l = 0;
        int b = 0;
        int r = 0;
        int t = 0;
        bool any = false;
        for (FT_Glyph g : {faceOk ? faceGlyph : nullptr, outlineOk ? outlineGlyph : nullptr}) {
            if (g == nullptr) {
                continue;
            }
            int gl = 0;
            int gb = 0;
            int gr = 0;
            int gt = 0;
            box(g, gl, gb, gr, gt);
            // Blank bitmaps, such as a space, must not stretch the box. If both are blank the
            // glyph keeps its advance and has no pixels.
            if (gr <= gl || gt <= gb) {
                continue;
            }
            // The first box replaces the starting zeros; taking min and max against them would
            // pull the origin into every box.
            l = any ? std::min(l, gl) : gl;
            b = any ? std::min(b, gb) : gb;
            r = any ? std::max(r, gr) : gr;
            t = any ? std::max(t, gt) : gt;
            any = true;
        }
        if (any) {
            result.left = l;
            result.bottom = b;
            result.width = r - l;
            result.height = t - b;
            result.pixels.assign(static_cast<std::size_t>(result.width) * static_cast<std::size_t>(result.height), 0u);
            if (faceOk) {
                const auto* bg = reinterpret_cast<FT_BitmapGlyph>(faceGlyph);
                CopyBitmap(bg->bitmap, bg->left, bg->top, l, b, result.width, 0, result.pixels);
            }
            if (outlineOk) {
                const auto* bg = reinterpret_cast<FT_BitmapGlyph>(outlineGlyph);
                CopyBitmap(bg->bitmap, bg->left, bg->top, l, b, result.width, 1, result.pixels);
            }
            // Needs both channels filled in, so it follows the two copies.
            SetAlphaToCoverage(result.pixels);
        }
        if (faceGlyph != nullptr) {
            FT_Done_Glyph(faceGlyph);
        }
        if (outlineGlyph != nullptr) {
            FT_Done_Glyph(outlineGlyph);
        }
        return result;
    }

    // Metrics come from the first face that opens, not from the face of any one character, so a
    // line keeps its height when some characters come from other faces.
    FontMetrics MetricsOf(const Font* font, int size64)
    {
        FontMetrics m;
        const int index = font != nullptr ? FirstLoadedFace(font) : -1;
        FT_Face face = index >= 0 ? Sized(index, size64) : nullptr;
        if (face == nullptr) {
            // Estimates when no face opens: size64 = 1536 gives ascender 1228, descender -307 and
            // line height 1536.
            m.ascender64 = size64 * 4 / 5;
            m.descender64 = -size64 / 5;
            m.lineHeight64 = size64;
            return m;
        }
        m.ascender64 = static_cast<int>(face->size->metrics.ascender);
        m.descender64 = static_cast<int>(face->size->metrics.descender);
        m.lineHeight64 = static_cast<int>(face->size->metrics.height);
        return m;
    }
};

FontLibrary& FontLibrary::Get()
{
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : m_Impl(std::make_unique<Impl>()) {}

// Defined here, where Impl is a complete type, as destroying it through the pointer requires.
FontLibrary::~FontLibrary() = default;

// May open font files to find out; a font that is in the table but has no face that opens counts
// as unavailable.
bool FontLibrary::Available(std::string_view font)
{
    const Font* f = m_Impl->Resolve(font);
    return f != nullptr && m_Impl->FirstLoadedFace(f) >= 0;
}

FontMetrics FontLibrary::Metrics(std::string_view font, int size64)
{
    return m_Impl->MetricsOf(m_Impl->Resolve(font), std::max(size64, 1));
}

bool FontLibrary::HasCharacter(std::string_view font, char32_t character)
{
    const Font* f = m_Impl->Resolve(font);
    return f != nullptr && m_Impl->FaceFor(f, character) >= 0;
}

// Repeated requests return the same handle until the cache is dropped. The work of rendering is
// done here, so GlyphOf is a plain lookup.
std::uint32_t FontLibrary::GlyphHandle(std::string_view font, int size64, char32_t character, const GlyphStyle& style)
{
    Impl& impl = *m_Impl;
    // Comes before the cache is read, because a reload inside it empties the cache and moves
    // handleBase.
    const Font* f = impl.Resolve(font);
    // Limits sizes to between 1 and 1024 pixels, which also bounds the bitmaps and lets all
    // smaller requests share one entry.
    size64 = std::clamp(size64, 64, 64 * 1024);
    const int faceIndex = f != nullptr ? impl.FaceFor(f, character) : -1;
    // Keyed by face, so fonts that share a face share glyphs. Missing characters all use character
    // 0, so one box serves them for each size and style.
    const GlyphKey key{faceIndex,       size64,        faceIndex >= 0 ? character : U'\0', style.bold, style.italic,
                       style.outline64, style.dilate64};
    if (const auto it = impl.glyphIndex.find(key); it != impl.glyphIndex.end()) {
        return it->second;
    }
    Glyph glyph = faceIndex >= 0 ? impl.Render(faceIndex, size64, character, style)
                                 : impl.RenderBox(size64, impl.MetricsOf(f, size64));
    // Computed before the glyph is added: base 301 with 4 glyphs present gives 305, which GlyphOf
    // maps back to index 4.
    const auto handle = impl.handleBase + static_cast<std::uint32_t>(impl.glyphs.size());
    impl.glyphs.push_back(std::move(glyph));
    impl.glyphIndex.emplace(key, handle);
    return handle;
}

const Glyph* FontLibrary::GlyphOf(std::uint32_t handle) const
{
    const Impl& impl = *m_Impl;
    // The first test must stay first: it keeps the unsigned subtraction in the second from
    // wrapping. The pointer returned stays good while glyphs are added, but not after Trim or
    // Reset.
    if (handle < impl.handleBase || handle - impl.handleBase >= impl.glyphs.size()) {
        return nullptr;
    }
    return &impl.glyphs[handle - impl.handleBase];
}

int FontLibrary::Kerning(std::string_view font, int size64, char32_t left, char32_t right)
{
    Impl& impl = *m_Impl;
    const Font* f = impl.Resolve(font);
    if (f == nullptr) {
        return 0;
    }
    const int a = impl.FaceFor(f, left);
    // Kerning tables describe pairs within one file, so characters drawn from different faces get
    // none, and neither do missing ones.
    if (a < 0 || a != impl.FaceFor(f, right)) {
        return 0;
    }
    FT_Face face = impl.Sized(a, std::clamp(size64, 64, 64 * 1024));
    if (face == nullptr || !FT_HAS_KERNING(face)) {
        return 0;
    }
    FT_Vector delta{0, 0};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT, &delta);
    // In 1/64 pixel for the size just set, negative when the pair moves closer.
    return static_cast<int>(delta.x);
}

// Ends all handles and glyph pointers when it acts, so it belongs between frames of use, not
// between building a text mesh and drawing it. At exactly 8192 glyphs nothing happens.
void FontLibrary::Trim()
{
    Impl& impl = *m_Impl;
    if (impl.glyphs.size() > kTrimAbove) {
        // Handles travel in float vertex channels: keep them below 2^24.
        impl.handleBase += static_cast<std::uint32_t>(impl.glyphs.size());
        if (impl.handleBase > (1u << 23)) {
            // After this restart an old number can name a new glyph, so the range test in GlyphOf
            // no longer catches it; holders of handles must compare the generation.
            impl.handleBase = 1;
        }
        ++impl.generation;
        impl.glyphs.clear();
        impl.glyphIndex.clear();
    }
}

// Releases fonts and glyphs at once; the table is read again by the next call that resolves a
// name.
void FontLibrary::Reset() { m_Impl->Close(); }

std::uint64_t FontLibrary::Generation() const { return m_Impl->generation; }

} // namespace engine
