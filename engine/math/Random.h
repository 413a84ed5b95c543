#pragma once
// The game's shared random source: Random::Range for ints (top excluded) and floats (both ends
// included), Value in [0, 1]. Seeded from the clock at start; tests call InitState for a fixed seed.
// The generator is xorshift128 over 32-bit words, so a seed gives the same draws on every build.

#include <cstdint>

namespace engine {

/// A seedable generator; the process-wide one is behind the static Random functions.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 0x12345678u);
    /// Restarts the sequence from a seed.
    void Seed(std::uint32_t seed);
    /// Next raw 32-bit draw.
    std::uint32_t NextUInt();
    /// Integer in [min, max); with min > max the bounds are swapped; min == max gives min.
    int Range(int min, int max);
    /// Float in [min, max], both ends possible.
    float Range(float min, float max);
    /// Float in [0, 1], both ends possible.
    float Value();

private:
    std::uint32_t m_State[4];
};

namespace Random {

/// Seeds the shared generator.
void InitState(std::uint32_t seed);
/// Integer in [min, max) from the shared generator.
int Range(int min, int max);
/// Float in [min, max] from the shared generator.
float Range(float min, float max);
/// Float in [0, 1] from the shared generator.
float Value();
/// The shared generator itself.
RandomGenerator& Shared();

} // namespace Random

} // namespace engine
