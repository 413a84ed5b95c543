/*
 * Decides from snapshots of the passenger columns and slots who boards where, by how much, and how
 * the fronts are merged or reordered. FindBoardingStep picks a slot and a share for one column,
 * while QuickFillCandidates gathers passengers of one colour and QuickFillSteps divides a need
 * among them. The merge and resort functions return plans without touching their input, and the
 * Apply functions carry out such changes on columns they are given. Plans refer to passengers by
 * column and position, so they fit only columns in the state they were made from, and swaps must
 * be applied in order.
 */
#include "car_playtest/rules/BoardingRules.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace CarRules {

namespace {

// A bad index, a missing column and an empty column all become null, so callers need a single
// check. The pointer leads into the column's vector and holds only until that vector changes.
const QueuedPassenger* Front(const QueueColumns& columns, int col)
{
    if (col < 0 || static_cast<std::size_t>(col) >= columns.size()) {
        return nullptr;
    }
    const QueueColumn& column = columns[static_cast<std::size_t>(col)];
    return column.present && !column.passengers.empty() ? &column.passengers.front() : nullptr;
}

} // namespace

bool CheckAllSame(const QueueColumns& columns)
{
    if (columns.size() <= 3) {
        return false;
    }
    const QueuedPassenger* first = Front(columns, 0);
    if (first == nullptr) {
        return false;
    }
    for (std::size_t c = 1; c < columns.size(); ++c) {
        const QueuedPassenger* front = Front(columns, static_cast<int>(c));
        if (front == nullptr || front->color != first->color) {
            return false;
        }
    }
    return true;
}

bool CheckAllSlotQuiet(const SlotList& slots)
{
    // A null slot counts as quiet, and an empty list gives true.
    return std::all_of(slots.begin(), slots.end(),
                       [](const SlotState* slot) { return slot == nullptr || IsQuiet(*slot); });
}

bool CheckTrashEmpty(const QueueColumns& columns)
{
    return std::all_of(columns.begin(), columns.end(),
                       [](const QueueColumn& column) { return !column.present || column.passengers.empty(); });
}

InsertionOrderedMap<BlockColor, TrashColorStats> GetPendingColorStats(const QueueColumns& columns)
{
    InsertionOrderedMap<BlockColor, TrashColorStats> stats;
    for (const QueueColumn& column : columns) {
        if (!column.present) {
            continue;
        }
        for (std::size_t i = 0; i < column.passengers.size(); ++i) {
            TrashColorStats& entry = stats[column.passengers[i].color];
            entry.TotalCount += 1;
            // Only position 0 can board at once: columns of colours [A, B] and [A] give A 2 in
            // total and 2 immediate, and B 1 and 0.
            if (i == 0) {
                entry.ImmediateCount += 1;
            }
        }
    }
    return stats;
}

bool HasPendingPassengers(const QueueColumns& columns, const SlotList& slots)
{
    if (CheckTrashEmpty(columns)) {
        return false;
    }
    const auto stats = GetPendingColorStats(columns);
    for (const SlotState* slot : slots) {
        if (slot == nullptr || !slot->heldColor) {
            continue;
        }
        // A Value of 2.5 rounds to 2 and still counts, while 2.6 rounds to 3 and is passed over.
        // FindBoardingStep is wider here, as it compares the unrounded Value with kCarCapacity.
        if (RoundHalfEven(slot->Value) > 2) {
            continue;
        }
        const auto found = stats.find(*slot->heldColor);
        if (found != stats.end() && found->second.ImmediateCount >= 1) {
            return true;
        }
    }
    return false;
}

