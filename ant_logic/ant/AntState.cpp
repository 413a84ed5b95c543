/*
 * Maps a state to its name through a table indexed by the enum's numeric value.
 */
#include "ant_logic/ant/AntState.h"

#include <array>
#include <string_view>

std::string ToString(AntState state)
{
    // The order must follow the enum values, so ToCorridor, with value 8, stands last.
    static constexpr std::array<std::string_view, 9> names = {
        "Spawn", "ToEntry", "ToEntryLine", "ToPixel", "PickingUp", "ToExit", "ToHole", "Done", "ToCorridor"};
    const auto index = static_cast<std::int32_t>(state);
    if (index >= 0 && index < static_cast<std::int32_t>(names.size())) {
        return std::string(names[static_cast<std::size_t>(index)]);
    }
    return std::to_string(index);
}
