/*
 * Counts the items in the box columns of a level record and edits the hammers and locks standing
 * in them. A position is an index in the whole column, shared with the boxes, so inserting, moving
 * or removing one placeholder shifts the positions of others behind it. Moves take two steps: a
 * Plan call checks the request and fills a plan without changing the record, and the matching
 * Apply call carries that plan out. Hammers are also compared with the summed hp of the wooden
 * boards, and a shortage can be filled at random places.
 */
#include "ant_logic/level/MechanicEditMath.h"

#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/game/Random.h"
#include "ant_logic/level/QueuePlaceholderMeta.h"

#include <algorithm>
#include <limits>
#include <string_view>

using AntLogic::Format;

namespace MechanicEditMath {

namespace {

// Used as the end of a closed range to mean up to the end of the column, whatever its length.
constexpr int NoUpperBound = std::numeric_limits<int>::max();

// The texts that differ between moving a hammer and moving a lock.
struct MoveNouns {
    std::string_view noun;
    std::string_view missing;
    // When true, a move that would end at position 0 is refused; this holds for hammers and not
    // for locks.
    bool headForbidden;
};

constexpr MoveNouns HammerNouns{"锤", "锤不存在(占位行已刷新,重试)", true};
constexpr MoveNouns LockNouns{"锁", "锁不存在(占位行已刷新,重试)", false};

// Adds delta in place to entries of one column whose position lies in from..to, both ends
// included. An entry is tested and changed once, so a shifted entry cannot be picked up again. It
// does not look for collisions: the caller must choose a range that leaves or fills a gap.
template <class T>
void ShiftList(RecordList<T>& list, int col, int from, int to, int delta)
{
    if (!list) {
        return;
    }
    for (auto& entry : *list) {
        if (entry && entry->col == col && entry->position >= from && entry->position <= to) {
            entry->position += delta;
        }
    }
}

// The same shift on a closed range of positions: from <= p <= to.
void ShiftPlaceholdersRange(AntLevelConfig& cfg, int col, int from, int to, int delta)
{
    ShiftList(cfg.locks, col, from, to, delta);
    ShiftList(cfg.hammers, col, from, to, delta);
}

int ItemCount(const std::map<int, int>& totals, int col)
{
    const auto it = totals.find(col);
    return it == totals.end() ? 0 : it->second;
}

// Tells whether index points at a present entry; the list and range tests come first because the
// last test reads the element.
template <class T>
bool Names(const RecordList<T>& list, int index)
{
    return list && index >= 0 && static_cast<std::size_t>(index) < list->size() &&
           (*list)[static_cast<std::size_t>(index)];
}

// toRank is a gap between items as they stand before the move: 0 is ahead of the first item and
// the column's total is after the last. On failure the text is returned and the plan keeps its
// default values.
template <class T>
std::optional<std::string> PlanMove(const AntLevelConfig& cfg, const RecordList<T>& list, int index, int toCol,
                                    int toRank, const MoveNouns& nouns, PlaceholderMovePlan& plan)
{
    plan = PlaceholderMovePlan{};
    if (!Names(list, index)) {
        return std::string(nouns.missing);
    }
    const T& entry = *(*list)[static_cast<std::size_t>(index)];
    const int col = entry.col;
    const int p = entry.position;
    if (toCol < 0 || toCol >= cfg.boxColumns) {
        return Format("目标列 {0} 越界 [0,{1})", toCol, cfg.boxColumns);
    }
    // Refused when either the source or the target column has a pipe, because a pipe's range is
    // given in positions and the shifts of a move would not adjust it.
    if (cfg.pipes) {
        for (const auto& pipe : *cfg.pipes) {
            if (pipe && (pipe->col == col || pipe->col == toCol)) {
                return Format("col{0} 含管道——该列{1}位调整暂不支持(管道区间与槽位耦合,管道编辑归盒子面板重做)",
                              pipe->col, nouns.noun);
            }
        }
    }
    const int total = ItemCount(SlotTotalsByColumn(cfg), toCol);
    const bool sameColumn = toCol == col;
    if (toRank < 0 || toRank > total) {
        return sameColumn ? Format("落点越界 rank={0}(列 {1} 共 {2} 槽)", toRank, toCol, total)
                          : Format("落点越界 rank={0}(目标列 {1} 共 {2} 槽)", toRank, toCol, total);
    }
    // Within one column, taking the item out first moves later gaps down by one. From position 2
    // to gap 5 the item ends at 4, and gaps 2 and 3 both leave it at 2. In another column nothing
    // is taken out, so the gap is the final position.
    const int target = sameColumn && toRank > p ? toRank - 1 : toRank;
    // Tests the final position, not the gap: a hammer at 0 dropped into gap 1 of its own column
    // still ends at 0 and is refused.
    if (target == 0 && nouns.headForbidden) {
        return std::string(nouns.noun) + "不能放列首——升列首即触发(开局空放),前方须先有守卫盒(全库 1302 锤 position 恒 "
                                         "≥1;锁不受此限,锁挡列首是合法玩法)";
    }
    plan = PlaceholderMovePlan{target != p, toCol, target};
    return std::nullopt;
}

// Does not check the plan again, so it must have been made for the same entry and an unchanged
// record. Moving from 4 to 1 in one column raises positions 1 to 3 by one and then puts the entry
// at 1.
template <class T>
void ApplyMove(AntLevelConfig& cfg, RecordList<T>& list, int index, const PlaceholderMovePlan& plan)
{
    if (!Names(list, index)) {
        return;
    }
    auto& entry = (*list)[static_cast<std::size_t>(index)];
    const int col = entry->col;
    const int p = entry->position;
    if (plan.ToCol != col) {
        // Closes the gap left in the old column, then opens one at ToPos in the new column. The
        // columns differ, so neither shift disturbs the other.
        ShiftPlaceholdersRange(cfg, col, p + 1, NoUpperBound, -1);
        ShiftPlaceholdersRange(cfg, plan.ToCol, plan.ToPos, NoUpperBound, +1);
    } else if (plan.ToPos < p) {
        ShiftPlaceholdersRange(cfg, col, plan.ToPos, p - 1, +1);
    } else if (plan.ToPos > p) {
        ShiftPlaceholdersRange(cfg, col, p + 1, plan.ToPos, -1);
    }
    // The shifts above never touch this entry (it stands at p, outside every shifted range).
    entry->col = plan.ToCol;
    entry->position = plan.ToPos;
}

// Shifts the record in place but hands back the shortened list instead of storing it, so the
// caller must assign the result or the removed entry stays in the record. A null entry is dropped
// with no shift, as it held no place.
template <class T>
std::vector<std::optional<T>> RemovePlaceholder(AntLevelConfig& cfg, RecordList<T>& list, int index)
{
    const std::size_t size = list ? list->size() : 0;
    if (index < 0 || static_cast<std::size_t>(index) >= size) {
        throw AntLogic::ArgumentOutOfRangeError("index", std::to_string(index),
                                                "Specified argument was out of the range of valid values.");
    }
    if (const auto& removed = (*list)[static_cast<std::size_t>(index)]) {
        const int col = removed->col;
        const int p = removed->position;
        ShiftPlaceholdersRange(cfg, col, p + 1, NoUpperBound, -1);
        if (cfg.pipes) {
            for (auto& pipe : *cfg.pipes) {
                // A pipe behind the removed item moves up by one to keep covering the same boxes:
                // removing a lock at 1 turns startPosition 3 into 2.
                if (pipe && pipe->col == col && pipe->startPosition > p) {
                    --pipe->startPosition;
                }
            }
        }
    }
    // Built after the shift, so the remaining entries carry their new positions.
    std::vector<std::optional<T>> out = *list;
    out.erase(out.begin() + index);
    return out;
}

} // namespace

// Columns are taken as written, without a range check, so a stray column gets a key of its own; a
// column without items gets none. Callers must handle both.
std::map<int, int> SlotTotalsByColumn(const AntLevelConfig& cfg)
{
    std::map<int, int> totals;
    if (cfg.boxes) {
        for (const auto& box : *cfg.boxes) {
            if (box) {
                ++totals[box->col];
            }
        }
    }
    for (const IQueuePlaceholderKind* kind : QueuePlaceholderMeta::All()) {
        for (const QueuePlaceholderEntry& entry : kind->Placeholders(cfg)) {
            ++totals[entry.Col];
        }
    }
    return totals;
}

HammerWoodPairing CalcHammerWoodPairing(const AntLevelConfig& cfg)
{
    HammerWoodPairing pairing;
    if (cfg.hammers) {
        pairing.Hammers = static_cast<int>(
            std::count_if(cfg.hammers->begin(), cfg.hammers->end(), [](const auto& h) { return h.has_value(); }));
    }
    if (cfg.woodenBlocks) {
        for (const auto& wood : *cfg.woodenBlocks) {
            if (wood) {
                pairing.WoodHpSum += wood->hp;
            }
        }
    }
    return pairing;
}

// Moves all hammers and locks of the column at from or later; clamps and pipes keep their
// positions.
void ShiftPlaceholdersFrom(AntLevelConfig& cfg, int col, int from, int delta)
{
    ShiftPlaceholdersRange(cfg, col, from, NoUpperBound, delta);
}

std::optional<std::string> PlanHammerMove(const AntLevelConfig& cfg, int hammerIndex, int toCol, int toRank,
                                          PlaceholderMovePlan& plan)
{
    return PlanMove(cfg, cfg.hammers, hammerIndex, toCol, toRank, HammerNouns, plan);
}

std::optional<std::string> PlanLockMove(const AntLevelConfig& cfg, int lockIndex, int toCol, int toRank,
                                        PlaceholderMovePlan& plan)
{
    return PlanMove(cfg, cfg.locks, lockIndex, toCol, toRank, LockNouns, plan);
}

void ApplyHammerMove(AntLevelConfig& cfg, int hammerIndex, const PlaceholderMovePlan& plan)
{
    ApplyMove(cfg, cfg.hammers, hammerIndex, plan);
}

void ApplyLockMove(AntLevelConfig& cfg, int lockIndex, const PlaceholderMovePlan& plan)
{
    ApplyMove(cfg, cfg.locks, lockIndex, plan);
}

// The shift must come before the append, or the new hammer would be pushed on to position + 1 with
// the others.
void InsertHammerAt(AntLevelConfig& cfg, int col, int position)
{
    ShiftPlaceholdersFrom(cfg, col, position, +1);
    HammerConfig hammer;
    hammer.col = col;
    hammer.position = position;
    cfg.hammers = AppendEntity(cfg.hammers, hammer);
}

// Shares out as evenly as possible, with the remainder going to the first columns: 7 over 3 gives
// 3, 2, 2. The counts add up to hammers, and zero or fewer gives all zeros.
std::vector<int> DistributeHammers(int hammers, int columnCount)
{
    if (columnCount < 1) {
        throw AntLogic::ArgumentError("columnCount 必须 ≥ 1", "columnCount");
    }
    std::vector<int> counts(static_cast<std::size_t>(columnCount), 0);
    if (hammers <= 0) {
        return counts;
    }
    for (int i = 0; i < columnCount; ++i) {
        counts[static_cast<std::size_t>(i)] = hammers / columnCount + (i < hammers % columnCount ? 1 : 0);
    }
    return counts;
}

// Returns a message both when hammers were added and when no column could take them; no message
// means there was no shortage. Surplus hammers are left alone.
std::optional<std::string> AutoFillHammerDeficit(AntLevelConfig& cfg, AntLogic::Random& rng)
{
    const HammerWoodPairing pairing = CalcHammerWoodPairing(cfg);
    const std::int64_t deficit = pairing.WoodHpSum - pairing.Hammers;
    if (deficit <= 0) {
        return std::nullopt;
    }

    // Only columns with items can be candidates, so walking the item counts visits them in column order.
    std::map<int, int> totals = SlotTotalsByColumn(cfg);
    std::vector<int> candidates;
    for (const auto& [col, total] : totals) {
        // A usable column needs at least one item, because new hammers go to position 1 or later
        // and something must stand ahead of them.
        if (col < 0 || col >= cfg.boxColumns || total <= 0) {
            continue;
        }
        // The init capture copies col because a structured binding cannot be captured by name
        // before C++20.
        const bool hasPipe =
            cfg.pipes && std::any_of(cfg.pipes->begin(), cfg.pipes->end(),
                                     [col = col](const auto& pipe) { return pipe && pipe->col == col; });
        if (!hasPipe) {
            candidates.push_back(col);
        }
    }
    if (candidates.empty()) {
        return Format("锤木差额 {0} 未自动补(列全空或含管道)——到盒子页手工处理后再保存", deficit);
    }

    const int toAdd = static_cast<int>(std::min<std::int64_t>(deficit, std::numeric_limits<int>::max()));
    const std::vector<int> counts = DistributeHammers(toAdd, static_cast<int>(candidates.size()));
    std::string perColumn;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const int col = candidates[i];
        int& total = totals[col];
        for (int n = 0; n < counts[i]; ++n) {
            // The lower bound 1 keeps hammers off the column head. total is a reference into the
            // counts and grows after each insert, so the next draw covers the longer column.
            const int position = rng.Next(1, total + 1);
            InsertHammerAt(cfg, col, position);
            // A clamp owns its index as firmly as a lock or hammer: move it back with the others, or
            // the new hammer would share its index and the columns could no longer be assembled.
            if (cfg.clamps) {
                for (auto& clamp : *cfg.clamps) {
                    if (clamp && clamp->col == col && clamp->position >= position) {
                        ++clamp->position;
                    }
                }
            }
            ++total;
        }
        // With fewer hammers than columns some get none, such as 2 over 3 giving 1, 1, 0, and
        // those are left out of the message.
        if (counts[i] > 0) {
            if (!perColumn.empty()) {
                perColumn += "、";
            }
            perColumn += Format("列{0}×{1}", col, counts[i]);
        }
    }
    return Format("自动补锤 {0} 个({1},随机槽位;可拖拽调位)", deficit, perColumn);
}

std::vector<std::optional<HammerConfig>> RemoveHammer(AntLevelConfig& cfg, int index)
{
    return RemovePlaceholder(cfg, cfg.hammers, index);
}

std::vector<std::optional<LockConfig>> RemoveLock(AntLevelConfig& cfg, int index)
{
    return RemovePlaceholder(cfg, cfg.locks, index);
}

// Deals locks out to the columns in turn by the number present: with 4 columns and 5 locks the
// next goes to column 1. The check above the count also prevents a remainder by zero.
int AutoLockColumn(const AntLevelConfig& cfg)
{
    if (cfg.boxColumns < 1) {
        throw AntLogic::ArgumentError("boxColumns 必须 ≥ 1", "cfg");
    }
    int locks = 0;
    if (cfg.locks) {
        locks = static_cast<int>(
            std::count_if(cfg.locks->begin(), cfg.locks->end(), [](const auto& l) { return l.has_value(); }));
    }
    return locks % cfg.boxColumns;
}

} // namespace MechanicEditMath
