#pragma once
// EventSystem: turns the frame's raw pointer input into pointer events on objects. At the input step
// (after the raw input took the frame's events, before any Start or Update) the application has the
// current event system look at what lies under each pointer (see UiRaycast.h) and deliver down, up,
// click, begin-drag, drag, end-drag and scroll to the handlers, each to the first object from the one
// hit upwards that handles it. A click needs the press and the release on the same handler without a
// drag in between. Disabling the event system (or having none) switches all pointer events off; raw
// Input stays readable.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <vector>

namespace engine {

class TemplateReader;

/// Dispatches pointer events.
class EventSystem : public Component {
public:
    EventSystem() = default;
    EventSystem(const EventSystem& other) = default;

    /// The most recently enabled event system that is still enabled, or null.
    static EventSystem* Current();

    /// Pixels a press must travel before it becomes a drag.
    int PixelDragThreshold() const { return m_Fields.dragThreshold; }
    void SetPixelDragThreshold(int pixels) { m_Fields.dragThreshold = pixels; }

    /// True when anything that takes pointer events lies under the pointer now (-1: the mouse, else
    /// a finger id).
    bool IsPointerOverGameObject(int pointerId = -1) const;
    /// Everything under a screen point that takes pointer events, topmost first.
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint) const;

    /// Delivers this frame's pointer events (the input step calls it on the current event system).
    void ProcessInput();
    /// The input step's dispatch: the current event system, when there is one, delivers the frame's
    /// pointer events.
    static void DispatchCurrent();

    /// Template field: pixelDragThreshold.
    static void ReadTemplate(TemplateReader& reader, EventSystem& system);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ProcessPointer(int pointerId, bool pressed, bool released, const Vector2& position);
    void ProcessScroll(const Vector2& position, const Vector2& scroll);
    RaycastResult TopmostAt(const Vector2& position) const;

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        int dragThreshold = 10;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        std::map<int, PointerEventData> pointers;
        /// A pointer's handlers are running; switching input off meanwhile drops the presses afterwards.
        bool dispatching = false;
        bool dropPointers = false;
    };
    RuntimeOnly<Runtime> m_Runtime;
};

} // namespace engine
