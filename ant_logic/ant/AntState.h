#pragma once

#include <cstdint>
#include <string>

// The states of an ant's walk. ToCorridor has the highest value although it comes between ToExit and
// ToHole in the walk.
enum class AntState : std::int32_t {
    Spawn = 0,
    ToEntry = 1,
    ToEntryLine = 2,
    ToPixel = 3,
    PickingUp = 4,
    ToExit = 5,
    ToHole = 6,
    Done = 7,
    ToCorridor = 8,
};

// The state's name, or its number for a value outside the enumeration.
std::string ToString(AntState state);
