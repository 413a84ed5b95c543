#pragma once
// Registers the colliders under their template names: "BoxCollider", "BoxCollider2D",
// "CircleCollider2D", "PolygonCollider2D",
// and the 2D simulation's "Physics2DSpace" and "Rigidbody2D".

namespace engine {

/// Makes the colliders known to templates; safe to call more than once.
void RegisterPhysicsComponents();

} // namespace engine