std::optional<BoardingStep> FindBoardingStep(const QueueColumns& columns, int col, const SlotList& slots)
{
    if (col < 0 || static_cast<std::size_t>(col) >= columns.size() ||
        columns[static_cast<std::size_t>(col)].colAnimPlaying) {
        return std::nullopt;
    }
    const QueuedPassenger* front = Front(columns, col);
    if (front == nullptr) {
        return std::nullopt;
    }
    int target = -1;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SlotState* slot = slots[i];
        // A slot without a held colour is skipped as well, because an empty optional differs from
        // every colour. The negated less-than also turns away a NaN Value.
        if (slot == nullptr || slot->IsEmpty || !(slot->Value < kCarCapacity) || slot->heldColor != front->color) {
            continue;
        }
        // Strictly greater keeps the earlier slot on a tie: among matching slots with Values 1, 2
        // and 2, index 1 wins.
        if (target < 0 || slot->Value > slots[static_cast<std::size_t>(target)]->Value) {
            target = static_cast<int>(i);
        }
    }
    const bool allSame = CheckAllSame(columns);
    if (target < 0) {
        return std::nullopt;
    }
    BoardingStep step;
    step.slot = target;
    step.allSame = allSame;
    step.step = front->Value;
    if (allSame) {
        const float targetValue = slots[static_cast<std::size_t>(target)]->Value;
        // 0.75 is exact in binary, so targets of 0, 0.75, 1.5 and 2.25 all pass the remainder
        // test, and four such steps make 3. A target of 1 leaves 0.25, so the front's whole Value
        // boards.
        if (columns.size() == 4 && std::fmod(targetValue, 0.75f) == 0.0f) {
            step.step = front->Value >= 0.75f ? 0.75f : front->Value;
        } else if (columns.size() == 5 && std::fmod(targetValue, 0.6f) == 0.0f && front->Value >= 0.6f) {
            // Adding the float 0.6 repeatedly from 0 gives exact multiples up to 2.4, so the
            // remainder test holds at each, and the fifth addition rounds to exactly 3. A front
            // with less, such as the 0.4 left after one capped step, boards whole.
            step.step = 0.6f;
        }
    }
    return step;
}

// A step of 0.75 takes 18 parts; one of 0.6 gives 14.4 and takes 14.
int BoardingPartCount(float addValue) { return RoundHalfEven(addValue * static_cast<float>(kPassengerParts)); }

int RopeSegmentCount(float x, float y, float z, float overlap, float amplitudeRatio)
{
    const float length = std::sqrt(x * x + y * y + z * z);
    // The overlap must stay below 0.32, or the segment length is no longer positive and the
    // divisions below lose their meaning.
    const float segment = 0.32f - overlap;
    // The straight length and the extra for the amplitude are rounded up separately: length 1.1,
    // overlap 0.07 and ratio 0.1 give 5 + 1 = 6.
    const int count = static_cast<int>(std::ceil(length / segment)) +
                      static_cast<int>(std::ceil(length * amplitudeRatio / segment * 2.0f));
    return std::max(count, 5);
}

std::vector<QuickFillCandidate> QuickFillCandidates(const QueueColumns& columns, BlockColor color, float need)
{
    std::vector<QuickFillCandidate> candidates;
    std::size_t maxLength = 0;
    for (const QueueColumn& column : columns) {
        if (column.present) {
            maxLength = std::max(maxLength, column.passengers.size());
        }
    }
    const auto sum = [&candidates] {
        float total = 0.0f;
        for (const QuickFillCandidate& candidate : candidates) {
            total += candidate.Value;
        }
        return total;
    };
    // Going depth by depth takes passengers near the front of any column before those further
    // back.
    for (std::size_t depth = 0; depth < maxLength; ++depth) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const QueueColumn& column = columns[c];
            if (column.colAnimPlaying || !column.present || column.passengers.size() <= depth) {
                continue;
            }
            const QueuedPassenger& passenger = column.passengers[depth];
            const bool already = std::any_of(candidates.begin(), candidates.end(), [&](const QuickFillCandidate& k) {
                return k.Column == static_cast<int>(c) && k.Index == static_cast<int>(depth);
            });
            if (passenger.color != color || already) {
                continue;
            }
            candidates.push_back({static_cast<int>(c), static_cast<int>(depth), passenger.Value});
            // This ends only the current depth, on the rounded sum, while the test after the loop
            // uses the exact one. With need 3 and Values 1, 1, 0.6 and 1 at depth 0, the sum 2.6
            // rounds to 3 and the fourth column is passed over, yet 2.6 is below 3, so depth 1 is
            // searched too.
            if (static_cast<float>(RoundHalfEven(sum())) >= need) {
                break;
            }
        }
        if (sum() >= need) {
            break;
        }
    }
    return candidates;
}

std::vector<QuickFillStep> QuickFillSteps(const std::vector<QuickFillCandidate>& candidates, float need,
                                          float interValTime)
{
    // Columns in the order of their first candidate, each with its candidates in order.
    InsertionOrderedMap<int, std::vector<QuickFillCandidate>> groups;
    for (const QuickFillCandidate& candidate : candidates) {
        groups[candidate.Column].push_back(candidate);
    }
    std::vector<QuickFillStep> steps;
    float filled = 0.0f;
    // Grouping changes who is used first: with candidates from columns 0, 1 and 0 again, each of
    // Value 1, and need 2, column 0 supplies both and column 1 none.
    for (const auto& [column, group] : groups) {
        float runningDelay = 0.0f;
        for (const QuickFillCandidate& candidate : group) {
            if (filled >= need) {
                return steps;
            }
            // The last step may be partial, and delays restart at 0 for each column so that
            // columns run side by side. With need 2.5, two candidates of Value 1 in column 0 and
            // one in column 1, the steps are 1, 1 and 0.5, delayed by 0, interValTime and 0.
            const float step = std::min(candidate.Value, need - filled);
            filled += step;
            steps.push_back({candidate, step, runningDelay});
            runningDelay += step * interValTime;
        }
    }
    return steps;
}

