/*
 * Produces repeatable pseudo-random numbers from four words of state, which Seed fills and
 * NextUInt advances. Value and both Range methods draw through NextUInt, so the order of calls
 * decides what each caller gets. The free functions in Random all share one generator.
 */
#include "engine/math/Random.h"

#include <chrono>
#include <utility>

namespace engine {

RandomGenerator::RandomGenerator(std::uint32_t seed) { Seed(seed); }

void RandomGenerator::Seed(std::uint32_t seed)
{
    // Spread the seed over the four words with the usual 1812433253 multiplier; never all zero.
    m_State[0] = seed;
    for (int i = 1; i < 4; ++i) {
        m_State[i] = 1812433253u * (m_State[i - 1] ^ (m_State[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    }
    // An all-zero state would make NextUInt return 0 for ever.
    if ((m_State[0] | m_State[1] | m_State[2] | m_State[3]) == 0) {
        m_State[0] = 1;
    }
}

std::uint32_t RandomGenerator::NextUInt()
{
    std::uint32_t t = m_State[0] ^ (m_State[0] << 11);
    m_State[0] = m_State[1];
    m_State[1] = m_State[2];
    m_State[2] = m_State[3];
    m_State[3] = m_State[3] ^ (m_State[3] >> 19) ^ t ^ (t >> 8);
    return m_State[3];
}

int RandomGenerator::Range(int min, int max)
{
    // Returns without a draw, so the sequence does not advance, and keeps span from being 0 in the
    // modulo.
    if (min == max) {
        return min;
    }
    if (min > max) {
        std::swap(min, max);
    }
    // The 64-bit difference holds even the full int range. Range(-3, 5) has span 8, so a draw of
    // 13 gives -3 + 5 = 2.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() % span));
}

float RandomGenerator::Value()
{
    // 23-bit draw mapped onto [0, 1] with both ends reachable.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float RandomGenerator::Range(float min, float max) { return min + (max - min) * Value(); }

namespace Random {

RandomGenerator& Shared()
{
    // Built on the first call; a later InitState overwrites the whole clock-seeded state.
    static RandomGenerator generator(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}

void InitState(std::uint32_t seed) { Shared().Seed(seed); }
int Range(int min, int max) { return Shared().Range(min, max); }
float Range(float min, float max) { return Shared().Range(min, max); }
float Value() { return Shared().Value(); }

} // namespace Random

} // namespace engine
