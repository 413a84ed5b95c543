#include "engine/input/Input.h"

#include "engine/core/Application.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace engine {

namespace {

constexpr int kMouseButtons = 3;

struct QueuedEvent {
    enum class Kind { MousePosition, MouseButton, Scroll, Touch, Key } kind;
    int number = 0; // button, finger or key
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
    float wheel = 0.0f;
};

struct InputState {
    std::array<bool, kMouseButtons> held{};
    std::array<bool, kMouseButtons> pressed{};
    std::array<bool, kMouseButtons> released{};
    Vector2 mousePosition;
    Vector2 scroll;
    std::vector<Touch> touches;
    std::optional<int> mouseFinger; // the finger that drives the mouse
    bool simulateMouse = true;
    std::array<bool, kKeyCodeCount> keyHeld{};
    std::array<bool, kKeyCodeCount> keyPressed{};
    std::array<bool, kKeyCodeCount> keyReleased{};
    std::vector<QueuedEvent> queue;
    Application* hookedApp = nullptr;
    EventHandle quitHandle;
};

InputState& State()
{
    static InputState state;
    return state;
}

// The input step runs in the frame of whichever Application queued events; it is installed once per
// application and forgotten when that application quits.
void EnsureInputStep()
{
    Application* app = Application::Instance();
    InputState& s = State();
    if (app == nullptr || s.hookedApp == app) {
        return;
    }
    s.hookedApp = app;
    app->AddFrameHook(
        FramePhase::Input, [](float) { Input::BeginFrame(); }, -1000);
    s.quitHandle = app->Quitting.Subscribe([] { Input::Reset(); });
}

bool ValidButton(int button) { return button >= 0 && button < kMouseButtons; }

std::size_t KeyIndex(KeyCode key) { return static_cast<std::size_t>(key); }

Touch* FindTouch(InputState& s, int fingerId)
{
    for (Touch& touch : s.touches) {
        if (touch.fingerId == fingerId) {
            return &touch;
        }
    }
    return nullptr;
}

void ApplyMouseButton(InputState& s, int button, bool down)
{
    const auto i = static_cast<std::size_t>(button);
    if (down && !s.held[i]) {
        s.held[i] = true;
        s.pressed[i] = true;
    } else if (!down && s.held[i]) {
        s.held[i] = false;
        s.released[i] = true;
    }
}

void ApplyTouch(InputState& s, const QueuedEvent& e)
{
    Touch* touch = FindTouch(s, e.number);
    const bool lifting = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
    if (touch == nullptr) {
        if (lifting || e.phase == TouchPhase::Stationary) {
            return; // a finger that is not down cannot lift or rest
        }
        s.touches.push_back(Touch{e.number, e.position, Vector2::Zero(), TouchPhase::Began, 1});
        touch = &s.touches.back();
        if (s.simulateMouse && !s.mouseFinger) {
            s.mouseFinger = e.number;
            s.mousePosition = e.position;
            ApplyMouseButton(s, 0, true);
        }
        return;
    }
    touch->deltaPosition += e.position - touch->position;
    touch->position = e.position;
    if (lifting) {
        touch->phase = e.phase;
    } else if (touch->phase != TouchPhase::Began) {
        touch->phase = TouchPhase::Moved;
    }
    if (s.mouseFinger && *s.mouseFinger == e.number) {
        s.mousePosition = e.position;
        if (lifting) {
            ApplyMouseButton(s, 0, false);
            s.mouseFinger.reset();
        }
    }
}

} // namespace

