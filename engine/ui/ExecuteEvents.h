#pragma once
// Delivering a pointer event to an object: every enabled component on it that handles the event gets
// it; looking "up the hierarchy" finds the first object, from the one hit upwards, that handles it.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"

#include <utility>
#include <vector>

namespace engine::ExecuteEvents {

/// True when an enabled component of the active object handles H.
template <class H>
bool CanHandle(const GameObject& object)
{
    if (!object.ActiveInHierarchy()) {
        return false;
    }
    for (Component* component : object.GetAllComponents()) {
        if (dynamic_cast<H*>(component) != nullptr && component->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

/// The first object at or above start that handles H, or null.
template <class H>
GameObject* GetEventHandler(GameObject* start)
{
    for (GameObject* object = start; object != nullptr; object = object->Parent()) {
        if (CanHandle<H>(*object)) {
            return object;
        }
    }
    return nullptr;
}

/// Calls method on every enabled handler of H on target (a handler disabled by an earlier one is
/// skipped); true when any was called.
template <class H>
bool Execute(GameObject* target, PointerEventData& data, void (H::*method)(PointerEventData&))
{
    if (target == nullptr || !target->ActiveInHierarchy()) {
        return false;
    }
    std::vector<std::pair<Ref<Component>, H*>> handlers;
    for (Component* component : target->GetAllComponents()) {
        if (H* handler = dynamic_cast<H*>(component)) {
            handlers.emplace_back(Ref<Component>(component), handler);
        }
    }
    bool called = false;
    for (auto& [ref, handler] : handlers) {
        if (ref && ref->IsActiveAndEnabled()) {
            (handler->*method)(data);
            called = true;
        }
    }
    return called;
}

/// Executes on the first object at or above start that handles H; that object, or null.
template <class H>
GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data, void (H::*method)(PointerEventData&))
{
    GameObject* handler = GetEventHandler<H>(start);
    if (handler != nullptr) {
        Execute<H>(handler, data, method);
    }
    return handler;
}

} // namespace engine::ExecuteEvents
