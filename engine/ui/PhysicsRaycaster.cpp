/*
 * Lists the raycasters that can take pointer events, going through the cameras, so one whose
 * object has no camera is not found. EventCamera looks on the raycaster's own object.
 */
#include "engine/ui/PhysicsRaycaster.h"

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

Camera* PhysicsRaycaster::EventCamera() const { return GetComponent<Camera>(); }

std::vector<PhysicsRaycaster*> PhysicsRaycaster::All()
{
    std::vector<PhysicsRaycaster*> found;
    // Cameras are few; look at their objects instead of walking the scene.
    for (Camera* camera : Camera::AllCameras()) {
        for (PhysicsRaycaster* raycaster : camera->GetGameObject().GetComponents<PhysicsRaycaster>()) {
            // Tested one by one, since an object may hold several raycasters, some disabled.
            if (raycaster->IsActiveAndEnabled()) {
                found.push_back(raycaster);
            }
        }
    }
    return found;
}

void PhysicsRaycaster::ReadTemplate(TemplateReader& reader, PhysicsRaycaster& raycaster)
{
    reader("eventMask", raycaster.m_Fields.eventMask);
}

} // namespace engine
