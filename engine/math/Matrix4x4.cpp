/*
 * Builds, multiplies, inverts and takes apart 4x4 float matrices stored as m[row][column]. Vectors
 * are columns, so translation sits in the fourth column and a product applies its right-hand
 * matrix first. The builders write only some entries and rely on a default-constructed matrix
 * being the identity for the others. Determinant and Inverse share the same 2x2 minors, and
 * Rotation uses the determinant's sign to detect a mirror.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

namespace {

// The 2x2 minors of the top row pair (s) and the bottom row pair (c), in double for stability; the
// determinant and the inverse are both Laplace expansions over them.
struct Minors {
    double s[6];
    double c[6];

    explicit Minors(const Matrix4x4& matrix)
    {
        const auto a = [&matrix](int r, int col) { return static_cast<double>(matrix.m[r][col]); };
        // Both arrays list the column pairs in the order 01, 02, 03, 12, 13, 23. Determinant and
        // Inverse pick minors by that index, so the order must not change.
        s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
        s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
        s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
        s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
        s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
        s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
        c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
        c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
        c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
        c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
        c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
        c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    }

    double Determinant() const
    {
        // Each top pair meets the bottom pair of the two other columns, so the indices add up to
        // 5. For a scale of (2, 3, 4) only s[0] * c[5] = 6 * 4 = 24 remains.
        return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }
};

} // namespace

Matrix4x4 Matrix4x4::Translate(const Vector3& p)
{
    Matrix4x4 r;
    r.m[0][3] = p.x;
    r.m[1][3] = p.y;
    r.m[2][3] = p.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation)
{
    // The formulas below give a pure rotation only for a unit quaternion. A quarter turn about z
    // has zz = wz = 0.5, which makes the first column (0, 1, 0): x turns into y.
    const Quaternion q = Quaternion::Normalize(rotation);
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.m[0] = {1.0f - 2.0f * (yy + zz), 2.0f * (xy - wz), 2.0f * (xz + wy), 0.0f};
    r.m[1] = {2.0f * (xy + wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz - wx), 0.0f};
    r.m[2] = {2.0f * (xz - wy), 2.0f * (yz + wx), 1.0f - 2.0f * (xx + yy), 0.0f};
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s)
{
    Matrix4x4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale)
{
    // Same result as Translate * Rotate * Scale without the two products. Scaling whole columns
    // makes the scale act before the rotation, and the position is written last so that it is not
    // scaled. With no rotation, scale 2 and position (10, 0, 0), the point (1, 0, 0) goes to (12,
    // 0, 0).
    Matrix4x4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        r.m[row][0] *= scale.x;
        r.m[row][1] *= scale.y;
        r.m[row][2] *= scale.z;
    }
    r.m[0][3] = position.x;
    r.m[1][3] = position.y;
    r.m[2][3] = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4 r;
    // Maps the box to -1 to 1 on each axis: with left 0 and right 800, x = 800 gives 800 * 0.0025
    // - 1 = 1. The view looks along negative z, so z = -zNear goes to -1 and z = -zFar to 1. The
    // two limits of each pair must differ, or these divide by zero.
    r.m[0][0] = 2.0f / (right - left);
    r.m[1][1] = 2.0f / (top - bottom);
    r.m[2][2] = -2.0f / (zFar - zNear);
    r.m[0][3] = -(right + left) / (right - left);
    r.m[1][3] = -(top + bottom) / (top - bottom);
    r.m[2][3] = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const
{
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // Sums go into a separate matrix, so both operands stay intact while they are
                // still being read, even when they are the same object.
                sum += m[i][k] * o.m[k][j];
            }
            r.m[i][j] = sum;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3] * v.w,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3] * v.w,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3] * v.w,
            m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const
{
    const Vector4 r = *this * Vector4(p.x, p.y, p.z, 1.0f);
    // Matrices with the last row 0, 0, 0, 1 give w = 1, so the division changes nothing; it
    // matters for perspective. A w of 0 counts as 1, which returns the undivided coordinates
    // instead of infinities.
    const float w = r.w == 0.0f ? 1.0f : r.w;
    return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const
{
    // Leaves out the fourth row and the division, so it agrees with MultiplyPoint only when that
    // row is 0, 0, 0, 1.
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const
{
    // The fourth column is left out because a direction has no position: translation does not
    // affect it, while rotation and scale do.
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Transpose() const
{
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = m[j][i];
        }
    }
    return r;
}

float Matrix4x4::Determinant() const { return static_cast<float>(Minors(*this).Determinant()); }

Matrix4x4 Matrix4x4::Inverse() const
{
    const auto a = [this](int r, int c) { return static_cast<double>(m[r][c]); };
    const Minors minors(*this);
    const auto [s0, s1, s2, s3, s4, s5] = minors.s;
    const auto [c0, c1, c2, c3, c4, c5] = minors.c;
    const double det = minors.Determinant();
    // A matrix that is singular, or nearly so, yields the identity. The caller cannot tell this
    // from a real result and has to look at Determinant when the difference matters.
    if (std::fabs(det) < 1e-30) {
        return Identity();
    }
    const double inv = 1.0 / det;
    double r[4][4];
    // Each entry is a signed 3x3 cofactor, taken at the transposed position and divided by the
    // determinant. The first two columns use the bottom minors c and the last two the top minors
    // s. For a scale of (2, 3, 4), this entry is 3 * 4 / 24 = 0.5.
    r[0][0] = (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * inv;
    r[0][1] = (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * inv;
    r[0][2] = (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * inv;
    r[0][3] = (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * inv;
    r[1][0] = (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * inv;
    r[1][1] = (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * inv;
    r[1][2] = (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * inv;
    r[1][3] = (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * inv;
    r[2][0] = (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * inv;
    r[2][1] = (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * inv;
    r[2][2] = (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * inv;
    r[2][3] = (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * inv;
    r[3][0] = (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * inv;
    r[3][1] = (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * inv;
    r[3][2] = (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * inv;
    r[3][3] = (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * inv;
    // Narrowed to float only now, so that rounding happens once, after all the arithmetic.
    Matrix4x4 out;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            out.m[i][j] = static_cast<float>(r[i][j]);
        }
    }
    return out;
}

// The column must be 0 to 3, which is not checked; column 3 holds the translation.
Vector4 Matrix4x4::GetColumn(int column) const { return {m[0][column], m[1][column], m[2][column], m[3][column]}; }

void Matrix4x4::SetColumn(int column, const Vector4& v)
{
    m[0][column] = v.x;
    m[1][column] = v.y;
    m[2][column] = v.z;
    m[3][column] = v.w;
}

} // namespace engine

namespace engine {

Quaternion Matrix4x4::Rotation() const
{
    // Unit columns, made proper (a mirror becomes its negation) so that they form a rotation.
    float r[3][3];
    // Negating three columns flips the determinant's sign, which turns a mirror into a rotation. A
    // scale of (-1, 1, 1) becomes the diagonal 1, -1, -1, a half turn about x. The sign comes from
    // the full 4x4 determinant, which matches the upper 3x3 part when the last row is 0, 0, 0, 1.
    const float sign = Determinant() < 0.0f ? -1.0f : 1.0f;
    for (int column = 0; column < 3; ++column) {
        const float length =
            std::sqrt(m[0][column] * m[0][column] + m[1][column] * m[1][column] + m[2][column] * m[2][column]);
        for (int row = 0; row < 3; ++row) {
            // A column of zero length has no direction, so the matching identity axis replaces it
            // and nothing is divided by zero.
            r[row][column] = length > 0.0f ? sign * m[row][column] / length : (row == column ? 1.0f : 0.0f);
        }
    }
    Quaternion q;
    const float trace = r[0][0] + r[1][1] + r[2][2];
    // For a rotation the trace is 4w² - 1, so a positive one means w is above 0.5 and s, which is
    // 4w, is a sound divisor. The identity has trace 3, s = 4 and w = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = Quaternion((r[2][1] - r[1][2]) / s, (r[0][2] - r[2][0]) / s, (r[1][0] - r[0][1]) / s, 0.25f * s);
    } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
        // With w small, the largest diagonal entry shows which of x, y and z is largest, and s
        // becomes four times that one, far from zero. The half turn about x has diagonal 1, -1,
        // -1, so s = 4 and x = 1. The next two branches do the same for y and z.
        const float s = std::sqrt(1.0f + r[0][0] - r[1][1] - r[2][2]) * 2.0f;
        q = Quaternion(0.25f * s, (r[0][1] + r[1][0]) / s, (r[0][2] + r[2][0]) / s, (r[2][1] - r[1][2]) / s);
    } else if (r[1][1] > r[2][2]) {
        const float s = std::sqrt(1.0f + r[1][1] - r[0][0] - r[2][2]) * 2.0f;
        q = Quaternion((r[0][1] + r[1][0]) / s, 0.25f * s, (r[1][2] + r[2][1]) / s, (r[0][2] - r[2][0]) / s);
    } else {
        const float s = std::sqrt(1.0f + r[2][2] - r[0][0] - r[1][1]) * 2.0f;
        q = Quaternion((r[0][2] + r[2][0]) / s, (r[1][2] + r[2][1]) / s, 0.25f * s, (r[1][0] - r[0][1]) / s);
    }
    // Columns that are not at right angles, as in a sheared matrix, can give a quaternion that is
    // not of unit length.
    return Quaternion::Normalize(q);
}

} // namespace engine
