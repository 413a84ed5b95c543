#pragma once
// Transform: the local pose of a GameObject (position, rotation, scale) relative to its parent, and
// the world pose through the parent chain. UI objects use RectTransform, derived from it.

#include "engine/core/Component.h"
#include "engine/core/ComponentFields.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

/// Which frame a relative move or turn is expressed in.
enum class Space { World, Self };

/// Position, rotation and scale of an object.
class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    // ----- local pose -----
    const Vector3& LocalPosition() const { return m_LocalPosition; }
    virtual void SetLocalPosition(const Vector3& position);
    const Quaternion& LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    /// Local rotation as Euler degrees in [0, 360).
    Vector3 LocalEulerAngles() const { return m_LocalRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    const Vector3& LocalScale() const { return m_LocalScale; }
    void SetLocalScale(const Vector3& scale);

    // ----- world pose -----
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    /// World scale as far as a scale can describe it (exact without skew from rotated parents).
    Vector3 LossyScale() const;
    /// Sets the local and world pose at once.
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    /// Local-to-world matrix through the parent chain (kept until any transform changes).
    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    /// Local point to world point.
    Vector3 TransformPoint(const Vector3& point) const;
    /// World point to local point.
    Vector3 InverseTransformPoint(const Vector3& point) const;
    /// Local direction to world direction (rotation only).
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    /// Local vector to world vector (rotation and scale).
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    /// Moves by a translation in the given space.
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    /// Turns by Euler degrees in the given space.
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    /// Turns about a world axis through a world point by degrees: the position swings round the point
    /// and the rotation turns with it.
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    /// Turns so that forward points at the world point.
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::Up());

    // ----- hierarchy, as the object's -----
    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const;
    Transform* GetChild(std::size_t index) const;
    /// A descendant by "a/b" path (inactive included), or null.
    Transform* Find(std::string_view path) const;
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling();
    void SetAsLastSibling();

    /// Called after the object moved to another parent (RectTransform recomputes its placement).
    virtual void OnParentChanged() {}
    /// Called when the object's activity or the set of its enabled components changed, when it moved
    /// among its siblings, is being destroyed, or is about to leave its parent (UI rectangles mark
    /// their layouts for rebuilding).
    virtual void OnHierarchyChanged() {}
    /// A copy of this transform, of its own type, with its fields and no owner yet: copies of objects
    /// keep the engine's transform types without the component registry.
    virtual std::unique_ptr<Transform> CloneTransform() const;

    /// Counts the changes of any transform's pose, any rectangle's shape and any object's parent; what
    /// is kept from the world pose (matrices, rectangles) is good while it stays the same.
    static std::uint64_t ChangeCount();

protected:
    Transform(const Transform& other) = default;

    /// Called by every change that can move a world pose or a rectangle.
    static void NoteChange();

private:
    friend class GameObject;

    struct KeptWorld {
        std::uint64_t changeCount = 0; // none is 0: a new transform computes its matrix
        Matrix4x4 matrix;
    };

    Vector3 m_LocalPosition;
    Quaternion m_LocalRotation;
    Vector3 m_LocalScale = Vector3::One();
    // A frame reads the same world matrices many times (every graphic's vertices, its clips, its
    // owner); each is computed once from its parent's and kept until a transform changes.
    mutable RuntimeOnly<KeptWorld> m_World;
};

} // namespace engine
