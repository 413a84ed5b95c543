#pragma once

#include <cstdint>

namespace AntLogic {

// The puzzle model's one seedable random generator: every draw of a rules engine or a tool call goes
// through one object of this class, so the same seed and the same calls give the same numbers on every
// build. The algorithm is PCG32 (M. E. O'Neill's permuted congruential generator, variant XSH RR:
// 64-bit LCG state, 32-bit output), seeded as pcg32_srandom(seed, 0xda3e39cb94b95bdb). Bounded draws
// use rejection of the low remainder, so they are exactly uniform.
class Random {
public:
    static constexpr std::uint64_t DefaultSeed = 0x853c49e6748fea9bULL;

    explicit Random(std::uint64_t seed = DefaultSeed);
    // pcg32_srandom(seed, stream): the reference generator's two-argument seeding.
    Random(std::uint64_t seed, std::uint64_t stream);

    // A uniform integer in [0, maxExclusive); 0 without a draw when maxExclusive is 0 or 1; throws an
    // argument-out-of-range error for a negative bound.
    int Next(int maxExclusive);
    // A uniform integer in [minInclusive, maxExclusive); minInclusive without a draw when the range
    // holds one value or none; throws an argument-out-of-range error when min exceeds max.
    int Next(int minInclusive, int maxExclusive);
    // The next raw 32-bit output.
    std::uint32_t NextUInt32();

private:
    std::uint32_t Bounded(std::uint32_t bound);

    std::uint64_t m_State = 0;
    std::uint64_t m_Increment = 0;
};

} // namespace AntLogic
