/*
 * Turns presses and releases of the primary pointer into handler calls on the components of the 2D
 * collider under it. PressAt records which components took the press in state held by the
 * application; ReleasePress empties that record and tells the same components. ReleaseAt is
 * independent of the record and looks up the collider under the pointer afresh.
 */
#include "engine/physics/ColliderPointerEvents.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"

#include <vector>

namespace engine::ColliderPointerEvents {

namespace {

/// The receivers of the press under way; its release goes to them. Kept for the running application.
struct PressState {
    // Held as Refs because a receiver may be destroyed between the press and its release.
    std::vector<Ref<Component>> receivers;
};

PressState* CurrentPress()
{
    Application* app = Application::Instance();
    return app != nullptr ? &app->Attachment<PressState>() : nullptr;
}

Collider2D* ColliderAt(const Vector2& screenPoint)
{
    Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return nullptr;
    }
    const RaycastHit2D hit = Physics2D::GetRayIntersection(camera->ScreenPointToRay(screenPoint));
    return hit ? hit.collider.Get() : nullptr;
}

void ReleasePress()
{
    PressState* press = CurrentPress();
    if (press == nullptr) {
        return;
    }
    std::vector<Ref<Component>> receivers;
    // The swap empties the stored list before any handler runs, so a press started from inside a
    // handler records its receivers without disturbing this loop.
    receivers.swap(press->receivers);
    for (const Ref<Component>& receiver : receivers) {
        // A receiver destroyed or disabled since the press is passed over and does not hear of the
        // release.
        if (receiver && receiver->IsActiveAndEnabled()) {
            dynamic_cast<IPointerPressOnColliderHandler*>(receiver.Get())->OnPointerPressReleased();
        }
    }
}

} // namespace

void DispatchReleases()
{
    // The press is handled first, so when the pointer goes down and up within one frame the
    // receivers are already recorded when the release looks for them.
    if (Input::PrimaryPointerDown()) {
        PressAt(Input::PrimaryPointerPosition());
    }
    if (Input::PrimaryPointerUp()) {
        ReleasePress();
        ReleaseAt(Input::PrimaryPointerPosition());
    }
}

void PressAt(const Vector2& screenPoint)
{
    PressState* press = CurrentPress();
    Collider2D* collider = ColliderAt(screenPoint);
    if (press == nullptr || collider == nullptr) {
        return;
    }
    // One press is tracked at a time, so a new one on a collider replaces the earlier receivers.
    press->receivers.clear();
    std::vector<Ref<Component>> receivers;
    for (Component* component : collider->GetGameObject().GetAllComponents()) {
        if (dynamic_cast<IPointerPressOnColliderHandler*>(component) != nullptr) {
            receivers.emplace_back(component);
        }
    }
    for (const Ref<Component>& receiver : receivers) {
        // Checked again before each call, because an earlier handler may have disabled this
        // receiver or the collider itself. Only components that were really told of the press are
        // recorded for its release.
        if (receiver && receiver->IsActiveAndEnabled() && collider->IsActiveAndEnabled()) {
            dynamic_cast<IPointerPressOnColliderHandler*>(receiver.Get())->OnPointerPressOnCollider(*collider);
            press->receivers.push_back(receiver);
        }
    }
}

void ReleaseAt(const Vector2& screenPoint)
{
    Collider2D* collider = ColliderAt(screenPoint);
    if (collider == nullptr) {
        return;
    }
    // Taken from a snapshot: handlers may add or destroy components (freed only at the end of the frame).
    std::vector<Ref<Component>> receivers;
    for (Component* component : collider->GetGameObject().GetAllComponents()) {
        if (dynamic_cast<IPointerReleaseOverColliderHandler*>(component) != nullptr) {
            receivers.emplace_back(component);
        }
    }
    for (const Ref<Component>& receiver : receivers) {
        if (receiver && receiver->IsActiveAndEnabled() && collider->IsActiveAndEnabled()) {
            dynamic_cast<IPointerReleaseOverColliderHandler*>(receiver.Get())->OnPointerReleaseOverCollider(*collider);
        }
    }
}

} // namespace engine::ColliderPointerEvents
