/*
 * Breaks styled text into lines and places every character in a rectangle, at a given size or at
 * the largest whole size that fits. LayOutText falls back to Estimate when the font has no face;
 * otherwise each size tried gets its own Layouter. There, Run parses the markup, looks up glyphs
 * and wraps, and Place then sets baselines, alignment and quads. Pen positions stay in integer
 * 1/64 pixel until Place, and y grows upwards, so baselines below the top are negative. The result
 * carries glyph handles, which a Trim of the FontLibrary makes stale.
 */
#include "engine/render/Font/TextLayout.h"

#include "engine/log/Log.h"
#include "engine/render/Font/RichText.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Characters that allow a line break on either side without a space, among them kana, ideographs,
// Hangul syllables and full-width forms.
bool IsCjk(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Halves go up for negative values too: -2.5 gives -2, where std::round would give -3.
float Round(float v) { return std::floor(v + 0.5f); }

// Glyph and picture stay 0 and null for a carriage return. The picture belongs to the FontLibrary,
// so no Trim may happen during a layout.
struct Item {
    StyledCharacter styled;
    std::uint32_t glyph = 0;
    const Glyph* picture = nullptr;
    int size64 = 0;
    std::int64_t x64 = 0;
    std::int64_t advance64 = 0;
};

using Line = std::vector<Item>;

// Lays out characters of one size along lines; positions relative to the line start and the top.
class Layouter {
public:
    // Keeps a reference to the settings, which must outlive it. Use one Layouter for one Run,
    // since the count of broken words is not reset.
    Layouter(const TextLayoutSettings& s, float size) : m_S(s), m_Library(FontLibrary::Get()), m_Size(size) {}

    TextLayout Run(std::string_view text)
    {
        // Markup is parsed at the original font size and scaled afterwards, so absolute sizes
        // shrink along with the rest: at font size 40 and a trial size of 20, a size tag of 60
        // gives 30.
        const float scale = m_S.fontSize > 0.0f ? m_Size / m_S.fontSize : 1.0f;
        std::vector<StyledCharacter> characters = RichText::Parse(text, m_S.richText, m_S.color, m_S.fontSize);
        std::vector<Line> lines(1);
        const std::int64_t maxWidth64 =
            m_S.wrap && m_S.rect.width > 0.0f ? static_cast<std::int64_t>(std::floor(m_S.rect.width * 64.0f)) : 0;
        for (StyledCharacter& c : characters) {
            c.size *= scale;
            if (c.character == U'\n') {
                lines.emplace_back();
                continue;
            }
            Line& line = lines.back();
            Item item = MakeItem(c);
            item.x64 = PenAfter(line, item);
            // Spaces may hang over the edge and never cause a break. A character that is first on
            // its line, or follows only spaces, stays there even if too wide; otherwise leading
            // spaces would be split off as a blank line.
            if (maxWidth64 > 0 && !IsSpace(c.character) && !line.empty() && Extent(item) > maxWidth64 &&
                std::any_of(line.begin(), line.end(), [](const Item& i) { return !IsSpace(i.styled.character); })) {
                bool midWord = false;
                const std::size_t cut = BreakPoint(line, c.character, midWord);
                m_WordsBroken += midWord ? 1 : 0;
                Line rest(line.begin() + static_cast<std::ptrdiff_t>(cut), line.end());
                line.erase(line.begin() + static_cast<std::ptrdiff_t>(cut), line.end());
                rest.push_back(item);
                Reflow(rest);
                // This may reallocate lines and leave the reference to the current line dangling,
                // so nothing may use it afterwards.
                lines.push_back(std::move(rest));
                continue;
            }
            line.push_back(item);
        }
        return Place(lines);
    }

private:
    Item MakeItem(const StyledCharacter& c)
    {
        Item item;
        item.styled = c;
        item.size64 = std::max(64, static_cast<int>(std::lround(c.size * 64.0f)));
        // Outline and dilation come from the settings, but bold and italic come from the markup
        // alone.
        GlyphStyle style = m_S.style;
        style.bold = c.bold;
        style.italic = c.italic;
        const char32_t drawn = c.character == U'\t' ? U' ' : c.character;
        if (c.character == U'\r') {
            return item;
        }
        item.glyph = m_Library.GlyphHandle(m_S.font, item.size64, drawn, style);
        item.picture = m_Library.GlyphOf(item.glyph);
        item.advance64 = item.picture != nullptr ? item.picture->advance64 : 0;
        if (c.character == U'\t') {
            item.advance64 *= 4;
        }
        return item;
    }

    std::int64_t PenAfter(const Line& line, const Item& item)
    {
        if (line.empty()) {
            return 0;
        }
        const Item& last = line.back();
        const int kern = last.size64 == item.size64
                             ? m_Library.Kerning(m_S.font, item.size64, last.styled.character, item.styled.character)
                             : 0;
        return last.x64 + last.advance64 + kern;
    }

    // Right end of an item: its advance or its ink, whichever reaches further.
    static std::int64_t Extent(const Item& item)
    {
        // Slanted or outlined glyphs can reach past their advance. With x64 640, advance 512, left
        // 1 and width 9, the ink ends at 640 and the result is 1280.
        std::int64_t ink = 0;
        if (item.picture != nullptr && item.picture->width > 0) {
            ink = static_cast<std::int64_t>(item.picture->left + item.picture->width) * 64;
        }
        return item.x64 + std::max(item.advance64, ink);
    }

    // Where to cut a full line before a character: after its last space or next to a CJK character,
    // else just before the character (midWord: the cut splits a word).
    static std::size_t BreakPoint(const Line& line, char32_t next, bool& midWord)
    {
        // k is the number of items that stay, at least one. For "hello wor" before an 'l', the
        // scan goes back from 9 to 6, where the item before the cut is the space; "wor" moves
        // down.
        for (std::size_t k = line.size(); k > 0; --k) {
            const char32_t before = line[k - 1].styled.character;
            const char32_t after = k < line.size() ? line[k].styled.character : next;
            if (IsSpace(before) || IsCjk(before) || IsCjk(after)) {
                return k;
            }
        }
        midWord = true;
        return line.size();
    }

    void Reflow(Line& line)
    {
        // Built up item by item so that the first one starts at 0, without kerning against the
        // character left on the previous line.
        Line laid;
        for (Item item : line) {
            item.x64 = PenAfter(laid, item);
            laid.push_back(item);
        }
        line = std::move(laid);
    }

    static std::int64_t VisibleWidth(const Line& line)
    {
        // Trailing spaces are left out so that they do not shift centred or right-aligned lines; a
        // line of spaces has width 0.
        for (auto it = line.rbegin(); it != line.rend(); ++it) {
            if (!IsSpace(it->styled.character)) {
                return it->x64 + it->advance64;
            }
        }
        return 0;
    }

    TextLayout Place(const std::vector<Line>& lines)
    {
        TextLayout out;
        out.fontSize = m_Size;
        out.lines = static_cast<int>(lines.size());
        out.wordsBroken = m_WordsBroken;
        const int baseSize64 = std::max(64, static_cast<int>(std::lround(m_Size * 64.0f)));
        std::vector<std::int64_t> baselines(lines.size());
        std::int64_t descender64 = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Starting from the base size gives empty lines their height and keeps small text from
            // pulling lines together; a larger character pushes its line down.
            int size64 = baseSize64;
            for (const Item& item : lines[i]) {
                size64 = std::max(size64, item.size64);
            }
            const FontMetrics m = m_Library.Metrics(m_S.font, size64);
            if (i == 0) {
                baselines[i] = -static_cast<std::int64_t>(m.ascender64);
            } else {
                const auto gap = static_cast<std::int64_t>(std::lround(m.lineHeight64 * m_S.lineSpacing));
                baselines[i] = baselines[i - 1] - gap;
            }
            // Division truncates towards zero, so -1000 becomes -960. The next line's gap is
            // measured from this whole value.
            baselines[i] = (baselines[i] / 64) * 64; // whole units
            descender64 = m.descender64;
        }
        const std::int64_t height64 = -(baselines.back() + descender64);
        std::int64_t width64 = 0;
        for (const Line& line : lines) {
            width64 = std::max(width64, VisibleWidth(line));
        }
        out.width = static_cast<float>(width64) / 64.0f;
        out.height = static_cast<float>(height64) / 64.0f;
        const Rect& r = m_S.rect;
        // An alignY of 0 puts the text at the top and 1 at the bottom. Text taller than the
        // rectangle gives a negative offset and sticks out above: height 20, text 40 and alignY
        // 0.5 raise the top by 10.
        const float top = r.YMax() - Round((r.height - out.height) * m_S.alignY);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const float lineWidth = static_cast<float>(VisibleWidth(lines[i])) / 64.0f;
            const float left = r.XMin() + Round((r.width - lineWidth) * m_S.alignX);
            const float baseline = Round(top) + static_cast<float>(baselines[i] / 64);
            for (const Item& item : lines[i]) {
                LaidOutCharacter c;
                c.color = item.styled.color;
                // The fraction is dropped only here, so it does not add up along the line:
                // advances of 352 (5.5 pixels) put pens at 0, 5 and 11.
                const float pen = left + static_cast<float>(item.x64 / 64);
                const Glyph* g = item.picture;
                if (g != nullptr && g->width > 0 && g->height > 0) {
                    c.glyph = item.glyph;
                    c.min = {pen + static_cast<float>(g->left), baseline + static_cast<float>(g->bottom)};
                    c.max = {c.min.x + static_cast<float>(g->width), c.min.y + static_cast<float>(g->height)};
                } else {
                    // Characters without ink, such as spaces, still get an entry, with a cell made
                    // from their advance and the font metrics.
                    const FontMetrics m = m_Library.Metrics(m_S.font, item.size64);
                    c.min = {pen, baseline + static_cast<float>(m.descender64) / 64.0f};
                    c.max = {pen + static_cast<float>(item.advance64) / 64.0f,
                             baseline + static_cast<float>(m.ascender64) / 64.0f};
                }
                out.characters.push_back(c);
            }
        }
        return out;
    }

    const TextLayoutSettings& m_S;
    FontLibrary& m_Library;
    float m_Size;
    int m_WordsBroken = 0;
};

