/*
 * Turns SDL events into WindowAction values and converts points between window pixels and screen
 * units. Translate picks a case by event type, takes pointer positions through ToScreen and keys
 * through KeyOf, and appends zero, one or two actions to the caller's list. Nothing is remembered
 * between calls: the mapping comes in with each event, so it has to describe the window and screen
 * sizes that the event's pixels refer to.
 */
#include "engine/window/WindowEvents.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {

struct KeyPair {
    SDL_Keycode sdl;
    KeyCode key;
};

// The one table from SDL keys to the game's keys.
constexpr KeyPair kKeys[] = {
    {SDLK_SPACE, KeyCode::Space},
    {SDLK_RETURN, KeyCode::Return},
    {SDLK_KP_ENTER, KeyCode::Return},
    {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_DELETE, KeyCode::Delete},
    {SDLK_TAB, KeyCode::Tab},
    {SDLK_INSERT, KeyCode::Insert},
    {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_MINUS, KeyCode::Minus},
    {SDLK_EQUALS, KeyCode::Equals},
    {SDLK_COMMA, KeyCode::Comma},
    {SDLK_PERIOD, KeyCode::Period},
    {SDLK_SLASH, KeyCode::Slash},
    {SDLK_BACKSLASH, KeyCode::Backslash},
    {SDLK_SEMICOLON, KeyCode::Semicolon},
    {SDLK_QUOTE, KeyCode::Quote},
    {SDLK_LEFTBRACKET, KeyCode::LeftBracket},
    {SDLK_RIGHTBRACKET, KeyCode::RightBracket},
    {SDLK_BACKQUOTE, KeyCode::BackQuote},
};

// Relies on a run of KeyCode values being consecutive and in SDL's order: SDLK_c lies 2 after
// SDLK_a and so becomes KeyCode::A + 2. An enumerator inserted inside such a run would shift the
// later keys with no compile error.
KeyCode Offset(KeyCode first, int offset) { return static_cast<KeyCode>(static_cast<int>(first) + offset); }

void Add(std::vector<WindowAction>& out, WindowAction action) { out.push_back(std::move(action)); }

WindowAction Position(const WindowMapping& mapping, int x, int y)
{
    WindowAction action;
    action.kind = WindowAction::Kind::MousePosition;
    action.position = mapping.ToScreen(x, y);
    return action;
}

// SDL numbers the buttons left, middle, right, while the game has right before middle, so the
// numbers are mapped one by one and not by subtraction. Extra buttons give -1, which Translate
// drops.
int ButtonOf(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

} // namespace

// With a 720x1280 screen in a 360x640 window both factors are 2, so pixel (0, 0) becomes (1,
// 1279): half a pixel in from the left edge and half a pixel down from the top.
Vector2 WindowMapping::ToScreen(int windowX, int windowY) const
{
    // A window without width or height falls back to a factor of 1, which avoids a division by
    // zero.
    const float sx = windowWidth > 0 ? static_cast<float>(screenWidth) / static_cast<float>(windowWidth) : 1.0f;
    const float sy = windowHeight > 0 ? static_cast<float>(screenHeight) / static_cast<float>(windowHeight) : 1.0f;
    return {(static_cast<float>(windowX) + 0.5f) * sx,
            static_cast<float>(screenHeight) - (static_cast<float>(windowY) + 0.5f) * sy};
}

// Undoes ToScreen: at half scale (1, 1279) scales to (0.5, 0.5) and floors to pixel (0, 0). The
// result is not clamped, so a point with y = 0 lands on row 640 of a 640-row window, one past the
// last.
void WindowMapping::ToWindow(const Vector2& screen, int& windowX, int& windowY) const
{
    const float sx = screenWidth > 0 ? static_cast<float>(windowWidth) / static_cast<float>(screenWidth) : 1.0f;
    const float sy = screenHeight > 0 ? static_cast<float>(windowHeight) / static_cast<float>(screenHeight) : 1.0f;
    // Floor and not a bare cast, which rounds toward zero: a point just left of the window at -0.5
    // must give -1, not pixel 0.
    windowX = static_cast<int>(std::floor(screen.x * sx));
    windowY = static_cast<int>(std::floor((static_cast<float>(screenHeight) - screen.y) * sy));
}

