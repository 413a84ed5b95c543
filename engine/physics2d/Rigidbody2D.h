#pragma once
// Rigidbody2D: a body of the 2D simulation. It lives in the local space of the nearest
// Physics2DSpace above it (in that space's units); the colliders on its object and below it are its
// fixtures. Its object follows the body after every step, and a position or rotation set by code
// moves the body before the next one. While its object is inactive (or the component disabled) the
// body leaves the simulation.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

class b2Body;

namespace engine {

class Physics2DSpace;
class TemplateReader;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };

/// A 2D rigid body.
class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return m_BodyType; }
    void SetBodyType(RigidbodyType2D type) { m_BodyType = type; }
    /// Mass in the simulation's kilograms, whatever the colliders' areas (1 by default).
    float Mass() const { return m_Mass; }
    void SetMass(float mass) { m_Mass = mass; }
    /// Linear and angular damping per second.
    float Drag() const { return m_Drag; }
    void SetDrag(float drag) { m_Drag = drag; }
    float AngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag) { m_AngularDrag = drag; }
    float GravityScale() const { return m_GravityScale; }
    void SetGravityScale(float scale) { m_GravityScale = scale; }
    /// Continuous: the body is swept between steps, so that a fast one cannot pass a thin wall.
    CollisionDetectionMode2D CollisionDetection() const { return m_CollisionDetection; }
    void SetCollisionDetection(CollisionDetectionMode2D mode) { m_CollisionDetection = mode; }
    bool FreezeRotation() const { return m_FreezeRotation; }
    void SetFreezeRotation(bool freeze) { m_FreezeRotation = freeze; }

    /// Force: acts through the next step only (an impulse of force x the step), and not at all when the
    /// body leaves the simulation before it. Impulse: a change of momentum at once. In the space's units
    /// (a force of 100 is 1 N).
    void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);
    /// Linear velocity in space units per second.
    Vector2 Velocity() const;
    void SetVelocity(const Vector2& velocity);
    /// Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// Where the body is, in its space's local units.
    Vector2 Position() const;
    /// True while the body takes part in a simulation.
    bool IsSimulated() const;

    /// Template fields: bodyType ("Dynamic", "Kinematic", "Static"), mass, drag, angularDrag,
    /// gravityScale, collisionDetection ("Discrete", "Continuous"), freezeRotation.
    static void ReadTemplate(TemplateReader& reader, Rigidbody2D& body);

private:
    friend class Physics2DSpace;

    RigidbodyType2D m_BodyType = RigidbodyType2D::Dynamic;
    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    float m_GravityScale = 1.0f;
    CollisionDetectionMode2D m_CollisionDetection = CollisionDetectionMode2D::Discrete;
    bool m_FreezeRotation = false;

    // Owned by the space's world; null until the space has made it.
    b2Body* m_Body = nullptr;
    Ref<Physics2DSpace> m_Space;
    // What code asked for before the body existed.
    Vector2 m_PendingForce;
    // Forces given to the body for its next step: a body that leaves the simulation drops them.
    Vector2 m_StepForce;
    Vector2 m_PendingImpulse;
    Vector2 m_PendingVelocity;
    float m_PendingAngularVelocity = 0.0f;
};

} // namespace engine
