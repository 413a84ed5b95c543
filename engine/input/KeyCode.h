#pragma once
// Keyboard keys the game and its editor read.

#include <optional>
#include <string_view>

namespace engine {

/// A keyboard key.
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    Space, Return, Escape, Backspace, Delete, Tab, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period, Slash, Backslash, Semicolon, Quote, LeftBracket, RightBracket, BackQuote,
};

/// Number of key codes (for tables indexed by key).
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::BackQuote) + 1;

/// The key's name as written in code ("A", "Alpha1", "LeftShift").
std::string_view KeyCodeName(KeyCode key);
/// The key of a name, or nothing.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

} // namespace engine
