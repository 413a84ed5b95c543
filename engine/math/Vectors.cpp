// Bodies of Vector2, Vector3 and Vector4.
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Lengths at or below this normalize to the zero vector, which avoids dividing by almost nothing.
constexpr float kNormalizeEpsilon = 1e-5f;
}

Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

float Vector2::Magnitude() const { return std::sqrt(SqrMagnitude()); }

// Divides by the length: (3, 4) has length 5 and becomes (0.6, 0.8).
Vector2 Vector2::Normalized() const
{
    const float m = Magnitude();
    return m > kNormalizeEpsilon ? *this / m : Zero();
}

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }
Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
// t is not limited, so values outside 0 to 1 run past the ends: from 2 to 6 with t = 1.5 gives 8.
Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistance)
{
    const Vector2 delta = target - current;
    const float distance = delta.Magnitude();
    // Returning target itself lets the move end exactly on it, without rounding. The zero test
    // matters when maxDistance is negative, because the division below would otherwise be 0 / 0.
    if (distance <= maxDistance || distance == 0.0f) {
        return target;
    }
    // A step of 2 from (0, 0) towards (3, 4) scales the direction (0.6, 0.8) and lands on (1.2,
    // 1.6).
    return current + delta / distance * maxDistance;
}

Vector2 Vector2::Min(const Vector2& a, const Vector2& b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
Vector2 Vector2::Max(const Vector2& a, const Vector2& b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

float Vector2::Angle(const Vector2& from, const Vector2& to)
{
    // One root of the product replaces two separate lengths. If either vector is almost zero there
    // is no direction to measure and the angle is 0.
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the quotient just past 1 or -1, where acos returns NaN, hence the clamp.
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Vector3::Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}

float Vector3::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector3 Vector3::Normalized() const
{
    const float m = Magnitude();
    return m > kNormalizeEpsilon ? *this / m : Zero();
}

Vector3 Vector3::Cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vector3::Distance(const Vector3& a, const Vector3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy + dz * dz)));
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistance)
{
    const Vector3 delta = target - current;
    const float distance = delta.Magnitude();
    if (distance <= maxDistance || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxDistance;
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vector3 Vector3::Max(const Vector3& a, const Vector3& b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal)
{
    const float sqr = onNormal.SqrMagnitude();
    if (sqr < 1e-15f) {
        return Zero();
    }
    // Dividing by the squared length means onNormal need not be a unit vector: (2, 3, 0) on (0, 2,
    // 0) gives 6 / 4 = 1.5 and so (0, 3, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

// For an almost zero normal Project returns zero, so v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

float Vector3::Angle(const Vector3& from, const Vector3& to)
{
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength)
{
    const float sqr = v.SqrMagnitude();
    // Squares are compared so that the root is taken only for vectors that are too long. Inside
    // the branch sqr is above 0, so the division holds: (0, 3, 4) limited to 2 becomes (0, 1.2,
    // 1.6).
    if (sqr > maxLength * maxLength) {
        return v / std::sqrt(sqr) * maxLength;
    }
    return v;
}

Vector4::Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
float Vector4::Magnitude() const { return std::sqrt(SqrMagnitude()); }

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t)
{
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis)
{
    const float unsignedAngle = Angle(from, to);
    // Right to Up has the cross product (0, 0, 1), so the result is 90 about Forward and -90 about
    // Back.
    return Dot(axis, Cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

} // namespace engine
