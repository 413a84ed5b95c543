#pragma once
// Rigidbody2D: a body of the 2D simulation. It lives in the local space of the nearest
// Physics2DSpace above it (in that space's units); the colliders on its object and below it are its
// fixtures. Its object follows the body after every step, and a position or rotation set by code
// moves the body before the next one. While its object is inactive (or the component disabled) the
// body leaves the simulation.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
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
    Rigidbody2D(const Rigidbody2D& other) = default;
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return m_Fields.bodyType; }
    void SetBodyType(RigidbodyType2D type) { m_Fields.bodyType = type; }
    /// Mass in the simulation's kilograms, whatever the colliders' areas (1 by default).
    float Mass() const { return m_Fields.mass; }
    void SetMass(float mass) { m_Fields.mass = mass; }
    /// Linear and angular damping per second.
    float Drag() const { return m_Fields.drag; }
    void SetDrag(float drag) { m_Fields.drag = drag; }
    float AngularDrag() const { return m_Fields.angularDrag; }
    void SetAngularDrag(float drag) { m_Fields.angularDrag = drag; }
    float GravityScale() const { return m_Fields.gravityScale; }
    void SetGravityScale(float scale) { m_Fields.gravityScale = scale; }
    /// Continuous: the body is swept between steps, so that a fast one cannot pass a thin wall.
    CollisionDetectionMode2D CollisionDetection() const { return m_Fields.collisionDetection; }
    void SetCollisionDetection(CollisionDetectionMode2D mode) { m_Fields.collisionDetection = mode; }
    bool FreezeRotation() const { return m_Fields.freezeRotation; }
    void SetFreezeRotation(bool freeze) { m_Fields.freezeRotation = freeze; }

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

public:
    /// What a template sets (see ReadTemplate); a copy takes all of it.
    struct Fields {
        RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
        float mass = 1.0f;
        float drag = 0.0f;
        float angularDrag = 0.05f;
        float gravityScale = 1.0f;
        CollisionDetectionMode2D collisionDetection = CollisionDetectionMode2D::Discrete;
        bool freezeRotation = false;

        bool operator==(const Fields&) const = default;
    };
    const Fields& TemplateFields() const { return m_Fields; }

private:
    Fields m_Fields;
    // What it builds while it runs; a copy starts without it.
    struct Runtime {
        // Owned by the space's world; null until the space has made it.
        b2Body* body = nullptr;
        Ref<Physics2DSpace> space;
        // What code asked for before the body existed.
        Vector2 pendingForce;
        // Forces given to the body for its next step: a body that leaves the simulation drops them.
        Vector2 stepForce;
        Vector2 pendingImpulse;
        Vector2 pendingVelocity;
        float pendingAngularVelocity = 0.0f;
    };
    RuntimeOnly<Runtime> m_Runtime;
};

} // namespace engine
