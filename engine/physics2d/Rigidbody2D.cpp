/*
 * Wraps a Box2D body, converting between local units and metres, and between degrees and radians,
 * at each call. While there is no body, forces, impulses and velocities are kept in m_Runtime's
 * pending fields in the caller's units, so the accessors work in either state. Template reading
 * fills m_Fields only and does not touch a live body.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include "engine/physics2d/Physics2DSpace.h"
#include "engine/resources/ComponentRegistry.h"

#include <box2d/b2_body.h>

#include <cmath>
#include <numbers>
#include <string>

namespace engine {

namespace {

constexpr float kUnits = Physics2DSpace::kUnitsPerMeter;

// Also used for forces, impulses and velocities, which scale with length: a speed of 981 units per
// second becomes 9.81 metres per second.
b2Vec2 ToMeters(const Vector2& v) { return b2Vec2(v.x / kUnits, v.y / kUnits); }

} // namespace

// The body belongs to the space's world, which drops it at its next step once this handle is gone.
Rigidbody2D::~Rigidbody2D() = default;

// Without a body, calls add up, with forces and impulses in separate sums because a force acts
// over a step while an impulse changes velocity at once. Two forces of (100, 0) leave (200, 0)
// pending.
void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode)
{
    if (m_Runtime.body == nullptr) {
        (mode == ForceMode2D::Force ? m_Runtime.pendingForce : m_Runtime.pendingImpulse) += force;
        return;
    }
    if (mode == ForceMode2D::Force) {
        m_Runtime.body->ApplyForceToCenter(ToMeters(force), true);
        // Totals the forces given to the live body, in local units. Impulses are left out.
        m_Runtime.stepForce += force;
    } else {
        m_Runtime.body->ApplyLinearImpulseToCenter(ToMeters(force), true);
    }
}

Vector2 Rigidbody2D::Velocity() const
{
    if (m_Runtime.body == nullptr) {
        return m_Runtime.pendingVelocity;
    }
    const b2Vec2 v = m_Runtime.body->GetLinearVelocity();
    return Vector2(v.x * kUnits, v.y * kUnits);
}

void Rigidbody2D::SetVelocity(const Vector2& velocity)
{
    // Unlike pending forces, a pending velocity is replaced, so the last call wins.
    if (m_Runtime.body == nullptr) {
        m_Runtime.pendingVelocity = velocity;
        return;
    }
    m_Runtime.body->SetLinearVelocity(ToMeters(velocity));
    // Box2D's own setter wakes a body only for a nonzero velocity; this makes a zero velocity wake
    // it too.
    m_Runtime.body->SetAwake(true);
}

float Rigidbody2D::AngularVelocity() const
{
    if (m_Runtime.body == nullptr) {
        return m_Runtime.pendingAngularVelocity;
    }
    // Angles carry no length, so only radians become degrees here and kUnits plays no part: pi / 2
    // radians per second reads as 90.
    return m_Runtime.body->GetAngularVelocity() * 180.0f / std::numbers::pi_v<float>;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond)
{
    if (m_Runtime.body == nullptr) {
        m_Runtime.pendingAngularVelocity = degreesPerSecond;
        return;
    }
    m_Runtime.body->SetAngularVelocity(degreesPerSecond * std::numbers::pi_v<float> / 180.0f);
    m_Runtime.body->SetAwake(true);
}

Vector2 Rigidbody2D::Position() const
{
    // Without a body the result is the origin, which can't be told apart from a body resting
    // there; IsSimulated returns false in that case.
    if (m_Runtime.body == nullptr) {
        return Vector2();
    }
    const b2Vec2 p = m_Runtime.body->GetPosition();
    return Vector2(p.x * kUnits, p.y * kUnits);
}

bool Rigidbody2D::IsSimulated() const { return m_Runtime.body != nullptr && m_Runtime.body->IsEnabled(); }

void Rigidbody2D::ReadTemplate(TemplateReader& reader, Rigidbody2D& body)
{
    std::string type;
    std::string detection;
    reader("bodyType", type)("mass", body.m_Fields.mass)("drag", body.m_Fields.drag)(
        "angularDrag", body.m_Fields.angularDrag)("gravityScale", body.m_Fields.gravityScale)(
        "collisionDetection", detection)("freezeRotation", body.m_Fields.freezeRotation);
    // An empty name selects Dynamic, and matching is case-sensitive, so "dynamic" is refused.
    if (type == "Dynamic" || type.empty()) {
        body.m_Fields.bodyType = RigidbodyType2D::Dynamic;
    } else if (type == "Kinematic") {
        body.m_Fields.bodyType = RigidbodyType2D::Kinematic;
    } else if (type == "Static") {
        body.m_Fields.bodyType = RigidbodyType2D::Static;
    } else {
        reader.Fail("bodyType \"" + type + "\" is not Dynamic, Kinematic or Static");
    }
    if (detection == "Continuous") {
        body.m_Fields.collisionDetection = CollisionDetectionMode2D::Continuous;
    } else if (detection == "Discrete" || detection.empty()) {
        body.m_Fields.collisionDetection = CollisionDetectionMode2D::Discrete;
    } else {
        reader.Fail("collisionDetection \"" + detection + "\" is not Discrete or Continuous");
    }
    // Written as a negated comparison so that NaN fails too; infinity passes that test and is
    // caught by isfinite. The check applies to every body type, Static included.
    if (!(body.m_Fields.mass > 0.0f) || !std::isfinite(body.m_Fields.mass)) {
        reader.Fail("mass must be above 0");
    }
}

} // namespace engine
