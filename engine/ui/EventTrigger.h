#pragma once
// EventTrigger: callbacks for the pointer events of its object, for code that listens without a
// control of its own (an input field tapped, a panel dragged). Because it takes drags, a trigger
// also keeps drags from reaching a scroll view above it.

#include "engine/arch/Event.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/ui/EventHandlers.h"

#include <array>

namespace engine {

/// Pointer-event callbacks on an object.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    enum class EventType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

    EventTrigger() = default;
    /// A copy has no callbacks.
    EventTrigger(const EventTrigger& other) = default;

    /// The callbacks of one event type.
    Event<PointerEventData&>& On(EventType type) { return m_Runtime.events[static_cast<std::size_t>(type)]; }

    void OnPointerDown(PointerEventData& data) override { On(EventType::PointerDown).Invoke(data); }
    void OnPointerUp(PointerEventData& data) override { On(EventType::PointerUp).Invoke(data); }
    void OnPointerClick(PointerEventData& data) override { On(EventType::PointerClick).Invoke(data); }
    void OnBeginDrag(PointerEventData& data) override { On(EventType::BeginDrag).Invoke(data); }
    void OnDrag(PointerEventData& data) override { On(EventType::Drag).Invoke(data); }
    void OnEndDrag(PointerEventData& data) override { On(EventType::EndDrag).Invoke(data); }

private:
    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        std::array<Event<PointerEventData&>, 6> events;
    };
    RuntimeOnly<Runtime> m_Runtime;
};

} // namespace engine
