#include "engine/physics/ColliderPointerEvents.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"

#include <vector>

namespace engine::ColliderPointerEvents {

void DispatchReleases()
{
    if (Input::PrimaryPointerUp()) {
        ReleaseAt(Input::PrimaryPointerPosition());
    }
}

void ReleaseAt(const Vector2& screenPoint)
{
    Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return;
    }
    const RaycastHit2D hit = Physics2D::GetRayIntersection(camera->ScreenPointToRay(screenPoint));
    if (!hit) {
        return;
    }
    Collider2D* collider = hit.collider.Get();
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