std::optional<MergePlan> MergeFirstRowIncompleteItems(const QueueColumns& columns)
{
    struct Collected {
        int column;
        BlockColor color;
        float value;
    };
    std::vector<Collected> fronts;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const QueuedPassenger* front = Front(columns, static_cast<int>(c));
        // One missing, empty or whole front calls off the entire merge, so a plan that is returned
        // names every column in removedFronts.
        if (front == nullptr || front->Value >= 1.0f) {
            return std::nullopt;
        }
        fronts.push_back({static_cast<int>(c), front->color, front->Value});
    }
    const int k = columns.size() == 4 ? 1 : columns.size() == 5 ? 2 : 0;
    if (k == 0) {
        return std::nullopt;
    }
    float sum = 0.0f;
    for (const Collected& front : fronts) {
        sum += front.value;
    }
    // Four fronts of 0.25 add up to 1 and qualify; four that add up to only 0.5 round to 0 and do
    // not.
    if (RoundHalfEven(sum) < k) {
        return std::nullopt;
    }
    MergePlan plan;
    InsertionOrderedMap<BlockColor, float> totals;
    for (const Collected& front : fronts) {
        plan.removedFronts.push_back(front.column);
        totals[front.color] += front.value;
    }
    // The totals are copied out in order of first appearance, which the stable sort keeps for
    // colours with equal totals.
    std::vector<std::pair<BlockColor, float>> ordered(totals.begin(), totals.end());
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [color, total] : ordered) {
        const int made = static_cast<int>(plan.madePassengers.size());
        // The second term holds the number of new passengers to k. With five fronts of 0.4, three
        // of one colour and two of another, the totals 1.2 and 0.8 each round to 1 and make one
        // passenger each, which reaches k = 2.
        const int n = std::min(RoundHalfEven(total), k - made);
        for (int i = 0; i < n; ++i) {
            plan.madePassengers.push_back(color);
        }
    }
    return plan;
}

// Works through the needs in order on a simulated copy, so that each need sees the swaps made for
// earlier ones. Columns [A, B] and [A, C] with needs B and C: B changes places with the A at the
// front of column 0, then C with the A at the front of column 1. The result is [B, A] and [C, A],
// with swapped and target both 2.
ResortPlan QuickSortTrashSwapPlan(const QueueColumns& columns, const std::vector<BlockColor>& neededColors)
{
    ResortPlan plan;
    plan.target = static_cast<int>(neededColors.size());
    if (neededColors.empty()) {
        return plan;
    }
    // Each passenger keeps the identity of where it stood when the plan began.
    struct Tracked {
        BlockColor color;
        int identity;
    };
    std::vector<std::vector<Tracked>> simulated(columns.size());
    int nextIdentity = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (!columns[c].present) {
            continue;
        }
        for (const QueuedPassenger& passenger : columns[c].passengers) {
            simulated[c].push_back({passenger.color, nextIdentity++});
        }
    }
    const auto present = [&columns](std::size_t c) { return columns[c].present; };
    // A claimed column's front already serves one need, so it is neither counted for another nor
    // swapped away. A colour needed twice therefore has to front two different columns.
    std::set<int> claimedColumns;
    std::set<int> claimedPassengers;
    for (const BlockColor color : neededColors) {
        if (plan.swapped >= plan.target) {
            break;
        }
        bool claimed = false;
        for (std::size_t c = 0; c < simulated.size() && !claimed; ++c) {
            if (present(c) && claimedColumns.count(static_cast<int>(c)) == 0 && !simulated[c].empty() &&
                simulated[c].front().color == color) {
                claimedColumns.insert(static_cast<int>(c));
                claimedPassengers.insert(simulated[c].front().identity);
                // Claims count here as well as real swaps, so swapped equals target exactly when
                // every need was met. A Claimed event moves nobody, and its from and to are the
                // same cell.
                plan.swapped += 1;
                plan.events.push_back({ResortEvent::Kind::Claimed,
                                       color,
                                       {0, static_cast<int>(c)},
                                       {0, static_cast<int>(c)},
                                       plan.swapped});
                claimed = true;
            }
        }
        if (claimed) {
            continue;
        }
        std::optional<Cell> source;
        // Claimed columns are searched too, since only their fronts are taken; the passengers
        // behind them remain available.
        for (std::size_t c = 0; c < simulated.size() && !source; ++c) {
            if (!present(c) || simulated[c].size() <= 1) {
                continue;
            }
            for (std::size_t i = 1; i < simulated[c].size(); ++i) {
                if (simulated[c][i].color == color && claimedPassengers.count(simulated[c][i].identity) == 0) {
                    source = Cell{static_cast<int>(i), static_cast<int>(c)};
                    break;
                }
            }
        }
        if (!source) {
            plan.events.push_back(
                {ResortEvent::Kind::NoSource, color, {}, {}, static_cast<int>(claimedPassengers.size())});
            // A need that cannot be met is logged and passed over, and the later needs are still
            // tried.
            continue;
        }
        std::optional<int> destination;
        // The claim loop found no unclaimed front of this colour, so the first unclaimed column
        // that holds a passenger qualifies. It may be the source's own column, in which case the
        // swap stays within it.
        for (std::size_t c = 0; c < simulated.size(); ++c) {
            if (present(c) && claimedColumns.count(static_cast<int>(c)) == 0 && !simulated[c].empty() &&
                simulated[c].front().color != color) {
                destination = static_cast<int>(c);
                break;
            }
        }
        if (!destination) {
            plan.events.push_back(
                {ResortEvent::Kind::NoDestination, color, {}, {}, static_cast<int>(claimedColumns.size())});
            continue;
        }
        Tracked& from = simulated[static_cast<std::size_t>(source->col)][static_cast<std::size_t>(source->row)];
        Tracked& to = simulated[static_cast<std::size_t>(*destination)].front();
        // The identity is read before the swap because from refers to a position, which afterwards
        // holds the passenger that used to be in front.
        const int movedIdentity = from.identity;
        std::swap(from, to);
        claimedColumns.insert(*destination);
        claimedPassengers.insert(movedIdentity);
        plan.swapped += 1;
        plan.events.push_back({ResortEvent::Kind::Swapped, color, *source, {0, *destination}, plan.swapped});
    }
    return plan;
}

