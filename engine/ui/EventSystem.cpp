/*
 * Turns mouse, touch and wheel input into calls on pointer handlers. DispatchCurrent picks the
 * last enabled system from a shared list that OnEnable and OnDisable keep, and ProcessInput fits
 * the root canvases and then feeds each pointer to ProcessPointer. A record per pointer id, kept
 * between frames in m_Runtime, carries the press from down through drag to up and click. Handlers
 * run while that record is in use, so it must not be erased under them.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UiRaycast.h"

#include <algorithm>

namespace engine {

namespace {

// Measured from press to press in unscaled time: presses at 1.0 s and 1.2 s on the same object
// raise clickCount to 2, while one at 1.5 s starts again from 1.
constexpr double kDoubleClickSeconds = 0.3;

std::vector<Ref<EventSystem>>& EnabledSystems()
{
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}

} // namespace

EventSystem* EventSystem::Current()
{
    auto& systems = EnabledSystems();
    // Drops entries whose event system no longer exists, so the loop below can dereference the
    // rest.
    systems.erase(std::remove_if(systems.begin(), systems.end(), [](const Ref<EventSystem>& s) { return !s; }),
                  systems.end());
    for (auto it = systems.rbegin(); it != systems.rend(); ++it) {
        if ((*it)->IsActiveAndEnabled()) {
            return it->Get();
        }
    }
    return nullptr;
}

void EventSystem::DispatchCurrent()
{
    if (EventSystem* current = Current()) {
        current->ProcessInput();
    }
}

void EventSystem::OnEnable()
{
    auto& systems = EnabledSystems();
    // Its old entry goes first, so a system is listed once and moves to the end: enabling A, B and
    // then A again leaves B, A, and A is current.
    systems.erase(std::remove_if(systems.begin(), systems.end(),
                                 [this](const Ref<EventSystem>& s) { return !s || s.Get() == this; }),
                  systems.end());
    systems.emplace_back(this);
}

void EventSystem::OnDisable()
{
    auto& systems = EnabledSystems();
    systems.erase(std::remove_if(systems.begin(), systems.end(),
                                 [this](const Ref<EventSystem>& s) { return !s || s.Get() == this; }),
                  systems.end());
    // A press in progress is dropped: switching input off must not finish it later. A handler that
    // switches input off runs while its pointer's record is in use, so that one goes once it returns.
    if (m_Runtime.dispatching) {
        m_Runtime.dropPointers = true;
    } else {
        m_Runtime.pointers.clear();
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) const
{
    return UiRaycast::All(screenPoint);
}

RaycastResult EventSystem::TopmostAt(const Vector2& position) const
{
    const std::vector<RaycastResult> results = UiRaycast::All(position);
    // With nothing hit, the default result stands for a miss, and IsPointerOverGameObject reads it
    // through IsValid.
    return results.empty() ? RaycastResult{} : results.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const
{
    Vector2 position = Vector2(Input::MousePosition());
    // A negative id keeps the mouse position. A finger id has to be among the current touches,
    // otherwise the answer is false.
    if (pointerId >= 0) {
        bool found = false;
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const Touch touch = Input::GetTouch(i);
            if (touch.fingerId == pointerId) {
                position = touch.position;
                found = true;
            }
        }
        if (!found) {
            return false;
        }
    }
    return TopmostAt(position).IsValid();
}

void EventSystem::ProcessInput()
{
    // The screen may have changed since the canvases last fitted (after the previous frame's updates).
    for (Canvas* canvas : Canvas::AllCanvases()) {
        if (canvas->IsRootCanvas()) {
            canvas->Fit();
        }
    }
    if (Input::TouchCount() > 0) {
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const Touch touch = Input::GetTouch(i);
            const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
            ProcessPointer(touch.fingerId, touch.phase == TouchPhase::Began, released, touch.position);
            if (released) {
                // Erased after ProcessPointer, because the up and click handlers still use the
                // record. Erasing by id does nothing if the records were already dropped.
                m_Runtime.pointers.erase(touch.fingerId);
            }
        }
        // While there is a touch, mouse and wheel are not processed.
        return;
    }
    const Vector2 mouse = Vector2(Input::MousePosition());
    // The mouse's record, id -1, is not erased on release, so lastPress and clickTime are still
    // there for the next press.
    ProcessPointer(-1, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), mouse);
    if (Input::MouseScrollDelta().SqrMagnitude() > 0.0f) {
        ProcessScroll(mouse, Input::MouseScrollDelta());
    }
}

void EventSystem::ProcessPointer(int pointerId, bool pressed, bool released, const Vector2& position)
{
    // A guard object, so the flag is cleared and a postponed drop is carried out on each way out
    // of ProcessPointer, early returns included. By then data is no longer used.
    struct Dispatch {
        EventSystem& system;
        explicit Dispatch(EventSystem& s) : system(s) { system.m_Runtime.dispatching = true; }
        ~Dispatch()
        {
            system.m_Runtime.dispatching = false;
            if (system.m_Runtime.dropPointers) {
                system.m_Runtime.dropPointers = false;
                system.m_Runtime.pointers.clear();
            }
        }
    } dispatch(*this);
    auto [it, created] = m_Runtime.pointers.try_emplace(pointerId);
    PointerEventData& data = it->second;
    // A new record starts at the current position, which makes its first delta zero rather than a
    // jump from the origin.
    if (created) {
        data.pointerId = pointerId;
        data.position = position;
    }
    data.delta = position - data.position;
    data.position = position;
    data.scrollDelta = Vector2::Zero();
    data.button = PointerButton::Left;
    data.used = false;

    if (pressed) {
        data.pointerCurrentRaycast = TopmostAt(position);
        GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
        data.eligibleForClick = true;
        data.delta = Vector2::Zero();
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;

        GameObject* press =
            ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, data, &IPointerDownHandler::OnPointerDown);
        // If nothing takes the down event, the object that would take the click becomes the
        // pressed one; otherwise an object with just a click handler could not be clicked.
        if (press == nullptr) {
            press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        }
        const double now = Time::UnscaledTime();
        if (press != nullptr && data.lastPress.Get() == press && now - data.clickTime < kDoubleClickSeconds) {
            ++data.clickCount;
        } else {
            data.clickCount = 1;
        }
        data.clickTime = now;
        data.pointerPress = Ref<GameObject>(press);
        data.rawPointerPress = Ref<GameObject>(over);
        data.lastPress = Ref<GameObject>(press);
        // Looked up separately from the press: a button inside a scrolling list can be the pressed
        // object while the list is the one dragged.
        data.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(over));
        if (GameObject* drag = data.pointerDrag.Get()) {
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
        }
    }

    if (released) {
        // The hit test is done again at the release point, and a click follows only if the handler
        // found from there is the pressed object.
        data.pointerCurrentRaycast = TopmostAt(position);
        GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
        GameObject* press = data.pointerPress.Get();
        ExecuteEvents::Execute<IPointerUpHandler>(press, data, &IPointerUpHandler::OnPointerUp);
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        if (press != nullptr && press == clickHandler && data.eligibleForClick) {
            ExecuteEvents::Execute<IPointerClickHandler>(press, data, &IPointerClickHandler::OnPointerClick);
        }
        if (GameObject* drag = data.pointerDrag.Get(); drag != nullptr && data.dragging) {
            ExecuteEvents::Execute<IEndDragHandler>(drag, data, &IEndDragHandler::OnEndDrag);
        }
        // Ends the press. lastPress, clickTime and clickCount stay, since the next press compares
        // against them.
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
        data.pointerDrag.Reset();
        data.dragging = false;
        data.eligibleForClick = false;
        return;
    }

    GameObject* drag = data.pointerDrag.Get();
    if (drag == nullptr || !data.IsPointerMoving()) {
        return;
    }
    if (!data.dragging) {
        const float threshold = static_cast<float>(m_Fields.dragThreshold);
        // Both sides are squared, which saves a root: with a threshold of 10, a move of (6, 8)
        // gives 36 + 64 = 100 and starts the drag. useDragThreshold was set before
        // OnInitializePotentialDrag ran, so a handler can clear it there to start at the first
        // movement.
        if (!data.useDragThreshold || (data.pressPosition - position).SqrMagnitude() >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, data, &IBeginDragHandler::OnBeginDrag);
            data.dragging = true;
        }
    }
    if (data.dragging) {
        // Once a drag starts, the press no longer counts as a click on another handler.
        if (GameObject* press = data.pointerPress.Get(); press != drag) {
            // The pressed object gets its up event now; with pointerPress reset, the release does
            // not send it another.
            ExecuteEvents::Execute<IPointerUpHandler>(press, data, &IPointerUpHandler::OnPointerUp);
            data.eligibleForClick = false;
            data.pointerPress.Reset();
            data.rawPointerPress.Reset();
        }
        ExecuteEvents::Execute<IDragHandler>(drag, data, &IDragHandler::OnDrag);
    }
}

void EventSystem::ProcessScroll(const Vector2& position, const Vector2& scroll)
{
    // The wheel shares the mouse's record. ProcessPointer zeroes scrollDelta, so this has to run
    // after it.
    PointerEventData& data = m_Runtime.pointers[-1];
    data.pointerCurrentRaycast = TopmostAt(position);
    data.scrollDelta = scroll;
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject.Get(), data,
                                                    &IScrollHandler::OnScroll);
}

void EventSystem::ReadTemplate(TemplateReader& reader, EventSystem& system)
{
    reader("pixelDragThreshold", system.m_Fields.dragThreshold);
}

} // namespace engine
