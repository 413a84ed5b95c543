/*
 * Turns the events queued during one frame into the state that the next frame reads. BeginFrame
 * first clears what lasts a single frame, then replays the queue in order through the Apply
 * methods. Buttons and keys share one edge rule, and a touch may also drive mouse button 0 through
 * the same path as a real click.
 */
#include "engine/input/InputState.h"

#include <algorithm>

namespace engine {

namespace {

// A button or key going down or up: the edge is seen once, in the frame it happened.
template <class Flags>
void Press(Flags& held, Flags& pressed, Flags& released, std::size_t i, bool down)
{
    // Repeats are ignored, so a second down while held gives no new edge. Down and up in one batch
    // set both pressed and released and leave held false, so a quick click is still seen.
    if (down && !held[i]) {
        held[i] = true;
        pressed[i] = true;
    } else if (!down && held[i]) {
        held[i] = false;
        released[i] = true;
    }
}

} // namespace

Touch* InputState::FindTouch(int fingerId)
{
    // The pointer returned refers into the vector and is valid only until touches changes.
    for (Touch& touch : touches) {
        if (touch.fingerId == fingerId) {
            return &touch;
        }
    }
    return nullptr;
}

void InputState::ApplyMouseButton(int button, bool down)
{
    Press(held, pressed, released, static_cast<std::size_t>(button), down);
}

void InputState::ApplyTouch(const QueuedEvent& e)
{
    Touch* touch = FindTouch(e.number);
    const bool lifting = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
    if (touch == nullptr) {
        if (lifting || e.phase == TouchPhase::Stationary) {
            return; // a finger that is not down cannot lift or rest
        }
        // A Moved event from an unknown finger also counts as a landing and is recorded as Began.
        touches.push_back(Touch{e.number, e.position, Vector2::Zero(), TouchPhase::Began, 1});
        // Only one finger drives the mouse at a time; a second one landing meanwhile does not take
        // over.
        if (simulateMouse && !mouseFinger) {
            mouseFinger = e.number;
            mousePosition = e.position;
            ApplyMouseButton(0, true);
        }
        return;
    }
    // Adds up over the batch and must precede the position update: x going 10, 14, 19 gives 4 + 5
    // = 9.
    touch->deltaPosition += e.position - touch->position;
    touch->position = e.position;
    if (lifting) {
        touch->phase = e.phase;
    } else if (touch->phase != TouchPhase::Began) {
        touch->phase = TouchPhase::Moved;
    }
    // simulateMouse is not asked here: a finger that already drives the mouse does so until it
    // lifts, so switching simulation off midway still releases button 0.
    if (mouseFinger && *mouseFinger == e.number) {
        mousePosition = e.position;
        if (lifting) {
            ApplyMouseButton(0, false);
            mouseFinger.reset();
        }
    }
}

void InputState::ApplyKey(int key, bool down)
{
    Press(keyHeld, keyPressed, keyReleased, static_cast<std::size_t>(key), down);
}

void InputState::BeginFrame()
{
    // Edges are cleared before the replay, which sets them anew; held and keyHeld carry over.
    pressed.fill(false);
    released.fill(false);
    keyPressed.fill(false);
    keyReleased.fill(false);
    scroll = Vector2::Zero();
    // Fingers that lifted last frame are gone; the rest rest until an event moves them.
    std::erase_if(touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vector2::Zero();
    }

    std::vector<QueuedEvent> events;
    // The swap leaves the queue empty, so no event is applied twice.
    events.swap(queue);
    for (const QueuedEvent& e : events) {
        switch (e.kind) {
        case QueuedEvent::Kind::MousePosition: mousePosition = e.position; break;
        case QueuedEvent::Kind::MouseButton: ApplyMouseButton(e.number, e.down); break;
        // Converts wheel units to lines and sums: two notches of 0.1 give 2.
        case QueuedEvent::Kind::Scroll: scroll.y += e.wheel * 10.0f; break;
        case QueuedEvent::Kind::Touch: ApplyTouch(e); break;
        case QueuedEvent::Kind::Key: ApplyKey(e.number, e.down); break;
        }
    }
}

} // namespace engine