bool Input::GetMouseButtonDown(int button)
{
    return ValidButton(button) && State().pressed[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButton(int button) { return ValidButton(button) && State().held[static_cast<std::size_t>(button)]; }
bool Input::GetMouseButtonUp(int button)
{
    return ValidButton(button) && State().released[static_cast<std::size_t>(button)];
}
Vector3 Input::MousePosition() { return Vector3(State().mousePosition); }
Vector2 Input::MouseScrollDelta() { return State().scroll; }

float Input::GetAxis(std::string_view name)
{
    if (name == "Mouse ScrollWheel") {
        return State().scroll.y * 0.1f;
    }
    return 0.0f;
}

int Input::TouchCount() { return static_cast<int>(State().touches.size()); }

Touch Input::GetTouch(int index)
{
    const auto& touches = State().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        return Touch{};
    }
    return touches[static_cast<std::size_t>(index)];
}

bool Input::SimulateMouseWithTouches() { return State().simulateMouse; }
void Input::SetSimulateMouseWithTouches(bool value) { State().simulateMouse = value; }

bool Input::PrimaryPointerDown()
{
    if (GetMouseButtonDown(0)) {
        return true;
    }
    const auto& touches = State().touches;
    return !touches.empty() && touches.front().phase == TouchPhase::Began;
}

bool Input::PrimaryPointerHeld()
{
    if (GetMouseButton(0)) {
        return true;
    }
    const auto& touches = State().touches;
    return !touches.empty() && touches.front().phase != TouchPhase::Ended &&
           touches.front().phase != TouchPhase::Canceled;
}

bool Input::PrimaryPointerUp()
{
    if (GetMouseButtonUp(0)) {
        return true;
    }
    const auto& touches = State().touches;
    return !touches.empty() &&
           (touches.front().phase == TouchPhase::Ended || touches.front().phase == TouchPhase::Canceled);
}

Vector2 Input::PrimaryPointerPosition()
{
    const InputState& s = State();
    if (!s.touches.empty() && !(s.simulateMouse && s.mouseFinger)) {
        return s.touches.front().position;
    }
    return s.mousePosition;
}

bool Input::GetKeyDown(KeyCode key) { return State().keyPressed[KeyIndex(key)]; }
bool Input::GetKey(KeyCode key) { return State().keyHeld[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return State().keyReleased[KeyIndex(key)]; }

bool Input::AnyKeyDown()
{
    const auto& pressed = State().keyPressed;
    return std::any_of(pressed.begin(), pressed.end(), [](bool b) { return b; });
}

bool Input::AnyKey()
{
    const auto& held = State().keyHeld;
    return std::any_of(held.begin(), held.end(), [](bool b) { return b; });
}

void Input::QueueMousePosition(const Vector2& position)
{
    EnsureInputStep();
    State().queue.push_back({QueuedEvent::Kind::MousePosition, 0, false, TouchPhase::Began, position, 0.0f});
}

void Input::QueueMouseButton(int button, bool down)
{
    if (!ValidButton(button)) {
        return;
    }
    EnsureInputStep();
    State().queue.push_back({QueuedEvent::Kind::MouseButton, button, down, TouchPhase::Began, {}, 0.0f});
}

void Input::QueueScroll(float wheel)
{
    EnsureInputStep();
    State().queue.push_back({QueuedEvent::Kind::Scroll, 0, false, TouchPhase::Began, {}, wheel});
}

void Input::QueueTouch(int fingerId, TouchPhase phase, const Vector2& position)
{
    EnsureInputStep();
    State().queue.push_back({QueuedEvent::Kind::Touch, fingerId, false, phase, position, 0.0f});
}

void Input::QueueKey(KeyCode key, bool down)
{
    if (key == KeyCode::None) {
        return;
    }
    EnsureInputStep();
    State().queue.push_back({QueuedEvent::Kind::Key, static_cast<int>(key), down, TouchPhase::Began, {}, 0.0f});
}

void Input::BeginFrame()
{
    InputState& s = State();
    s.pressed.fill(false);
    s.released.fill(false);
    s.keyPressed.fill(false);
    s.keyReleased.fill(false);
    s.scroll = Vector2::Zero();
    // Fingers that lifted last frame are gone; the rest rest until an event moves them.
    s.touches.erase(
        std::remove_if(s.touches.begin(), s.touches.end(),
                       [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
        s.touches.end());
    for (Touch& touch : s.touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vector2::Zero();
    }

    std::vector<QueuedEvent> events;
    events.swap(s.queue);
    for (const QueuedEvent& e : events) {
        switch (e.kind) {
        case QueuedEvent::Kind::MousePosition: s.mousePosition = e.position; break;
        case QueuedEvent::Kind::MouseButton: ApplyMouseButton(s, e.number, e.down); break;
        case QueuedEvent::Kind::Scroll: s.scroll.y += e.wheel * 10.0f; break;
        case QueuedEvent::Kind::Touch: ApplyTouch(s, e); break;
        case QueuedEvent::Kind::Key: {
            const auto i = static_cast<std::size_t>(e.number);
            if (e.down && !s.keyHeld[i]) {
                s.keyHeld[i] = true;
                s.keyPressed[i] = true;
            } else if (!e.down && s.keyHeld[i]) {
                s.keyHeld[i] = false;
                s.keyReleased[i] = true;
            }
            break;
        }
        }
    }
}

void Input::Reset()
{
    InputState& s = State();
    s.quitHandle.Unsubscribe();
    s = InputState{};
}

} // namespace engine
