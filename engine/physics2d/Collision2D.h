#pragma once
// Collision2D: one contact begin between two 2D colliders, as the simulation hands it to the
// components of each collider's object after the step that found it.

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

/// A contact begin, seen from one side.
struct Collision2D {
    /// The other collider.
    Ref<Collider2D> collider;
    /// This side's collider.
    Ref<Collider2D> otherCollider;
    /// The other collider's body (empty when it has a static body of its own).
    Ref<Rigidbody2D> rigidbody;
    /// Where they touched, in the space's local units.
    Vector2 point;
    /// The other side's velocity less this side's, local units per second, at the contact.
    Vector2 relativeVelocity;

    /// The other collider's object (null once it is gone).
    GameObject* gameObject() const;
};

/// A component that hears the contact begins of the colliders on its object (and of the colliders
/// a body on its object carries).
class ICollision2DHandler {
public:
    virtual ~ICollision2DHandler() = default;
    virtual void OnCollisionEnter2D(const Collision2D& collision) = 0;
};

} // namespace engine
