#pragma once
// Who boards which parked car and by how much. The passenger columns are queues, front first; the
// front passenger of a column boards a parked car of its colour a share at a time. These decisions read
// a snapshot of the columns and the usable slots (in slot order) and change nothing; the passenger
// manager applies what they answer.

#include "car_playtest/rules/CarVocabulary.h"
#include "car_playtest/rules/InsertionOrderedMap.h"
#include "car_playtest/rules/SlotRules.h"

#include <optional>
#include <string>
#include <vector>

namespace CarRules {

/// Parts a passenger figure is drawn with, and the vertical pitch of a column.
inline constexpr int kPassengerParts = 24;
inline constexpr float kPassengerPitch = 1.65f;
/// Horizontal pitch of the columns.
inline constexpr float kColumnPitch = 1.92f;

/// One queued passenger: how much of it still waits (1 when created, 0 or less when all boarded).
struct QueuedPassenger {
    BlockColor color = BlockColor::Red;
    float Value = 1.0f;
    bool isHidden = false;
};

/// One column: whether it exists, whether a boarding step of it is under way, its passengers front first.
struct QueueColumn {
    bool present = true;
    bool colAnimPlaying = false;
    std::vector<QueuedPassenger> passengers;
};

/// Columns 0 .. ColCount - 1.
using QueueColumns = std::vector<QueueColumn>;
/// The usable slots in slot order.
using SlotList = std::vector<const SlotState*>;

/// At least 4 columns, every one present and non-empty, all fronts of column 0's front colour.
bool CheckAllSame(const QueueColumns& columns);
/// Every slot quiet.
bool CheckAllSlotQuiet(const SlotList& slots);
/// No column holds a passenger (also when there are no columns).
bool CheckTrashEmpty(const QueueColumns& columns);

/// Per colour: columns fronted by it, passengers of it.
struct TrashColorStats {
    int ImmediateCount = 0;
    int TotalCount = 0;
};

/// Statistics of every colour in the columns, in order of first appearance.
InsertionOrderedMap<BlockColor, TrashColorStats> GetPendingColorStats(const QueueColumns& columns);

/// True when some slot holds a car whose Value, rounded half to even, is 2 or less and whose colour
/// fronts a column; false when the columns are empty.
bool HasPendingPassengers(const QueueColumns& columns, const SlotList& slots);

/// One boarding step of a column.
struct BoardingStep {
    /// Index in the slot list.
    int slot = -1;
    /// Share of the front passenger that boards.
    float step = 0.0f;
    /// The fronts were all of one colour (the step may be capped).
    bool allSame = false;
};

/// The next step of a column: nothing while it steps, when it is missing or empty, or when no slot
/// takes its front. The target is the non-empty slot below 3 whose car has the front's colour with the
/// greatest Value, the first in slot order on ties. The step is the front's whole Value, but when all
/// fronts share one colour: with 4 columns and a target Value that is a multiple of 0.75, 0.75 (or the
/// front's Value when smaller); with 5 columns, a multiple of 0.6 and a front of 0.6 or more, 0.6. The
/// remainder tests are single precision.
std::optional<BoardingStep> FindBoardingStep(const QueueColumns& columns, int col, const SlotList& slots);

/// Parts of a figure that one step of addValue takes: addValue x 24 rounded half to even.
int BoardingPartCount(float addValue);

/// Segments of a rope whose end is at (x, y, z) from its start: ceil(L / s) + ceil(L x amplitudeRatio /
/// s x 2) with s = 0.32 - overlap, at least 5.
int RopeSegmentCount(float x, float y, float z, float overlap, float amplitudeRatio);

/// A passenger chosen for a quick fill.
struct QuickFillCandidate {
    int Column = 0;
    int Index = 0;
    float Value = 0.0f;
};

/// Passengers of colour from anywhere in the columns to fill need: depth 0 across the columns first,
/// then deeper; stepping or missing columns are passed over. A depth stops early once the candidates'
/// Values, rounded half to even, reach need; the search ends after a depth whose exact sum reaches it.
std::vector<QuickFillCandidate> QuickFillCandidates(const QueueColumns& columns, BlockColor color, float need);

/// One quick-fill step: the candidate, its share and when it starts.
struct QuickFillStep {
    QuickFillCandidate candidate;
    float step = 0.0f;
    /// Seconds the column's earlier steps take before this one starts.
    float delay = 0.0f;
};

/// The steps of a quick fill: candidates grouped by column (columns in order of their first candidate),
/// each taking the smaller of its Value and what is still needed, until need is filled; each column's
/// steps follow one another, step x interValTime seconds each.
std::vector<QuickFillStep> QuickFillSteps(const std::vector<QuickFillCandidate>& candidates, float need,
                                          float interValTime);

/// The merge of partly boarded fronts at the start of the resort.
struct MergePlan {
    /// Columns whose front is removed, in column order.
    std::vector<int> removedFronts;
    /// New whole passengers: entry j goes to the front of column j.
    std::vector<BlockColor> madePassengers;
};

/// With every front partly boarded (Value below 1) and 4 or 5 columns (k = 1 or 2), when the fronts'
/// Values add up to at least k (rounded half to even): every front goes, and per colour (the largest
/// totals first, ties in order of first column) its total rounded half to even makes new passengers, k
/// at most in all. Nothing otherwise.
std::optional<MergePlan> MergeFirstRowIncompleteItems(const QueueColumns& columns);

/// One outcome of the resort, for its log.
struct ResortEvent {
    enum class Kind {
        /// A column already fronted by the colour was claimed.
        Claimed,
        /// A passenger was swapped to a front.
        Swapped,
        /// No unclaimed passenger of the colour from position 1 on (count: claimed passengers).
        NoSource,
        /// No unclaimed column fronted by another colour (count: claimed columns).
        NoDestination,
    };
    Kind kind = Kind::Claimed;
    BlockColor color = BlockColor::Red;
    Cell from;
    Cell to;
    int count = 0;
};

/// The resort's swaps, in order, each a swap of (from.col, from.row) with (to.col, to.row), positions
/// in the columns as they stand after the earlier swaps.
struct ResortPlan {
    std::vector<ResortEvent> events;
    int swapped = 0;
    int target = 0;
};

/// Brings passengers of the needed colours to the fronts of distinct columns: a column already fronted
/// by a needed colour is claimed as it is; otherwise the first unclaimed passenger of the colour from
/// position 1 on (columns in order, then positions) swaps with the front of the first unclaimed,
/// non-empty column fronted by another colour.
ResortPlan QuickSortTrashSwapPlan(const QueueColumns& columns, const std::vector<BlockColor>& neededColors);

/// The same changes on a snapshot (for what follows a plan): one step taken off a front (true when the
/// front has all boarded and left), a merge applied, two passengers exchanged.
bool ApplyBoardingStep(QueueColumns& columns, int col, float step);
void ApplyMergePlan(QueueColumns& columns, const MergePlan& plan);
void ApplySwap(QueueColumns& columns, int col1, int index1, int col2, int index2);

} // namespace CarRules
