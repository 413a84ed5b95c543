/*
 * Gives a cell the hash that std::hash uses, and its text.
 */
#include "ant_logic/game/GridPos.h"

std::int32_t GridPos::GetHashCode() const
{
    // Unsigned, because signed overflow would be undefined. (3,7) gives 7 + 31 * 3 = 100.
    const std::uint32_t hash = static_cast<std::uint32_t>(Y) + 31u * static_cast<std::uint32_t>(X);
    return static_cast<std::int32_t>(hash);
}

std::string GridPos::ToString() const
{
    std::string text(1, '(');
    text.append(std::to_string(X)).append(1, ',').append(std::to_string(Y)).append(1, ')');
    return text;
}
