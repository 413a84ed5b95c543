#pragma once
// Rotations as unit quaternions. Euler angles are degrees applied z first, then x, then y
// (q = y * x * z), the convention of the engine the game's poses were written for.

#include "engine/math/Vector3.h"

namespace engine {

/// A rotation. == is true for rotations within a tiny angle of each other.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue)
    {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    /// Rotation by Euler angles in degrees.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// Rotation of angle degrees about axis.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    /// Rotation whose forward (+z) is forward and whose up is as near upwards as possible.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::Up());
    /// Rotation that turns from onto to.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Inverse(const Quaternion& q);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Normalize(const Quaternion& q);

    /// Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
    Quaternion Normalized() const { return Normalize(*this); }

    Quaternion operator*(const Quaternion& o) const;
    /// Rotates a point.
    Vector3 operator*(const Vector3& v) const;
    bool operator==(const Quaternion& o) const;
};

} // namespace engine
