#pragma once

#include "ant_logic/level/AntLevelConfig.h"

#include <optional>
#include <string>
#include <vector>

// Designer-side edits of a level's box columns: nudging, moving, adding and removing boxes and removing
// whole columns, in place, keeping what refers to column slots consistent: lock and hammer positions, the
// column's pipe and the connected pairs (re-pointed, or dissolved with a note when they cannot stay).
// Clamps are neither counted nor shifted. Each operation returns null on success or a message for the
// designer, and changes nothing when it refuses; note is set to null first and, on success, to the
// remarks on pairs it had to dissolve (joined by ";"), or null.
namespace BoxStructureEditMath {

// Swaps boxes[index] with the box delta ranks away in its column; the boxes between stay.
std::optional<std::string> TryNudgeBox(AntLevelConfig& cfg, int index, int delta, std::optional<std::string>& note);

// Moves boxes[index] to rank toBoxRank (among the boxes) of column toCol.
std::optional<std::string> TryMoveBox(AntLevelConfig& cfg, int index, int toCol, int toBoxRank,
                                      std::optional<std::string>& note);

// Adds a box of one ant of the colour at rank toBoxRank of column col (at its end when the rank is past it).
std::optional<std::string> TryAddBox(AntLevelConfig& cfg, int col, int toBoxRank, int color,
                                     std::optional<std::string>& note);

// Removes boxes[index]; later entries move up.
std::optional<std::string> TryRemoveBoxAt(AntLevelConfig& cfg, int index, std::optional<std::string>& note);

// Removes column col: its boxes join the column before it (column 0's join column 1's), higher columns
// move down one.
std::optional<std::string> TryRemoveBoxColumn(AntLevelConfig& cfg, int col, std::optional<std::string>& note);

// The indices into boxes of the column's present boxes, ascending.
std::vector<int> ColumnBoxIndices(const AntLevelConfig& cfg, int col);

// Adds delta to the position of every lock and hammer of the column at or after from (the same shift as
// MechanicEditMath::ShiftPlaceholdersFrom).
void ShiftPlaceholdersAtOrAbove(AntLevelConfig& cfg, int col, int from, int delta);

} // namespace BoxStructureEditMath
