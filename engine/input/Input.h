#pragma once
// Raw input of the frame: the mouse, touches and keys. Nothing reads a device; events are queued
// (by the test driver or a platform layer) and take effect together at the input step of the next
// frame, so "went down this frame" holds for exactly one frame, whoever asks and in whichever order.

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <string_view>

namespace engine {

/// Phase of a touch in the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    /// Movement since the last frame, in pixels.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

/// The running application's input state (main thread). Without an application reads see no input
/// and queued events are dropped with a warning.
class Input {
public:
    // ----- mouse (button 0 is the primary button) -----
    /// The button went down in this frame.
    static bool GetMouseButtonDown(int button);
    /// The button is held.
    static bool GetMouseButton(int button);
    /// The button went up in this frame.
    static bool GetMouseButtonUp(int button);
    /// Pointer position in pixels (z 0).
    static Vector3 MousePosition();
    /// Wheel movement of this frame (y: lines).
    static Vector2 MouseScrollDelta();
    /// "Mouse ScrollWheel": the wheel of this frame; other names read 0.
    static float GetAxis(std::string_view name);

    // ----- touches -----
    static int TouchCount();
    /// Touch by index in this frame's list (fingers in the order they went down); a default for a bad index.
    static Touch GetTouch(int index);
    /// When set (the default), the first finger also drives mouse button 0 and the mouse position.
    static bool SimulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool value);

    // ----- the primary pointer (mouse button 0 or the first finger) -----
    static bool PrimaryPointerDown();
    static bool PrimaryPointerHeld();
    static bool PrimaryPointerUp();
    static Vector2 PrimaryPointerPosition();

    // ----- keys -----
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// Any key went down in this frame.
    static bool AnyKeyDown();
    /// Any key is held.
    static bool AnyKey();

    // ----- queued events, applied at the next frame's input step -----
    static void QueueMousePosition(const Vector2& position);
    static void QueueMouseButton(int button, bool down);
    /// Wheel movement in "Mouse ScrollWheel" units (one notch is 0.1).
    static void QueueScroll(float wheel);
    /// A finger going down (Began), moving (Moved), or lifting (Ended, Canceled) at a position.
    static void QueueTouch(int fingerId, TouchPhase phase, const Vector2& position);
    static void QueueKey(KeyCode key, bool down);

    /// Forgets every state and queued event of the running application.
    static void Reset();
};

} // namespace engine
