/*
 * Translates between keys and their names through one table indexed by the enumerator's value.
 * Both directions read the same table, so a name produced from a valid key leads back to that key.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace engine {

namespace {

// The order must match the KeyCode enum: Alpha1 has value 28 and its name stands at index 28.
// Extra entries fail to compile, but missing ones would leave empty names at the end.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",      "A",          "B",         "C",          "D",           "E",
    "F",         "G",          "H",         "I",          "J",           "K",
    "L",         "M",          "N",         "O",          "P",           "Q",
    "R",         "S",          "T",         "U",          "V",           "W",
    "X",         "Y",          "Z",         "Alpha0",     "Alpha1",      "Alpha2",
    "Alpha3",    "Alpha4",     "Alpha5",    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",    "Keypad0",    "Keypad1",   "Keypad2",    "Keypad3",     "Keypad4",
    "Keypad5",   "Keypad6",    "Keypad7",   "Keypad8",    "Keypad9",     "Space",
    "Return",    "Escape",     "Backspace", "Delete",     "Tab",         "Insert",
    "Home",      "End",        "PageUp",    "PageDown",   "UpArrow",     "DownArrow",
    "LeftArrow", "RightArrow", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",   "RightAlt",   "F1",        "F2",         "F3",          "F4",
    "F5",        "F6",         "F7",        "F8",         "F9",          "F10",
    "F11",       "F12",        "Minus",     "Equals",     "Comma",       "Period",
    "Slash",     "Backslash",  "Semicolon", "Quote",      "LeftBracket", "RightBracket",
    "BackQuote",
};

} // namespace

std::string_view KeyCodeName(KeyCode key)
{
    const int index = static_cast<int>(key);
    // A value outside the enum reads as "None" instead of indexing past the table.
    return index >= 0 && index < kKeyCodeCount ? kNames[static_cast<std::size_t>(index)] : std::string_view("None");
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name)
{
    // The match is exact and case-sensitive. "None" yields KeyCode::None, which differs from the
    // empty result for an unknown name.
    for (int i = 0; i < kKeyCodeCount; ++i) {
        if (kNames[static_cast<std::size_t>(i)] == name) {
            return static_cast<KeyCode>(i);
        }
    }
    return std::nullopt;
}

} // namespace engine
