/*
 * Hashes, prints and measures vectors. The hash agrees with Equals, so vectors that compare equal
 * hash alike, as hashed containers require.
 */
#include "ant_logic/game/Vec3.h"

#include "ant_logic/game/CompositeFormat.h"

#include <bit>
#include <cmath>

namespace {

// Bits of the float, with -0 folded onto 0 so that equal floats hash alike.
std::uint32_t FloatHash(float f) { return f == 0.0f ? 0u : std::bit_cast<std::uint32_t>(f); }

} // namespace

std::int32_t Vec3::GetHashCode() const
{
    // Unsigned arithmetic lets the products wrap; signed overflow would be undefined.
    const std::uint32_t h = ((FloatHash(X) * 397u) ^ FloatHash(Y)) * 397u ^ FloatHash(Z);
    return static_cast<std::int32_t>(h);
}

std::string Vec3::ToString() const { return AntLogic::Format("({0},{1},{2})", X, Y, Z); }

float Vec3::Distance(const Vec3& a, const Vec3& b)
{
    const float dx = a.X - b.X;
    const float dy = a.Y - b.Y;
    const float dz = a.Z - b.Z;
    const float sum = dx * dx + dy * dy + dz * dz;
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}