namespace WindowEvents {

// The consecutive runs are worked out by arithmetic first; the remaining keys are searched in
// kKeys, and a key found in neither place gives None.
KeyCode KeyOf(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z) {
        return Offset(KeyCode::A, static_cast<int>(key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return Offset(KeyCode::Alpha0, static_cast<int>(key - SDLK_0));
    }
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return Offset(KeyCode::Keypad1, static_cast<int>(key - SDLK_KP_1));
    }
    // SDL places keypad 0 after keypad 9, so it cannot share the offset from keypad 1.
    if (key == SDLK_KP_0) {
        return KeyCode::Keypad0;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return Offset(KeyCode::F1, static_cast<int>(key - SDLK_F1));
    }
    for (const KeyPair& pair : kKeys) {
        if (pair.sdl == key) {
            return pair.key;
        }
    }
    return KeyCode::None;
}

void Translate(const SDL_Event& event, const WindowMapping& mapping, std::vector<WindowAction>& out)
{
    switch (event.type) {
    case SDL_MOUSEMOTION: Add(out, Position(mapping, event.motion.x, event.motion.y)); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = ButtonOf(event.button.button);
        if (button < 0) {
            break;
        }
        // The pointer moves to where the button changed first, so the press lands there.
        Add(out, Position(mapping, event.button.x, event.button.y));
        WindowAction action;
        action.kind = WindowAction::Kind::MouseButton;
        action.button = button;
        action.on = event.type == SDL_MOUSEBUTTONDOWN;
        // WindowInputFeed depends on the position standing directly before its button: when it
        // holds a button back for a later frame, it looks at the entry just before it and holds
        // that back too.
        Add(out, action);
        break;
    }
    case SDL_MOUSEWHEEL: {
        float notches = event.wheel.preciseY;
        // SDL reports flipped (natural) scrolling with the sign reversed, so it is turned back
        // here: a preciseY of 2 becomes -2 and is sent as -0.2.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            notches = -notches;
        }
        // A purely horizontal scroll has no vertical part and adds nothing.
        if (notches != 0.0f) {
            WindowAction action;
            action.kind = WindowAction::Kind::Scroll;
            action.wheel = notches * 0.1f;
            Add(out, action);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const KeyCode key = KeyOf(event.key.keysym.sym);
        // Repeats must go: the feed would take a second key-down as another change of the same key
        // and spread a held key over many frames. A held Backspace therefore erases one character.
        if (key == KeyCode::None || event.key.repeat != 0) {
            break;
        }
        WindowAction action;
        action.kind = WindowAction::Kind::Key;
        action.key = key;
        action.on = event.type == SDL_KEYDOWN;
        Add(out, action);
        break;
    }
    // Text arrives apart from the key events, so typing one letter can give both a Key and a Text
    // action.
    case SDL_TEXTINPUT: {
        WindowAction action;
        action.kind = WindowAction::Kind::Text;
        action.text = event.text.text;
        if (!action.text.empty()) {
            Add(out, action);
        }
        break;
    }
    case SDL_QUIT: {
        WindowAction action;
        action.kind = WindowAction::Kind::Quit;
        Add(out, action);
        break;
    }
    case SDL_WINDOWEVENT: {
        WindowAction action;
        switch (event.window.event) {
        // Closing the last window makes SDL send SDL_QUIT as well by default, so one close can
        // append two Quit actions.
        case SDL_WINDOWEVENT_CLOSE: action.kind = WindowAction::Kind::Quit; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            action.kind = WindowAction::Kind::Focus;
            action.on = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            action.kind = WindowAction::Kind::Pause;
            action.on = event.window.event == SDL_WINDOWEVENT_MINIMIZED;
            break;
        // Returns instead of breaking, because the action still has its default kind,
        // MousePosition, and would be added below as a pointer jump.
        default: return;
        }
        Add(out, action);
        break;
    }
    default: break;
    }
}

} // namespace WindowEvents

} // namespace engine
