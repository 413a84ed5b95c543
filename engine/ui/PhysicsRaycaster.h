#pragma once
// PhysicsRaycaster and Physics2DRaycaster: on a camera, let pointer events reach scene objects: the
// screen point's ray from that camera meets 3D colliders (or 2D colliders in their objects' planes),
// and the object hit gets the events like a UI element would.

#include "engine/core/Component.h"

#include <vector>

namespace engine {

class Camera;
class TemplateReader;

/// Pointer events for 3D colliders seen by the camera on the same object.
class PhysicsRaycaster : public Component {
public:
    PhysicsRaycaster() = default;
    PhysicsRaycaster(const PhysicsRaycaster& other) = default;

    /// Layers it sees (combined with the camera's culling mask).
    int EventMask() const { return m_Fields.eventMask; }
    void SetEventMask(int mask) { m_Fields.eventMask = mask; }
    Camera* EventCamera() const;

    /// Enabled raycasters on active objects.
    static std::vector<PhysicsRaycaster*> All();

    /// Template field: eventMask.
    static void ReadTemplate(TemplateReader& reader, PhysicsRaycaster& raycaster);

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        int eventMask = -1;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
};

/// Pointer events for 2D colliders seen by the camera on the same object.
class Physics2DRaycaster : public PhysicsRaycaster {
public:
    Physics2DRaycaster() = default;
    Physics2DRaycaster(const Physics2DRaycaster& other) = default;
};

} // namespace engine
