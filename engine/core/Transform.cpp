/*
 * Stores a local pose and derives the world pose from it through the parent chain. World setters
 * convert their argument into the parent's space and end in the local setters, which raise the
 * shared counter g_Changes. Matrices are computed on demand and kept until that counter moves.
 * Hierarchy calls are passed on to the GameObject, which holds the actual tree.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Scene objects live on the main thread.
std::uint64_t g_Changes = 1;
} // namespace

std::uint64_t Transform::ChangeCount() { return g_Changes; }
// One counter serves all transforms, so a single move makes every kept matrix stale, descendants'
// included, with no walk over children. The price is that unrelated transforms recompute too.
void Transform::NoteChange() { ++g_Changes; }

Transform::Transform() {}

std::unique_ptr<Transform> Transform::CloneTransform() const
{
    // The copy constructor is protected, which std::make_unique could not reach, hence the plain
    // new.
    return std::unique_ptr<Transform>(new Transform(*this));
}

Transform::~Transform() = default;

void Transform::SetLocalPosition(const Vector3& position)
{
    m_LocalPosition = position;
    NoteChange();
}

void Transform::SetLocalRotation(const Quaternion& rotation)
{
    // Rotate feeds products of quaternions back in here; normalizing each time stops rounding
    // errors from building up over many turns.
    m_LocalRotation = Quaternion::Normalize(rotation);
    NoteChange();
}

void Transform::SetLocalScale(const Vector3& scale)
{
    m_LocalScale = scale;
    NoteChange();
}

Transform* Transform::Parent() const
{
    GameObject* parent = GetGameObject().Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

// Recurses upwards until it meets an ancestor whose matrix is current, so siblings read after the
// same change share their parent's result. Any new code that alters a pose or a parent must call
// NoteChange, or this keeps returning the old matrix.
Matrix4x4 Transform::LocalToWorldMatrix() const
{
    if (m_World.changeCount == g_Changes) {
        return m_World.matrix;
    }
    const Matrix4x4 local = Matrix4x4::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    const Transform* parent = Parent();
    m_World.matrix = parent != nullptr ? parent->LocalToWorldMatrix() * local : local;
    m_World.changeCount = g_Changes;
    return m_World.matrix;
}

Matrix4x4 Transform::WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

Vector3 Transform::Position() const
{
    const Transform* parent = Parent();
    // The parent's matrix is enough: an object's own rotation and scale do not move its origin.
    return parent != nullptr ? parent->TransformPoint(m_LocalPosition) : m_LocalPosition;
}

void Transform::SetPosition(const Vector3& position)
{
    const Transform* parent = Parent();
    // Goes through the virtual SetLocalPosition, so a derived type's override sees world moves as
    // well.
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const
{
    const Transform* parent = Parent();
    return parent != nullptr ? parent->Rotation() * m_LocalRotation : m_LocalRotation;
}

void Transform::SetRotation(const Quaternion& rotation)
{
    const Transform* parent = Parent();
    // Solves parent * local = rotation for local. With a parent turned 90 degrees and 120 wanted
    // about the same axis, the local turn becomes 30.
    SetLocalRotation(parent != nullptr ? Quaternion::Inverse(parent->Rotation()) * rotation : rotation);
}

Vector3 Transform::LossyScale() const
{
    // Undo the world rotation from the world matrix; the diagonal left is the scale.
    const Matrix4x4 rotationInverse = Matrix4x4::Rotate(Quaternion::Inverse(Rotation()));
    const Matrix4x4 world = LocalToWorldMatrix();
    const Matrix4x4 scaleAndSkew = rotationInverse * world;
    // Terms off the diagonal, where skew shows up, are dropped. Unrotated, a parent scaled by 2
    // and a child by 3 give 6.
    return {scaleAndSkew.m[0][0], scaleAndSkew.m[1][1], scaleAndSkew.m[2][2]};
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation)
{
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::TransformPoint(const Vector3& point) const { return LocalToWorldMatrix().MultiplyPoint3x4(point); }
Vector3 Transform::InverseTransformPoint(const Vector3& point) const
{
    return WorldToLocalMatrix().MultiplyPoint3x4(point);
}
Vector3 Transform::TransformDirection(const Vector3& direction) const { return Rotation() * direction; }

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const
{
    return Quaternion::Inverse(Rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const { return LocalToWorldMatrix().MultiplyVector(vector); }
Vector3 Transform::InverseTransformVector(const Vector3& vector) const
{
    return WorldToLocalMatrix().MultiplyVector(vector);
}

void Transform::Translate(const Vector3& translation, Space relativeTo)
{
    if (relativeTo == Space::World) {
        SetPosition(Position() + translation);
    } else {
        // Turns the translation without scaling it: an object scaled by 5 still moves one world
        // unit for a translation of length 1.
        SetPosition(Position() + TransformDirection(translation));
    }
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo)
{
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left to turn about the world's.
        SetLocalRotation(m_LocalRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees)
{
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    // Swings the arm from point to object. Half a turn about the Y axis through (10, 0, 0) takes
    // an object from (12, 0, 0) to (8, 0, 0).
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp)
{
    const Vector3 direction = worldPoint - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
    if (direction.SqrMagnitude() < 1e-12f) {
        return;
    }
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    GetGameObject().SetParent(parent != nullptr ? &parent->GetGameObject() : nullptr, worldPositionStays);
}

std::size_t Transform::ChildCount() const { return GetGameObject().ChildCount(); }

Transform* Transform::GetChild(std::size_t index) const
{
    GameObject* child = GetGameObject().GetChild(index);
    return child != nullptr ? &child->GetTransform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const
{
    GameObject* found = GetGameObject().Find(path);
    return found != nullptr ? &found->GetTransform() : nullptr;
}

std::size_t Transform::GetSiblingIndex() const { return GetGameObject().GetSiblingIndex(); }
void Transform::SetSiblingIndex(std::size_t index) { GetGameObject().SetSiblingIndex(index); }
void Transform::SetAsFirstSibling() { GetGameObject().SetAsFirstSibling(); }
void Transform::SetAsLastSibling() { GetGameObject().SetAsLastSibling(); }

} // namespace engine