// Taking 0.75 off a front of 1 leaves 0.25 and returns false; taking the last 0.25 removes it and
// the next passenger moves up. False also answers a bad index or an empty column, and any excess
// is dropped, not taken from the next passenger.
bool ApplyBoardingStep(QueueColumns& columns, int col, float step)
{
    if (col < 0 || static_cast<std::size_t>(col) >= columns.size()) {
        return false;
    }
    QueueColumn& column = columns[static_cast<std::size_t>(col)];
    if (column.passengers.empty()) {
        return false;
    }
    column.passengers.front().Value -= step;
    if (column.passengers.front().Value <= 0.0f) {
        column.passengers.erase(column.passengers.begin());
        return true;
    }
    return false;
}

void ApplyMergePlan(QueueColumns& columns, const MergePlan& plan)
{
    // All old fronts go before any new passenger is inserted, or the new ones would be removed in
    // their place. The indices are used unchecked, so the plan must come from these same columns.
    for (const int col : plan.removedFronts) {
        QueueColumn& column = columns[static_cast<std::size_t>(col)];
        if (!column.passengers.empty()) {
            column.passengers.erase(column.passengers.begin());
        }
    }
    for (std::size_t j = 0; j < plan.madePassengers.size(); ++j) {
        if (j >= columns.size()) {
            columns.resize(j + 1);
        }
        QueueColumn& column = columns[j];
        column.present = true;
        // New passengers fill columns from 0 upwards, wherever their colour stood before, each
        // whole and not hidden.
        column.passengers.insert(column.passengers.begin(), QueuedPassenger{plan.madePassengers[j], 1.0f, false});
    }
}

// For a Swapped event the arguments are from.col, from.row, to.col, to.row: the column comes first
// here, although Cell holds the row first.
void ApplySwap(QueueColumns& columns, int col1, int index1, int col2, int index2)
{
    const auto inside = [&columns](int col, int index) {
        return col >= 0 && static_cast<std::size_t>(col) < columns.size() &&
               columns[static_cast<std::size_t>(col)].present && index >= 0 &&
               static_cast<std::size_t>(index) < columns[static_cast<std::size_t>(col)].passengers.size();
    };
    // Both positions are checked before anything moves, so one bad position leaves the columns
    // unchanged.
    if (!inside(col1, index1) || !inside(col2, index2)) {
        return;
    }
    std::swap(columns[static_cast<std::size_t>(col1)].passengers[static_cast<std::size_t>(index1)],
              columns[static_cast<std::size_t>(col2)].passengers[static_cast<std::size_t>(index2)]);
}

} // namespace CarRules
