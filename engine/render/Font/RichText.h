#pragma once
// Rich-text markup as the labels read it: "<color=#FF0000>", "<#F00>", "<color=red>", "<size=40>"
// (also "150%", "+4", "1.5em"), "<alpha=#80>", "<b>", "<i>", each closed by its "</...>". Other known
// tags are removed without styling; a "<" that opens no known tag is ordinary text.

#include "engine/math/Color.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One character with its styling.
struct StyledCharacter {
    char32_t character = 0;
    Color32 color;
    float size = 0.0f;
    bool bold = false;
    bool italic = false;
};

namespace RichText {

/// Length of the tag that starts at text[0] == '<', or 0 when it is not a known tag.
std::size_t TagLength(std::string_view text);
/// The text with every known tag removed.
std::string Strip(std::string_view text);
/// The characters of a UTF-8 text (bad bytes read as U+FFFD), styled from the base colour and size,
/// markup read when rich is true.
std::vector<StyledCharacter> Parse(std::string_view text, bool rich, const Color32& color, float size);

} // namespace RichText

} // namespace engine
