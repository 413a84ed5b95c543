#pragma once

#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/level/QueueItemSpec.h"

#include <cstdint>
#include <vector>

class AntBox;
class AntLevelArena;
class QueueItem;

// Turns a level record's flat box list and placeholder lists into the ordered items of every column,
// and makes the model objects for them in the level's arena.
namespace QueueAssembly {

// One spec list per column, each from the head. Placeholders take their positions, boxes fill the rest
// in file order. Throws argument errors (parameter "cfg") for records that cannot assemble.
std::vector<std::vector<QueueItemSpec>> Build(const AntLevelConfig& cfg);
// As above; an absent record throws an argument-null error.
std::vector<std::vector<QueueItemSpec>> Build(const AntLevelConfig* cfg);

// A new box for a box spec, with the record's colour, ants and mechanic fields.
AntBox* CreateBox(const QueueItemSpec& spec, const std::vector<std::optional<AntBoxConfig>>& boxes,
                  AntLevelArena& arena);
// A new lock, hammer or clamp item for a placeholder spec at (col, idx).
QueueItem* CreatePlaceholder(const QueueItemSpec& spec, std::int32_t col, std::int32_t idx, AntLevelArena& arena);

} // namespace QueueAssembly
