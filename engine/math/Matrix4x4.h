#pragma once
// 4x4 float matrix for point transforms (column vectors: p' = M * p).

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <array>

namespace engine {

/// A 4x4 matrix stored by rows: m[row][column].
struct Matrix4x4 {
    std::array<std::array<float, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

    static Matrix4x4 Identity() { return {}; }
    /// Translation, rotation and scale: T * R * S.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& position);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    /// Orthographic projection onto clip space [-1, 1] (depth from near to far).
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    /// General inverse; the identity for a singular matrix.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;
    /// The rotation of the upper 3x3 part once each column's scale is divided out (a mirrored matrix
    /// gives the rotation of its proper part times a half turn: check the determinant first).
    Quaternion Rotation() const;

    /// Full projective transform of a point (divides by w).
    Vector3 MultiplyPoint(const Vector3& p) const;
    /// Affine transform of a point (ignores the last row).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    /// Transform of a direction (no translation).
    Vector3 MultiplyVector(const Vector3& v) const;
    Vector4 operator*(const Vector4& v) const;
    Matrix4x4 operator*(const Matrix4x4& o) const;

    /// Column 3's xyz: the translation of an affine matrix.
    Vector3 GetPosition() const { return {m[0][3], m[1][3], m[2][3]}; }
    Vector4 GetColumn(int column) const;
    void SetColumn(int column, const Vector4& v);
};

} // namespace engine
