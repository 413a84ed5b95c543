#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The model's own world point or direction, three single-precision floats.
struct Vec3 {
    float X = 0;
    float Y = 0;
    float Z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x, float y, float z) : X(x), Y(y), Z(z) {}

    // Exact component equality (so -0 equals 0 and a NaN component is unequal to itself).
    constexpr bool Equals(const Vec3& o) const { return X == o.X && Y == o.Y && Z == o.Z; }
    friend constexpr bool operator==(const Vec3& a, const Vec3& b) { return a.Equals(b); }

    // ((hash(X) * 397) ^ hash(Y)) * 397 ^ hash(Z), with a float hash that treats equal floats alike.
    std::int32_t GetHashCode() const;
    // "(X,Y,Z)" with each component in its shortest round-trip form.
    std::string ToString() const;

    // The one distance rule of every duration: differences in single precision, their squares summed in
    // single precision, the square root taken in double precision, the result returned as float.
    static float Distance(const Vec3& a, const Vec3& b);
};

template <>
struct std::hash<Vec3> {
    std::size_t operator()(const Vec3& v) const noexcept { return static_cast<std::uint32_t>(v.GetHashCode()); }
};
