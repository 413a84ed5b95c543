#pragma once

#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/simulation/BoxMutator.h"
#include "ant_logic/simulation/IStopwatch.h"
#include "ant_logic/simulation/TuneRequest.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace AntLogic {
class Random;
}

// What a tuning call measures against: its stopwatch (none: the system's monotonic clock) and the
// processors its batches use (0: the machine's).
struct TuneEnvironment {
    IStopwatch* Stopwatch = nullptr;
    std::int32_t ProcessorCount = 0;
};

// Moves a plain box level's failure rate towards a target by swapping boxes near the fronts of their
// columns: calibrates the run budget, climbs on coarse estimates, then judges the best arrangement on
// the final seeds and verifies it with a greedy run. The caller's record is never changed.
namespace DifficultyTuner {

inline constexpr std::int32_t MutationResampleLimit = 8;

// The result, or none when the progress callback cancelled. Bad requests and guarded levels throw
// before any run (see Validate).
std::optional<TuneResult> Tune(const AntLevelConfig& cfg, const TuneRequest& req, const TuneEnvironment& env = {});

// Argument-null errors for an absent cfg or req, an argument error for a level without boxes, an
// argument-out-of-range error ("req") for the first bad request field, then RejectMechanics.
void Validate(const AntLevelConfig* cfg, const TuneRequest* req);
// Throws an invalid-operation error for a level the simulator guard refuses.
void RejectMechanics(const AntLevelConfig& cfg);
// True without a callback; otherwise the callback's answer.
bool Report(const TuneRequest& req, std::int32_t runsUsed, std::int32_t plannedRuns, const std::string& phase);
// notes and extra joined by ";"; an empty extra is skipped.
std::string JoinNotes(const std::string& notes, const std::string& extra);

// The first min(count, size) seeds.
std::vector<std::int32_t> SeedPrefix(std::span<const std::int32_t> seeds, std::int32_t count);
// A new record with the level's id, size, pixels, palette, column count and the given boxes, and no
// mechanic lists.
AntLevelConfig WithBoxes(const AntLevelConfig& cfg, const BoxMutator::BoxList& boxes);
BoxMutator::BoxList CloneBoxes(const BoxMutator::BoxList& boxes);
// The share of Random runs without continuation that deadlock, with the boxes put into simCfg.
float Coarse(AntLevelConfig& simCfg, const BoxMutator::BoxList& boxes, std::span<const std::int32_t> seeds,
             std::int32_t maxClicks, std::int32_t processorCount = 0);
// Per column in ascending order "col:" then "color/antCount/q~ConnectCol-ConnectIdx," per box and ";".
std::string ArrangementKey(const BoxMutator::BoxList& boxes);

bool OverBudget(IStopwatch& stopwatch, std::int32_t budgetMs);
// TrySwapInPool, tried up to MutationResampleLimit times.
std::optional<BoxMutation> SamplePoolSwap(const BoxMutator::BoxList& boxes, std::int32_t poolDepth,
                                          AntLogic::Random& random);

} // namespace DifficultyTuner
