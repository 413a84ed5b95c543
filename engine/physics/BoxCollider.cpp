#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Bounds BoxCollider::GetBounds() const
{
    const Transform& t = GetTransform();
    const Vector3 half = m_Fields.size * 0.5f;
    Bounds bounds(t.TransformPoint(m_Fields.center), Vector3::Zero());
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{m_Fields.center.x + ((i & 1) ? half.x : -half.x),
                             m_Fields.center.y + ((i & 2) ? half.y : -half.y),
                             m_Fields.center.z + ((i & 4) ? half.z : -half.z)};
        bounds.Encapsulate(t.TransformPoint(corner));
    }
    return bounds;
}

Vector3 BoxCollider::ClosestPointOnShape(const Vector3& position) const
{
    // Clamping in local space is exact for any rotation and per-axis scale: the local-to-world map is
    // a rotation times a diagonal scale, and a diagonal scale keeps per-axis clamping.
    const Transform& t = GetTransform();
    const Vector3 local = t.InverseTransformPoint(position);
    const Vector3 half = m_Fields.size * 0.5f;
    const Vector3 clamped{
        std::clamp(local.x, m_Fields.center.x - std::fabs(half.x), m_Fields.center.x + std::fabs(half.x)),
        std::clamp(local.y, m_Fields.center.y - std::fabs(half.y), m_Fields.center.y + std::fabs(half.y)),
        std::clamp(local.z, m_Fields.center.z - std::fabs(half.z), m_Fields.center.z + std::fabs(half.z))};
    return t.TransformPoint(clamped);
}

bool BoxCollider::RaycastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const
{
    const Transform& t = GetTransform();
    const Matrix4x4 toLocal = t.WorldToLocalMatrix();
    // The local direction is not normalised, so the slab parameter stays a world distance.
    const Vector3 origin = toLocal.MultiplyPoint3x4(ray.origin);
    const Vector3 direction = toLocal.MultiplyVector(ray.direction);
    const Vector3 half{std::fabs(m_Fields.size.x) * 0.5f, std::fabs(m_Fields.size.y) * 0.5f,
                       std::fabs(m_Fields.size.z) * 0.5f};
    const Vector3 min = m_Fields.center - half;
    const Vector3 max = m_Fields.center + half;

    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float d = direction[axis];
        if (std::fabs(d) < 1e-12f) {
            if (o < min[axis] || o > max[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (min[axis] - o) / d;
        float t1 = (max[axis] - o) / d;
        float sign = -1.0f; // entering through the minimum face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) {
            return false;
        }
    }
    // A ray that starts inside (or on) the box does not hit it, as the scene queries expect.
    if (enterAxis < 0 || tEnter <= 0.0f || tEnter > maxDistance) {
        return false;
    }
    Vector3 localNormal;
    localNormal[enterAxis] = enterSign;
    // Normals go to world space through the inverse transpose.
    const Matrix4x4 normalMatrix = toLocal.Transpose();
    hit.collider = Ref<Collider>(const_cast<BoxCollider*>(this));
    hit.distance = tEnter;
    hit.point = ray.GetPoint(tEnter);
    hit.normal = normalMatrix.MultiplyVector(localNormal).Normalized();
    return true;
}

void BoxCollider::ReadTemplate(TemplateReader& reader, BoxCollider& collider)
{
    Collider::ReadTemplate(reader, collider);
    reader("center", collider.m_Fields.center)("size", collider.m_Fields.size);
}

} // namespace engine
