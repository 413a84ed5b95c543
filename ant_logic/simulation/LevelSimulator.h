#pragma once

#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/simulation/SimBatchResult.h"
#include "ant_logic/simulation/SimRunRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// Plays a level headless with a bot: one run from a seed, the aggregate of many runs, the seeds of a
// batch and the policy batches. A run is fully determined by the record, the seed, the tap budget, the
// policy and the continuation flag.
namespace LevelSimulator {

// One tick of game time, in seconds.
inline constexpr float Dt = 0.05f;
// A run is frozen after this many spawn intervals without an ant in flight or a spawn.
inline constexpr std::int32_t FrozenBeats = 4;
// 3000 s of game time.
inline constexpr std::int32_t MaxSimTicks = 60000;
// The default tap budget.
inline constexpr std::int32_t DefaultN = 20;
inline constexpr std::int32_t DefaultMasterSeed = 20260820;
inline constexpr std::int32_t DefaultRunCount = 300;
inline constexpr std::array<SimPolicy, 3> DefaultPolicies = {SimPolicy::Random, SimPolicy::Greedy,
                                                             SimPolicy::Sequential};

// One run. Taps with the policy while the budget lasts, then lets the level settle without taps; a
// frozen run may go on with greedy taps and no budget when greedyContinue is set. Throws an
// invalid-operation error for a record that does not validate.
SimRunRecord RunOne(const AntLevelConfig& cfg, std::int32_t seed, std::int32_t maxClicks, SimPolicy policy,
                    bool greedyContinue);

// Failure, win and post-budget clear rates and the histogram of death taps (maxClicks + 1 entries;
// maxClicks below 0 counts as 0). The runs are moved into the result.
SimBatchResult Aggregate(std::vector<SimRunRecord> runs, std::int32_t maxClicks);

// The seeds of a batch: element i depends only on the master seed and i, so a shorter list is a prefix
// of a longer one.
std::vector<std::int32_t> DeriveSeeds(std::int32_t masterSeed, std::int32_t count);

// The bot's seed for a run seed: MixRound(seed + 0x9E3779B9).
std::int32_t Mix(std::int32_t seed);
// The 32-bit finaliser of MurmurHash3.
std::int32_t MixRound(std::uint32_t z);

// Reports a policy batch's progress: the policy, the runs done and the runs of that policy's batch.
using BatchProgress = std::function<void(SimPolicy policy, std::int32_t done, std::int32_t total)>;

// Each policy's aggregate over runCount runs from DeriveSeeds(masterSeed, runCount), with greedy
// continuation; Sequential plays only the first seed, and no policies means DefaultPolicies. Throws an
// argument-out-of-range error for runCount <= 0. All policies' runs share one work queue; the records
// of each stay in seed order. The progress callback, when given, is called on the calling thread with
// (policy, 0, its runs) first and then, at most every 25 ms, whenever a policy's count of finished runs
// has changed, ending with every policy at its total; processorCount 0 means the machine's.
std::map<SimPolicy, SimBatchResult> RunBatch(const AntLevelConfig& cfg, std::int32_t masterSeed, std::int32_t runCount,
                                             std::int32_t maxClicks, const std::vector<SimPolicy>& policies,
                                             const BatchProgress& progress = {}, std::int32_t processorCount = 0);

} // namespace LevelSimulator
