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

b2Vec2 ToMeters(const Vector2& v) { return b2Vec2(v.x / kUnits, v.y / kUnits); }

} // namespace

Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      m_BodyType(other.m_BodyType),
      m_Mass(other.m_Mass),
      m_Drag(other.m_Drag),
      m_AngularDrag(other.m_AngularDrag),
      m_GravityScale(other.m_GravityScale),
      m_CollisionDetection(other.m_CollisionDetection),
      m_FreezeRotation(other.m_FreezeRotation)
{}

// The body belongs to the space's world, which drops it at its next step once this handle is gone.
Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode)
{
    if (m_Body == nullptr) {
        (mode == ForceMode2D::Force ? m_PendingForce : m_PendingImpulse) += force;
        return;
    }
    if (mode == ForceMode2D::Force) {
        m_Body->ApplyForceToCenter(ToMeters(force), true);
        m_StepForce += force;
    } else {
        m_Body->ApplyLinearImpulseToCenter(ToMeters(force), true);
    }
}

Vector2 Rigidbody2D::Velocity() const
{
    if (m_Body == nullptr) {
        return m_PendingVelocity;
    }
    const b2Vec2 v = m_Body->GetLinearVelocity();
    return Vector2(v.x * kUnits, v.y * kUnits);
}

void Rigidbody2D::SetVelocity(const Vector2& velocity)
{
    if (m_Body == nullptr) {
        m_PendingVelocity = velocity;
        return;
    }
    m_Body->SetLinearVelocity(ToMeters(velocity));
    m_Body->SetAwake(true);
}

float Rigidbody2D::AngularVelocity() const
{
    if (m_Body == nullptr) {
        return m_PendingAngularVelocity;
    }
    return m_Body->GetAngularVelocity() * 180.0f / std::numbers::pi_v<float>;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond)
{
    if (m_Body == nullptr) {
        m_PendingAngularVelocity = degreesPerSecond;
        return;
    }
    m_Body->SetAngularVelocity(degreesPerSecond * std::numbers::pi_v<float> / 180.0f);
    m_Body->SetAwake(true);
}

Vector2 Rigidbody2D::Position() const
{
    if (m_Body == nullptr) {
        return Vector2();
    }
    const b2Vec2 p = m_Body->GetPosition();
    return Vector2(p.x * kUnits, p.y * kUnits);
}

bool Rigidbody2D::IsSimulated() const { return m_Body != nullptr && m_Body->IsEnabled(); }

void Rigidbody2D::ReadTemplate(TemplateReader& reader, Rigidbody2D& body)
{
    std::string type;
    std::string detection;
    reader("bodyType", type)("mass", body.m_Mass)("drag", body.m_Drag)("angularDrag", body.m_AngularDrag)(
        "gravityScale", body.m_GravityScale)("collisionDetection", detection)("freezeRotation", body.m_FreezeRotation);
    if (type == "Dynamic" || type.empty()) {
        body.m_BodyType = RigidbodyType2D::Dynamic;
    } else if (type == "Kinematic") {
        body.m_BodyType = RigidbodyType2D::Kinematic;
    } else if (type == "Static") {
        body.m_BodyType = RigidbodyType2D::Static;
    } else {
        reader.Fail("bodyType \"" + type + "\" is not Dynamic, Kinematic or Static");
    }
    if (detection == "Continuous") {
        body.m_CollisionDetection = CollisionDetectionMode2D::Continuous;
    } else if (detection == "Discrete" || detection.empty()) {
        body.m_CollisionDetection = CollisionDetectionMode2D::Discrete;
    } else {
        reader.Fail("collisionDetection \"" + detection + "\" is not Discrete or Continuous");
    }
    if (!(body.m_Mass > 0.0f) || !std::isfinite(body.m_Mass)) {
        reader.Fail("mass must be above 0");
    }
}

} // namespace engine
