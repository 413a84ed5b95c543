#pragma once

#include "ant_logic/level/AntLevelConfig.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Decides whether a level record can be played: checks it in a fixed order and reports the first
// problem as a developer message, never throwing for anything the record holds. A record that passes
// assembles with QueueAssembly::Build and builds a rules engine without error.
namespace LevelValidator {

// (column, index in the column's item list).
using SlotKey = std::pair<int, int>;
// Owner of every place in the assembled columns: a box's index in boxes, or for a placeholder the
// bitwise complement of its kind's index in QueuePlaceholderMeta::All() (-1 lock, -2 hammer, -3 clamp).
using SlotOwnerMap = std::map<SlotKey, int>;

// The whole check; Ok, or the first problem's Reason. A null record fails too.
LevelValidationResult Validate(const AntLevelConfig* cfg);
LevelValidationResult Validate(const AntLevelConfig& cfg);

// A failed result carrying the reason.
LevelValidationResult Fail(std::string reason);

// From the assembled columns: the owner of every place, each box's index in its column, and the item
// count of every column that has items. The record must have passed the checks before the pairs.
void BuildSlotOwnerTable(const AntLevelConfig& cfg, SlotOwnerMap& slotOwner, std::vector<int>& idxToSlot,
                         std::map<int, int>& colSlotTotal);

// Connected pairs point at each other (neighbours within one column); swap pairs point at each other
// within one column. The first failure text, or none.
std::optional<std::string> ValidateConnectPairs(const AntLevelConfig& cfg, const SlotOwnerMap& slotOwner,
                                                const std::vector<int>& idxToSlot,
                                                const std::map<int, int>& colSlotTotal);
std::optional<std::string> ValidateSwapPairs(const AntLevelConfig& cfg, const SlotOwnerMap& slotOwner,
                                             const std::vector<int>& idxToSlot, const std::map<int, int>& colSlotTotal);

// The item count of every column named by a present box or placeholder (the editing tools' count).
std::map<int, int> PlaceholderSlotTotals(const AntLevelConfig& cfg);

// --- the checks of the mechanic lists ------------------------------------------------------------

// Covers, key clusters, big blocks, caves, placeholders, pipes, ice against wood and hammers against
// wood, in that order: the first failure text, or none.
std::optional<std::string> ValidateMechanics(const AntLevelConfig& cfg);

// The cell list of a cover: present and inside the grid; label names the cover in the text.
std::optional<std::string> CheckCoveredPixels(const PixelRefList& covered, const AntLevelConfig& cfg,
                                              const std::string& label);

std::optional<std::string> ValidateBigBlocks(const AntLevelConfig& cfg);
std::optional<std::string> ValidateCaves(const AntLevelConfig& cfg);
std::optional<std::string> ValidatePlaceholders(const AntLevelConfig& cfg);
std::optional<std::string> ValidatePipes(const RecordList<PipeConfig>& pipes, const AntLevelConfig& cfg);
std::optional<std::string> ValidateHammerWoodenPairing(const AntLevelConfig& cfg);

// Adds position to the set of col, creating the set on first use.
void AddPlaceholder(std::map<int, std::set<int>>& phByCol, int col, int position);

} // namespace LevelValidator
