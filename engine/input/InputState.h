#pragma once
// The raw input of one application: the state the Input front reads and the events queued for the
// next frame. The application owns it and applies the queue at the input step of every frame.

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

#include <array>
#include <optional>
#include <vector>

namespace engine {

/// The frame's pointer, touch and key state, and the events waiting for the next frame.
class InputState {
public:
    static constexpr int kMouseButtons = 3;

    /// One event waiting for the next input step.
    struct QueuedEvent {
        enum class Kind { MousePosition, MouseButton, Scroll, Touch, Key } kind;
        int number = 0; // button, finger or key
        bool down = false;
        TouchPhase phase = TouchPhase::Began;
        Vector2 position;
        float wheel = 0.0f;
    };

    /// Applies the queued events and starts the frame's state (frame step 3).
    void BeginFrame();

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

private:
    Touch* FindTouch(int fingerId);
    void ApplyMouseButton(int button, bool down);
    void ApplyTouch(const QueuedEvent& event);
    void ApplyKey(int key, bool down);
};

} // namespace engine
