#pragma once
// The operations of antdesign edit: their names, how many integer arguments they take and what they do
// with the level.

#include "ant_logic/level/AntLevelConfig.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One edit: it returns a refusal, or none and possibly a note.
struct EditOperation {
    std::string_view Name;
    // The arguments it takes (at least, when Repeat is set).
    std::size_t Arity;
    std::function<std::optional<std::string>(AntLevelConfig&, const std::vector<int>&, std::optional<std::string>&)>
        Apply;
    // Further arguments come in groups of this many (0: none).
    std::size_t Repeat = 0;
    // A result that would not validate is refused and nothing is written.
    bool MustValidate = false;
};

// The edits that put covers, hidden cells, big blocks, keys and locks, caves, clamps, hammer moves and
// box states on a level, and the palette onto the colour table.
const std::vector<EditOperation>& MechanicEditOperations();

// Their lines of the edit usage.
extern const std::string_view MechanicEditUsage;
