#pragma once

#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/level/QueueItemSpec.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

// Designer-side edits of the mechanics that sit on boxes and columns: the question mark of a box,
// connected pairs and the pipe of a column. Checks and plans return null or a message and change nothing;
// apply steps change the record. A slot is an index in a column's assembled item list.
namespace BoxMechanicEditMath {

// Where the two boxes of a planned pair stand; a failed plan holds 0 and 0.
struct ConnectPairPlan {
    int ASlot = 0;
    int BSlot = 0;
};

// Flips the box's question mark; false when no box stands at that index.
bool TryToggleQuestionMark(AntLevelConfig& cfg, int boxIndex);

// Whether boxes aIndex and bIndex may be connected (both unconnected, and neighbours when in one column).
std::optional<std::string> PlanConnectPair(const AntLevelConfig& cfg, int aIndex, int bIndex, ConnectPairPlan& plan);

// Points the two boxes of an accepted plan at each other; indices that name no box change nothing.
void ApplyConnectPair(AntLevelConfig& cfg, int aIndex, int bIndex, const ConnectPairPlan& plan);

// Clears the box's connection, and its partner's when the partner points back; the partner's index, or -1
// when only the box itself (or nothing) was cleared.
int DisconnectPair(AntLevelConfig& cfg, int boxIndex);

// The column's first present pipe, or null.
const PipeConfig* PipeOf(const AntLevelConfig& cfg, int col);
PipeConfig* PipeOf(AntLevelConfig& cfg, int col);

// Whether a new pipe (slot 1, one box) fits column col.
std::optional<std::string> CheckPipeAdd(const AntLevelConfig& cfg, int col);

// Whether a pipe over count slots from start fits column col: a box in front of it, only boxes inside it.
std::optional<std::string> CheckPipePlacement(const AntLevelConfig& cfg, int col, int start, int count);

// Adds a pipe over slot 1 of column col when CheckPipeAdd allows it.
std::optional<std::string> TryAddPipe(AntLevelConfig& cfg, int col);

// Moves the column's pipe to count slots from start when CheckPipePlacement allows it.
std::optional<std::string> TrySetPipeParams(AntLevelConfig& cfg, int col, int start, int count);

// Removes the column's first pipe; nothing else moves. False when the column has none.
bool TryRemovePipe(AntLevelConfig& cfg, int col);

// --- steps shared with the box column edits --------------------------------------------------------

// The slot of box boxIndex in the assembled columns; none when its column was not assembled.
std::optional<int> SlotOfBox(const AntLevelConfig& cfg, const std::vector<std::vector<QueueItemSpec>>& columns,
                             int boxIndex);

// The index in boxes of the box at (col, slot); none when no box stands there.
std::optional<int> BoxAtSlot(const std::vector<std::vector<QueueItemSpec>>& columns, int col, int slot);

// The positions of the column's locks and hammers.
std::set<int> PlaceholderPositions(const AntLevelConfig& cfg, int col);

// Whether boxes[index] exists and is present.
bool HasBox(const AntLevelConfig& cfg, int index);

// boxes[index]; the caller has checked HasBox.
AntBoxConfig& BoxAt(AntLevelConfig& cfg, int index);
const AntBoxConfig& BoxAt(const AntLevelConfig& cfg, int index);

} // namespace BoxMechanicEditMath
