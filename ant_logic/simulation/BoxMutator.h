#pragma once

#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/simulation/BoxMutation.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace AntLogic {
class Random;
}

// Swaps of box records near the front of their columns, the tuner's only kind of edit. Absent (null)
// entries of a box list belong to no column and are left where they are.
namespace BoxMutator {

using BoxList = std::vector<std::optional<AntBoxConfig>>;

// One entry of the swap pool: a box's column, its depth in the column and its index in the list.
struct PoolEntry {
    std::int32_t Col = 0;
    std::int32_t Depth = 0;
    std::int32_t Index = 0;
};

// Each column with its boxes' list indices in record order; columns in the order of their first box.
using ColumnIndexMap = std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>>;

// A uniformly drawn pair of different pool entries; none for no list, poolDepth <= 0, no generator,
// fewer than 2 boxes or fewer than 2 pool entries.
std::optional<BoxMutation> TrySwapInPool(const BoxList* boxes, std::int32_t poolDepth, AntLogic::Random* random);

// A new list in which the two named boxes have traded places (each keeps all its other properties);
// the input is unchanged. Throws an argument-null error for an absent list ("boxes") or swap ("m"), and
// an argument-out-of-range error when a position names no box.
BoxList Apply(const BoxList* boxes, const BoxMutation* m);
BoxList Apply(const BoxList& boxes, const BoxMutation& m);

// The first min(poolDepth, count) boxes of each column, columns in ColumnMap order.
std::vector<PoolEntry> PoolBoxes(const BoxList& boxes, std::int32_t poolDepth);
ColumnIndexMap ColumnMap(const BoxList& boxes);
// The list index of the depth-th box of the column; throws an argument-out-of-range error whose
// parameter name is "(col{0}#{1}) 不指向任何盒".
std::int32_t Resolve(const ColumnIndexMap& map, std::int32_t col, std::int32_t depth);
// A deep copy.
BoxList CloneAll(const BoxList& boxes);

} // namespace BoxMutator
