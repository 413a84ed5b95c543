/*
 * Supplies the 2D value type that rectangles and 2D rays are built on. Arithmetic works per
 * component and returns new values, while the compound operators change the vector in place and
 * return it for chaining. Equality is approximate, unlike the exact comparison of plain floats.
 */
#pragma once
// 2D vector of floats (UI positions, sizes, pivots, screen points).

namespace engine {

// A forward declaration is enough for the reference parameter below and spares this header an
// include.
struct Vector3;

/// A 2D point or direction. == compares within 1e-5, as the game code's comparisons assume.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}
    /// Drops z.
    explicit Vector2(const Vector3& v);

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    float Magnitude() const;
    // Avoids a square root, so it suits comparing lengths against a squared limit.
    float SqrMagnitude() const { return x * x + y * y; }
    /// Unit vector, or zero for a tiny vector.
    Vector2 Normalized() const;

    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b);
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistance);
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(const Vector2& a, const Vector2& b);
    static Vector2 Max(const Vector2& a, const Vector2& b);
    /// Unsigned angle in degrees between two directions.
    static float Angle(const Vector2& from, const Vector2& to);

    // Index 0 is x and every other index gives y; there is no range check.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Division by zero is not caught and follows float rules, giving infinities or NaN.
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(const Vector2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(const Vector2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    Vector2& operator/=(float s)
    {
        x /= s;
        y /= s;
        return *this;
    }
    // The limit is 1e-5 squared, as the length is squared too. Equality does not chain: x values
    // 0, 6e-6 and 1.2e-5 match their neighbours, but the first and last differ. A vector holding
    // NaN is unequal even to itself.
    bool operator==(const Vector2& o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
};

// Lets the scalar stand on the left, which a member operator cannot do.
inline Vector2 operator*(float s, const Vector2& v) { return v * s; }

} // namespace engine
