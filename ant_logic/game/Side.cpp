/*
 * Names a board side for text output, falling back to the number when no enumerator matches.
 */
#include "ant_logic/game/Side.h"

std::string ToString(Side side)
{
    switch (side) {
    case Side::Bottom: return "Bottom";
    case Side::Left: return "Left";
    case Side::Right: return "Right";
    case Side::Top: return "Top";
    }
    return std::to_string(static_cast<unsigned>(side));
}