// The estimate used when no face loads: half the font size a character, the size times the line
// spacing a line; every character's quad fills its cell.
TextLayout Estimate(std::string_view text, const TextLayoutSettings& s)
{
    // Does not wrap or search for a size, and takes only colours from the markup: "ab" over "abcd"
    // at size 20 is 40 wide.
    TextLayout out;
    out.estimated = true;
    out.fontSize = s.fontSize;
    std::vector<std::vector<StyledCharacter>> lines(1);
    for (const StyledCharacter& c : RichText::Parse(text, s.richText, s.color, s.fontSize)) {
        if (c.character == U'\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    const float charWidth = s.fontSize * 0.5f;
    const float lineHeight = s.fontSize * s.lineSpacing;
    out.lines = static_cast<int>(lines.size());
    out.height = text.empty() ? 0.0f : static_cast<float>(lines.size()) * lineHeight;
    for (const auto& line : lines) {
        out.width = std::max(out.width, static_cast<float>(line.size()) * charWidth);
    }
    const Rect& r = s.rect;
    float lineTop = r.YMax() - (r.height - static_cast<float>(lines.size()) * lineHeight) * s.alignY;
    for (const auto& line : lines) {
        const float lineWidth = static_cast<float>(line.size()) * charWidth;
        float x = r.XMin() + (r.width - lineWidth) * s.alignX;
        for (const StyledCharacter& c : line) {
            LaidOutCharacter laid;
            laid.color = c.color;
            laid.min = {x, lineTop - s.fontSize};
            laid.max = {x + charWidth, lineTop};
            out.characters.push_back(laid);
            x += charWidth;
        }
        lineTop -= lineHeight;
    }
    return out;
}

// A size that breaks a word does not fit while a smaller one keeps every word whole.
bool Fits(const TextLayout& layout, const Rect& box)
{
    // The margin absorbs float rounding.
    return layout.height <= box.height + 0.01f && layout.width <= box.width + 0.01f && layout.wordsBroken == 0;
}

} // namespace

TextLayout LayOutText(std::string_view text, const TextLayoutSettings& settings)
{
    if (!FontLibrary::Get().Available(settings.font)) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::Warning("Fonts: no face could be loaded; text sizes are estimated and nothing is drawn");
        }
        return Estimate(text, settings);
    }
    if (!settings.autoSize) {
        return Layouter(settings, settings.fontSize).Run(text);
    }
    // The largest whole size that fits; the smallest when none does.
    int low = std::max(1, static_cast<int>(std::ceil(settings.sizeMin)));
    int high = std::max(low, static_cast<int>(std::floor(settings.sizeMax)));
    // Laid out before the search so that there is a result even when no size fits.
    TextLayout best = Layouter(settings, static_cast<float>(low)).Run(text);
    while (low < high) {
        // Rounds up, or low 10 and high 11 would try 10 forever once it fits. From 10 to 20 with
        // 16 the largest that fits, the trials are 15, 18, 16 and 17. The search relies on every
        // size below a fitting one fitting too.
        const int mid = (low + high + 1) / 2;
        TextLayout trial = Layouter(settings, static_cast<float>(mid)).Run(text);
        if (Fits(trial, settings.rect)) {
            low = mid;
            best = std::move(trial);
        } else {
            high = mid - 1;
        }
    }
    if (best.fontSize != static_cast<float>(low)) {
        best = Layouter(settings, static_cast<float>(low)).Run(text);
    }
    return best;
}

} // namespace engine
