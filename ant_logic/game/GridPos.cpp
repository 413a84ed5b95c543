#include "ant_logic/game/GridPos.h"

std::int32_t GridPos::GetHashCode() const
{
    const std::uint32_t hash = static_cast<std::uint32_t>(Y) + 31u * static_cast<std::uint32_t>(X);
    return static_cast<std::int32_t>(hash);
}

std::string GridPos::ToString() const
{
    return "(" + std::to_string(X) + "," + std::to_string(Y) + ")";
}
