/*
 * Turns label text with markup into a flat list of characters, each carrying its own colour, size,
 * bold and italic. TagLength alone decides whether a '<' opens a tag: Strip jumps over the length
 * it returns, while Parse passes the same slice to ReadTag and lets the result change the styling
 * from there on. Colour, alpha and size live on stacks whose bottom entry is the caller's base
 * value, bold and italic in nesting counters. Nothing is kept between calls.
 */
#include "engine/render/Font/RichText.h"

#include "engine/text/Parse.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine::RichText {

namespace {

// Tags of the two label kinds' markup.
constexpr std::array<std::string_view, 30> kTags = {
    "b",      "i",      "u",       "s",     "color",       "size",      "material",    "quad",
    "sprite", "font",   "alpha",   "mark",  "sup",         "sub",       "line-height", "voffset",
    "cspace", "mspace", "indent",  "align", "nobr",        "lowercase", "uppercase",   "smallcaps",
    "style",  "link",   "noparse", "pos",   "line-indent", "width",
};

std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// For the short colour form the value keeps its '#', so that it can go to the same colour parser
// as a full colour tag's value.
struct Tag {
    bool closing = false;
    std::string name;  // lower case; "#" for the short colour form
    std::string value; // after '=', quotes removed
};

// Expects the whole slice that TagLength measured, both angle brackets included; with fewer than
// two characters the size subtraction would wrap around.
Tag ReadTag(std::string_view tag)
{
    Tag result;
    std::string_view inner = tag.substr(1, tag.size() - 2);
    if (!inner.empty() && inner.front() == '/') {
        result.closing = true;
        inner.remove_prefix(1);
    }
    if (!inner.empty() && inner.front() == '#') {
        result.name = "#";
        result.value = std::string(inner);
        return result;
    }
    const std::size_t eq = inner.find('=');
    // npos is the largest value, so min picks whichever of '=' and space comes first and takes the
    // whole rest when neither is there.
    result.name = Lower(inner.substr(0, std::min(eq, inner.find(' '))));
    if (eq != std::string_view::npos) {
        std::string_view value = inner.substr(eq + 1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        result.value = std::string(value);
    }
    return result;
}

// A size tag's value against the current size.
float ReadSize(const std::string& value, float current)
{
    // With a current size of 40, "150%" and "1.5em" both give 60, "50px" gives 50 and "-4" gives
    // 36; a value that does not parse keeps 40.
    std::string v = value;
    float number = 0.0f;
    if (!v.empty() && v.back() == '%') {
        v.pop_back();
        return TryParseFloat(v, number) ? current * number / 100.0f : current;
    }
    if (v.size() > 2 && v.compare(v.size() - 2, 2, "em") == 0) {
        v.resize(v.size() - 2);
        return TryParseFloat(v, number) ? current * number : current;
    }
    if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) {
        v.resize(v.size() - 2);
    }
    if (!TryParseFloat(v, number)) {
        return current;
    }
    if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
        return std::max(1.0f, current + number);
    }
    return number > 0.0f ? number : current;
}

// Decodes one UTF-8 character at text[i], advancing i.
char32_t Decode(std::string_view text, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is read again as the start of the next
        // character: 0xC3 followed by 'A' gives U+FFFD and then 'A'.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        value = (value << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return value;
}

template <class T>
const T& Top(const std::vector<T>& stack)
{
    return stack.back();
}

// The base entry stays, so a surplus closing tag falls back to the caller's styling and Top always
// has an element to return.
template <class T>
void Pop(std::vector<T>& stack)
{
    if (stack.size() > 1) {
        stack.pop_back();
    }
}

} // namespace

// Expects text[0] to be '<'. Only the name is checked, ignoring case and a leading '/', so a size
// tag with a bad value is still removed from the text. In "a < b > c" the space right after '<'
// leaves the name empty, and the result is 0.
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
    const std::string_view name = inner.substr(0, inner.find_first_of("= "));
    // "<#FF0000>" is the short form of a colour tag.
    const bool colourShortForm = !name.empty() && name.front() == '#';
    if (!colourShortForm && std::find(kTags.begin(), kTags.end(), Lower(name)) == kTags.end()) {
        return 0;
    }
    return close + 1;
}

std::string Strip(std::string_view text)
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

std::vector<StyledCharacter> Parse(std::string_view text, bool rich, const Color32& color, float size)
{
    std::vector<StyledCharacter> out;
    out.reserve(text.size());
    std::vector<Color32> colours{color};
    std::vector<std::uint8_t> alphas{color.a};
    std::vector<float> sizes{size};
    // Counters rather than flags, so that closing an inner bold tag leaves the text bold while an
    // outer one is open.
    int bold = 0;
    int italic = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            if (const std::size_t length = TagLength(text.substr(i)); length > 0) {
                const Tag tag = ReadTag(text.substr(i, length));
                i += length;
                if (tag.name == "color" || tag.name == "#") {
                    if (tag.closing) {
                        Pop(colours);
                        Pop(alphas);
                        continue;
                    }
                    Color parsed;
                    if (ColorUtility::TryParseHtmlString(tag.value, parsed)) {
                        Color32 c(parsed);
                        colours.push_back(c);
                        // Scaled by the base alpha, rounded to nearest, so that a faded label
                        // fades its coloured parts too: 128 over a base of 128 gives 64.
                        alphas.push_back(static_cast<std::uint8_t>((c.a * color.a + 127) / 255));
                    }
                } else if (tag.name == "alpha") {
                    if (tag.closing) {
                        Pop(alphas);
                        continue;
                    }
                    Color parsed;
                    // Two digits are appended to white to reuse the colour parser. The result is
                    // scaled by the base alpha, not the current one, so a nested alpha tag
                    // replaces the outer one.
                    if (tag.value.size() == 3 && tag.value.front() == '#' &&
                        ColorUtility::TryParseHtmlString("#FFFFFF" + tag.value.substr(1), parsed)) {
                        alphas.push_back(static_cast<std::uint8_t>((Color32(parsed).a * color.a + 127) / 255));
                    }
                } else if (tag.name == "size") {
                    if (tag.closing) {
                        Pop(sizes);
                    } else {
                        // Relative sizes compound when nested: 50% inside 50% of 40 gives 10. A
                        // bad value pushes the current size again, which keeps the closing tag
                        // paired.
                        sizes.push_back(ReadSize(tag.value, Top(sizes)));
                    }
                } else if (tag.name == "b") {
                    bold = tag.closing ? std::max(0, bold - 1) : bold + 1;
                } else if (tag.name == "i") {
                    italic = tag.closing ? std::max(0, italic - 1) : italic + 1;
                }
                continue;
            }
        }
        StyledCharacter c;
        c.character = Decode(text, i);
        c.color = Top(colours);
        // Replaces the colour's own alpha, which has not been scaled by the base alpha.
        c.color.a = Top(alphas);
        c.size = Top(sizes);
        c.bold = bold > 0;
        c.italic = italic > 0;
        out.push_back(c);
    }
    return out;
}

} // namespace engine::RichText
