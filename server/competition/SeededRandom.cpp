/*
 * Turns a seed into a repeatable number sequence, and folds numbers and text into new seeds, using
 * only unsigned 64-bit arithmetic, which wraps the same way everywhere.
 */
#include "server/competition/SeededRandom.h"

namespace gameserver {

std::uint64_t SeededRandom::Next()
{
    m_State += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = m_State;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::int64_t SeededRandom::Between(std::int64_t low, std::int64_t high)
{
    if (high <= low) {
        return low;
    }
    // Both ends count: 1 to 12 gives a span of 12, and remainders 0 to 11.
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<std::int64_t>(Next() % span);
}

std::uint64_t SeededRandom::Mix(std::uint64_t a, std::uint64_t b)
{
    SeededRandom random(a ^ (b * 0xD6E8FEB86659FD93ull + 0x9E3779B97F4A7C15ull));
    return random.Next();
}

std::uint64_t SeededRandom::HashText(std::string_view text)
{
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : text) {
        // The cast makes bytes above 127 hash alike whether char is signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

} // namespace gameserver
