#pragma once
// The car-level generator: a whole level record from a handful of numbers. It lays out cars, barriers
// and storages so that every car can leave (repairing the layout when not, and freeing any cell the
// obstacles wall off before the refill puts a car there), fills every cell, points the storages, adds
// elements and deals the passenger columns. It keeps no state; every random choice comes from the
// engine's shared generator, which it never seeds, so equal parameters give different levels (and one
// seed the same bytes). It does not prove a level solvable.

#include "car_editor/generator/LevelGeneratorConfig.h"
#include "car_playtest/rules/CarVocabulary.h"
#include "car_playtest/rules/InsertionOrderedMap.h"
#include "engine/math/Random.h"
#include "shell/level/GameLevelConfig.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace LevelAutoGenerator {

/// A set of cell keys ("{row}_{col}").
using KeySet = std::unordered_set<std::string>;
/// Colour to rank, in rank order.
using ColorPriorityIndex = CarRules::InsertionOrderedMap<BlockColor, int>;
using TrashColumns = std::vector<std::vector<TrashConfig>>;

/// One passenger column while it is dealt.
struct ColumnState {
    std::vector<TrashConfig> Items;
    std::optional<BlockColor> LastColor;
    int RunLength = 0;
};

// --- Entry, palette, shuffle ---

/// A new level record for the parameters; never fails (problems are log lines).
GameLevelConfig GenerateLevel(const LevelGeneratorConfig& config);
/// Red first, then up to count - 1 other colours in random order (never Lemon, Teal or a second Red).
std::vector<BlockColor> GetRandomColors(int count);

/// Fisher-Yates from the end with the shared generator; 0 or 1 items draw nothing.
template <class T>
void ShuffleList(std::vector<T>& list)
{
    int n = static_cast<int>(list.size());
    while (n > 1) {
        const int k = engine::Random::Range(0, n);
        --n;
        std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
}

// --- Layout, exit test and repair ---

/// The pieces of the whole board; also the least number of barriers the repair keeps.
std::vector<BlockConfig> GenerateCarConfigsSmart(const LevelGeneratorConfig& config, int& minBarrierCount);
/// A barrier with id uniqId on a cell of rows 1 .. height - 2 that keeps every car able to leave (its key
/// goes into usedPositions), or nothing.
std::optional<BlockConfig> GenerateBarrierWithValidation(int width, int height, KeySet& usedPositions,
                                                         const std::vector<BlockConfig>& existingCars, int uniqId);
/// The (row, column) a piece at (row, col) faces; None and unknown sides give the cell itself.
std::pair<int, int> GetTargetPosition(int row, int col, TargetDirection direction);
/// A car of a random colour on every cell not in usedPositions; uniqId is advanced per car.
void FillRemainingPositions(std::vector<BlockConfig>& carConfigs, KeySet& usedPositions,
                            const std::vector<BlockColor>& availableColors, int width, int height, int targetCount,
                            int& uniqId);
/// How the exit test finds the cars that can leave in a pass: one flood from the exits that grows as
/// cars leave (what the stages use; linear in the board's cells per pass), or one search from each car
/// (the reference the flood is checked against). Both give the same answers, passes and log lines.
enum class ExitSearch { FloodFromExits, SearchPerCar };
/// True when the cars can leave one after another (barriers and storages never move); the stages'
/// search.
bool ValidateAllCarsCanExit(const std::vector<BlockConfig>& carConfigs, int width, int height);
bool ValidateAllCarsCanExit(const std::vector<BlockConfig>& carConfigs, int width, int height, ExitSearch search);
/// The search every stage's exit test uses; tests switch to the reference to compare whole levels.
ExitSearch GetExitSearch();
void SetExitSearch(ExitSearch search);
/// True when the start is in the top row or a path of cells not in blockedPositions leads to a free
/// top-row cell; the start's own key never blocks it. blockedPositions may be null.
bool CanReachTopWithObstacles(int startRow, int startCol, int mapHeight, int mapWidth, const KeySet* blockedPositions);
/// Removes pieces until the exit test passes, at most 30.
void FixCarsToMakeAllExit(std::vector<BlockConfig>& carConfigs, int width, int height,
                          const LevelGeneratorConfig& config, int minBarrierCount);
/// The piece the repair removes next (a random barrier above the minimum, else the first blocked car
/// of the lowest rank), or null.
const BlockConfig* FindBestRemovalCandidate(const std::vector<BlockConfig>& carConfigs, int width, int height,
                                            int minBarrierCount);
/// Frees the cells that barriers and storages wall off from the top row, where a car could never leave:
/// takes away, one at a time, an obstacle beside such a pocket (one that also borders the open board
/// first, a barrier before a storage, then list order) until none is left. Draws nothing, and changes
/// nothing on a board without a pocket.
void FreeTrappedCars(std::vector<BlockConfig>& carConfigs, int width, int height);
/// A car on every free cell of the board, from a new palette.
void EnsureAllCellsFilled(std::vector<BlockConfig>& carConfigs, const LevelGeneratorConfig& generatorConfig);
/// Points every storage at a random neighbouring car, or None.
void RandomizeStorageDirections(std::vector<BlockConfig>& carConfigs, int width, int height);

// --- Elements ---

/// Hand-placed counts first, then automatic elements on the cars left; at most one element per car.
void AddElementsToCars(std::vector<BlockConfig>& carConfigs, const LevelGeneratorConfig& config);
/// Spreads automatic elements over the candidates in their order.
void AddElementsAuto(const std::vector<BlockConfig*>& candidateCars, const LevelGeneratorConfig& config, bool allowIce,
                     bool allowQuestion, bool allowKeyPair, int& linkIdCounter, std::set<BlockColor>* usedKeyColors,
                     int& addedIce, int& addedQuestion, int& addedKeyPairs);
void AddIceElement(BlockConfig& car, int stackCount);
void AddQuestionElement(BlockConfig& car);
void AddKeyLockPair(BlockConfig& keyCar, BlockConfig& lockCar, BlockColor color, int linkId);
/// A colour not yet given to a pair (all twelve are used before one repeats); added to the set.
BlockColor PickUniqueKeyColor(std::set<BlockColor>& usedKeyColors);

// --- Passenger columns ---

/// Three passengers per car and per stored car, dealt into trashColumnCount columns by difficulty.
TrashColumns GenerateTrashQueues(const std::vector<BlockConfig>& carConfigs, const LevelGeneratorConfig& config);
/// Marks the hidden passengers of the flat list.
void AssignQuestionTrash(std::vector<TrashConfig>& allTrash, const LevelGeneratorConfig& config);
/// Deals the flat list into columnCount columns.
TrashColumns ShuffleTrashByDifficulty(const std::vector<TrashConfig>& allTrash, int columnCount, int difficultyLevel,
                                      const std::vector<BlockConfig>& carConfigs, int height);
/// Colour to rank by the nearest car's distance to the exit.
ColorPriorityIndex BuildColorPriorityIndex(const std::vector<BlockConfig>& carConfigs, int height);
/// The colour's priority for the difficulty (1 before the transform when it has no rank).
float GetPrioritySortValue(BlockColor color, const ColorPriorityIndex& priorityIndex, int difficultyLevel);
float GetMatchRatioByDifficulty(int difficultyLevel);
float GetQuestionTrashRatioByDifficulty(int difficultyLevel);
/// Re-deals the back rows of the columns in place; fronts never move.
void SpreadTailColors(std::vector<ColumnState>& columnStates, int difficultyLevel);

/// The name a log line gives a side ("Up", "None").
std::string_view TargetDirectionName(TargetDirection direction);

} // namespace LevelAutoGenerator
