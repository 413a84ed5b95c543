#pragma once
// What the desktop window's events ask of the game, as plain actions: the left button is the
// primary pointer (its position comes before the button), window pixels become screen points (y
// flipped, the window's scale divided out, at the centre of the pixel under the cursor, so a click
// lands on what is drawn under it), the wheel is "Mouse ScrollWheel" (a notch is 0.1), keys go
// through one table to KeyCode (held keys repeat nothing), typed text goes to the focused input
// field, closing asks to quit, focus and minimising are the application's focus and pause.

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace engine {

/// One thing a window event asks of the game.
struct WindowAction {
    enum class Kind { MousePosition, MouseButton, Scroll, Key, Text, Quit, Focus, Pause };
    Kind kind = Kind::MousePosition;
    /// MousePosition: the screen point.
    Vector2 position;
    /// MouseButton: 0 left, 1 right, 2 middle.
    int button = 0;
    /// MouseButton and Key: pressed; Focus: has focus; Pause: minimised.
    bool on = false;
    /// Scroll: "Mouse ScrollWheel" units.
    float wheel = 0.0f;
    KeyCode key = KeyCode::None;
    /// Text: UTF-8.
    std::string text;

    bool operator==(const WindowAction&) const = default;
};

/// How the window's pixels cover the screen: the picture is stretched over the whole window.
struct WindowMapping {
    int screenWidth = 720;
    int screenHeight = 1280;
    int windowWidth = 720;
    int windowHeight = 1280;

    /// The screen point (origin bottom left) at the centre of a window pixel (origin top left).
    Vector2 ToScreen(int windowX, int windowY) const;
    /// The window pixel that shows a screen point.
    void ToWindow(const Vector2& screen, int& windowX, int& windowY) const;
};

namespace WindowEvents {

/// The key of an SDL key, or KeyCode::None for keys the game does not read.
KeyCode KeyOf(SDL_Keycode key);
/// Appends what one event asks (nothing for events the game does not read).
void Translate(const SDL_Event& event, const WindowMapping& mapping, std::vector<WindowAction>& out);

} // namespace WindowEvents

} // namespace engine
