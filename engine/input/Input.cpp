/*
 * Answers questions about the current frame's mouse, touches and keys, and records events for a
 * later frame. Both sides go through the running application's InputState: without an application,
 * reads fall back to an empty state and writes are dropped. A queued event changes nothing the
 * reads see until InputState::BeginFrame replays the queue, whereas the mouse simulation switch
 * takes effect at once. The primary pointer calls merge mouse button 0 with the first listed
 * touch.
 */
#include "engine/input/Input.h"

#include "engine/core/Application.h"
#include "engine/input/InputState.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace engine {

namespace {

using QueuedEvent = InputState::QueuedEvent;

// Reads without a running application see no input at all.
const InputState& ReadState()
{
    if (Application* app = Application::Instance()) {
        return app->GetInput();
    }
    // One const empty state serves such reads, so callers get a reference and need no null check.
    static const InputState none;
    return none;
}

// The running application's input, or null (and one warning) when none runs.
InputState* WriteState()
{
    if (Application* app = Application::Instance()) {
        return &app->GetInput();
    }
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("[Input] no application is running; input events are dropped");
    }
    return nullptr;
}

void Queue(const QueuedEvent& event)
{
    // Appending keeps the order of arrival, which BeginFrame needs to replay a press before its
    // release.
    if (InputState* state = WriteState()) {
        state->queue.push_back(event);
    }
}

// Tested before any indexing, because operator[] on the button arrays checks no bounds; 0, 1 and 2
// pass.
bool ValidButton(int button) { return button >= 0 && button < InputState::kMouseButtons; }

// An enumerator is its own index: None is 0 and BackQuote is kKeyCodeCount - 1, the last entry of
// the key arrays.
std::size_t KeyIndex(KeyCode key) { return static_cast<std::size_t>(key); }

} // namespace

bool Input::GetMouseButtonDown(int button)
{
    return ValidButton(button) && ReadState().pressed[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButton(int button)
{
    return ValidButton(button) && ReadState().held[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button)
{
    return ValidButton(button) && ReadState().released[static_cast<std::size_t>(button)];
}
Vector3 Input::MousePosition() { return Vector3(ReadState().mousePosition); }
Vector2 Input::MouseScrollDelta() { return ReadState().scroll; }

float Input::GetAxis(std::string_view name)
{
    if (name == "Mouse ScrollWheel") {
        // Undoes the factor of 10 that BeginFrame applies: a queued wheel of 0.1 is stored as
        // scroll.y 1 and reads as 0.1 here.
        return ReadState().scroll.y * 0.1f;
    }
    return 0.0f;
}

int Input::TouchCount() { return static_cast<int>(ReadState().touches.size()); }

Touch Input::GetTouch(int index)
{
    const auto& touches = ReadState().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        return Touch{};
    }
    return touches[static_cast<std::size_t>(index)];
}

bool Input::SimulateMouseWithTouches() { return ReadState().simulateMouse; }
void Input::SetSimulateMouseWithTouches(bool value)
{
    if (InputState* state = WriteState()) {
        state->simulateMouse = value;
    }
}

bool Input::PrimaryPointerDown()
{
    if (GetMouseButtonDown(0)) {
        return true;
    }
    const auto& touches = ReadState().touches;
    // Matters when touches do not simulate the mouse, since a landing finger then leaves button 0
    // alone.
    return !touches.empty() && touches.front().phase == TouchPhase::Began;
}

bool Input::PrimaryPointerHeld()
{
    if (GetMouseButton(0)) {
        return true;
    }
    const auto& touches = ReadState().touches;
    // A lifted finger stays listed for the frame of its lift, so a non-empty list alone does not
    // mean that a finger is down.
    return !touches.empty() && touches.front().phase != TouchPhase::Ended &&
           touches.front().phase != TouchPhase::Canceled;
}

bool Input::PrimaryPointerUp()
{
    if (GetMouseButtonUp(0)) {
        return true;
    }
    const auto& touches = ReadState().touches;
    return !touches.empty() &&
           (touches.front().phase == TouchPhase::Ended || touches.front().phase == TouchPhase::Canceled);
}

Vector2 Input::PrimaryPointerPosition()
{
    const InputState& s = ReadState();
    // While a finger drives the mouse, mousePosition already follows it. In the frame of its lift
    // mouseFinger is reset but the touch is still listed, so the position comes from the touch.
    if (!s.touches.empty() && !(s.simulateMouse && s.mouseFinger)) {
        return s.touches.front().position;
    }
    return s.mousePosition;
}

bool Input::GetKeyDown(KeyCode key) { return ReadState().keyPressed[KeyIndex(key)]; }
bool Input::GetKey(KeyCode key) { return ReadState().keyHeld[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ReadState().keyReleased[KeyIndex(key)]; }

bool Input::AnyKeyDown()
{
    const auto& pressed = ReadState().keyPressed;
    return std::any_of(pressed.begin(), pressed.end(), [](bool b) { return b; });
}

bool Input::AnyKey()
{
    const auto& held = ReadState().keyHeld;
    return std::any_of(held.begin(), held.end(), [](bool b) { return b; });
}

void Input::QueueMousePosition(const Vector2& position)
{
    Queue({QueuedEvent::Kind::MousePosition, 0, false, TouchPhase::Began, position, 0.0f});
}

void Input::QueueMouseButton(int button, bool down)
{
    // ApplyMouseButton indexes with this number unchecked, so a bad button has to stop here.
    if (!ValidButton(button)) {
        return;
    }
    Queue({QueuedEvent::Kind::MouseButton, button, down, TouchPhase::Began, {}, 0.0f});
}

void Input::QueueScroll(float wheel) { Queue({QueuedEvent::Kind::Scroll, 0, false, TouchPhase::Began, {}, wheel}); }

void Input::QueueTouch(int fingerId, TouchPhase phase, const Vector2& position)
{
    Queue({QueuedEvent::Kind::Touch, fingerId, false, phase, position, 0.0f});
}

void Input::QueueKey(KeyCode key, bool down)
{
    // None has a slot in the key arrays too; queued, it would make AnyKey and AnyKeyDown report a
    // key.
    if (key == KeyCode::None) {
        return;
    }
    Queue({QueuedEvent::Kind::Key, static_cast<int>(key), down, TouchPhase::Began, {}, 0.0f});
}

void Input::Reset()
{
    if (Application* app = Application::Instance()) {
        // Replacing the whole object also turns mouse simulation back on, its default.
        app->GetInput() = InputState{};
    }
}

} // namespace engine
