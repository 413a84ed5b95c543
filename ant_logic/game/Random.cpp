/*
 * Draws repeatable pseudo-random numbers from a 64-bit state that every raw draw advances. Next
 * checks its arguments and settles trivial ranges itself; the others go to Bounded, which repeats
 * NextUInt32 until the output is free of bias.
 */
#include "ant_logic/game/Random.h"

#include "ant_logic/game/ModelErrors.h"

#include <string>

namespace AntLogic {
namespace {
constexpr std::uint64_t Multiplier = 6364136223846793005ULL;
constexpr std::uint64_t DefaultStream = 0xda3e39cb94b95bdbULL;
} // namespace

Random::Random(std::uint64_t seed) : Random(seed, DefaultStream) {}

Random::Random(std::uint64_t seed, std::uint64_t stream)
{
    // The low bit is forced on because the generator reaches its full period only with an odd
    // increment.
    m_Increment = (stream << 1u) | 1u;
    NextUInt32();
    m_State += seed;
    NextUInt32();
}

std::uint32_t Random::NextUInt32()
{
    const std::uint64_t old = m_State;
    m_State = old * Multiplier + m_Increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
}

std::uint32_t Random::Bounded(std::uint32_t bound)
{
    // This is 2^32 mod bound, so bound must not be 0. For bound 10 it is 6: outputs 0 to 5 are
    // redrawn, and the other 4294967290 split evenly over ten remainders.
    const std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const std::uint32_t r = NextUInt32();
        if (r >= threshold) {
            return r % bound;
        }
    }
}

int Random::Next(int maxExclusive)
{
    if (maxExclusive < 0) {
        throw ArgumentOutOfRangeError("maxValue", std::to_string(maxExclusive),
                                      "'maxValue' must be greater than or equal to 0.");
    }
    if (maxExclusive <= 1) {
        return 0;
    }
    return static_cast<int>(Bounded(static_cast<std::uint32_t>(maxExclusive)));
}

int Random::Next(int minInclusive, int maxExclusive)
{
    if (minInclusive > maxExclusive) {
        throw ArgumentOutOfRangeError("minValue", std::to_string(minInclusive),
                                      "'minValue' cannot be greater than maxValue.");
    }
    // Subtracted in 64 bits because the span of two ints can exceed int.
    const auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    if (range <= 1) {
        return minInclusive;
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + Bounded(range));
}

} // namespace AntLogic
