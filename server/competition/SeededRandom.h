#pragma once
// A small random generator whose numbers are the same on every machine and build (splitmix64; the
// standard library's distributions are not), for everything the server simulates from a seed.

#include <cstdint>
#include <string_view>

namespace gameserver {

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : m_State(seed) {}

    /// The next 64 random bits.
    std::uint64_t Next();
    /// A whole number from low to high, both included (low when high < low).
    std::int64_t Between(std::int64_t low, std::int64_t high);

    /// Mixes values into one seed (order matters).
    static std::uint64_t Mix(std::uint64_t a, std::uint64_t b);
    /// A text's 64-bit FNV-1a hash, to mix names into seeds.
    static std::uint64_t HashText(std::string_view text);

private:
    std::uint64_t m_State;
};

} // namespace gameserver
