/*
 * Draws and applies swaps of two boxes in a list where a box's place is its column plus its rank
 * among that column's records. ColumnMap works out those places from the list, and both PoolBoxes
 * and Resolve depend on it, so a depth means the same when a swap is drawn and when it is applied.
 * TrySwapInPool only proposes a swap; Apply carries it out on a copy. A proposal should be applied
 * to the arrangement it was drawn from, as depths are looked up afresh.
 */
#include "ant_logic/simulation/BoxMutator.h"

#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/game/Random.h"

#include <algorithm>
#include <string>

namespace BoxMutator {

ColumnIndexMap ColumnMap(const BoxList& boxes)
{
    ColumnIndexMap map;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!boxes[i]) {
            continue;
        }
        const std::int32_t col = boxes[i]->col;
        // A linear search over a vector, not a sorted map, keeps the columns in the order of their
        // first box.
        auto column = std::find_if(map.begin(), map.end(), [col](const auto& entry) { return entry.first == col; });
        if (column == map.end()) {
            map.emplace_back(col, std::vector<std::int32_t>{});
            // Appending may move the vector's storage, so the iterator is taken again.
            column = std::prev(map.end());
        }
        column->second.push_back(static_cast<std::int32_t>(i));
    }
    return map;
}

std::vector<PoolEntry> PoolBoxes(const BoxList& boxes, std::int32_t poolDepth)
{
    std::vector<PoolEntry> pool;
    for (const auto& [col, indices] : ColumnMap(boxes)) {
        // A depth of 3 takes 3 boxes from a column of 5 and both from a column of 2.
        const std::int32_t take = std::min(poolDepth, static_cast<std::int32_t>(indices.size()));
        for (std::int32_t depth = 0; depth < take; ++depth) {
            pool.push_back(PoolEntry{col, depth, indices[static_cast<std::size_t>(depth)]});
        }
    }
    return pool;
}

std::int32_t Resolve(const ColumnIndexMap& map, std::int32_t col, std::int32_t depth)
{
    const auto column = std::find_if(map.begin(), map.end(), [col](const auto& entry) { return entry.first == col; });
    if (column == map.end() || depth < 0 || depth >= static_cast<std::int32_t>(column->second.size())) {
        throw AntLogic::ArgumentOutOfRangeError(AntLogic::Format("(col{0}#{1}) 不指向任何盒", col, depth),
                                                std::to_string(depth),
                                                "Specified argument was out of the range of valid values.");
    }
    return column->second[static_cast<std::size_t>(depth)];
}

BoxList CloneAll(const BoxList& boxes) { return boxes; }

std::optional<BoxMutation> TrySwapInPool(const BoxList* boxes, std::int32_t poolDepth, AntLogic::Random* random)
{
    if (boxes == nullptr || poolDepth <= 0 || random == nullptr || boxes->size() < 2) {
        return std::nullopt;
    }
    const std::vector<PoolEntry> pool = PoolBoxes(*boxes, poolDepth);
    // The list size checked above also counts absent entries, so the pool can still be too small.
    if (pool.size() < 2) {
        return std::nullopt;
    }
    const auto size = static_cast<int>(pool.size());
    const int a = random->Next(size);
    // The second draw is over one value fewer and skips past the first. With 4 entries and a = 1,
    // drawing 0, 1 or 2 gives b = 0, 2 or 3, so the two always differ and no redraw is needed.
    int b = random->Next(size - 1);
    if (b >= a) {
        ++b;
    }
    const PoolEntry& first = pool[static_cast<std::size_t>(a)];
    const PoolEntry& second = pool[static_cast<std::size_t>(b)];
    // ColumnMap lists only entries that hold a box, so these dereferences have a value.
    const AntBoxConfig& boxA = *(*boxes)[static_cast<std::size_t>(first.Index)];
    const AntBoxConfig& boxB = *(*boxes)[static_cast<std::size_t>(second.Index)];
    return BoxMutation{first.Col,  first.Depth,   second.Col, second.Depth,
                       boxA.color, boxA.antCount, boxB.color, boxB.antCount};
}

BoxList Apply(const BoxList* boxes, const BoxMutation* m)
{
    if (boxes == nullptr) {
        throw AntLogic::ArgumentNullError("boxes");
    }
    if (m == nullptr) {
        throw AntLogic::ArgumentNullError("m");
    }
    return Apply(*boxes, *m);
}

BoxList Apply(const BoxList& boxes, const BoxMutation& m)
{
    // Both positions are resolved against the unchanged list, before anything is copied or
    // written.
    const ColumnIndexMap map = ColumnMap(boxes);
    const auto indexA = static_cast<std::size_t>(Resolve(map, m.ColA, m.DepthA));
    const auto indexB = static_cast<std::size_t>(Resolve(map, m.ColB, m.DepthB));
    BoxList copy = CloneAll(boxes);
    AntBoxConfig movedA = *boxes[indexA];
    AntBoxConfig movedB = *boxes[indexB];
    // A box takes over the other's column and, below, its list index. Both are needed: the index
    // alone fixes the depth within the column.
    movedA.col = m.ColB;
    movedB.col = m.ColA;
    copy[indexB] = movedA;
    copy[indexA] = movedB;
    return copy;
}

} // namespace BoxMutator
