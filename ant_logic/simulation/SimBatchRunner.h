#pragma once

#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/simulation/SimRunRecord.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The records of a batch, in seed order, and whether a callback stopped it before the last seed.
struct BatchRun {
    std::vector<SimRunRecord> Records;
    bool StoppedEarly = false;
};

// Plays many runs of one level at once, one run per processor at a time. Runs share only the record,
// which they read; each owns its runtime and generators.
namespace SimBatchRunner {

// Called on the calling thread with (runs done, runs in all); false stops the batch.
using ProgressCallback = std::function<bool(std::int32_t done, std::int32_t total)>;

// The processors a batch uses when the caller names none: the machine's count, at least 1.
std::int32_t MachineProcessorCount();

// Plays play(i) for every i in [0, count) from one work queue on processorCount threads (0: the
// machine's), so no processor waits for another until the queue is empty. Without watch the calling
// thread plays too; with it the calling thread only calls watch(), at most every 25 ms when runs have
// finished since its last call, and once after the last. The first error a run throws stops the queue
// and is rethrown.
void PlayQueue(std::int32_t count, std::int32_t processorCount, const std::function<void(std::int32_t)>& play,
               const std::function<void()>& watch = {});

// One RunOne per seed. With a callback, runs go in chunks of one per processor, and the callback is
// asked first with (0, total) and then after each chunk; records are appended in seed order as their
// chunk completes. Without one, a work queue spreads all runs over the processors and fills the same
// records. The first error a run throws stops the batch and is rethrown. Empty seeds throw an
// argument-out-of-range error. processorCount 0 means MachineProcessorCount().
BatchRun Run(const AntLevelConfig& cfg, std::span<const std::int32_t> seeds, std::int32_t maxClicks, SimPolicy policy,
             bool greedyContinue, const ProgressCallback& progress = {}, std::int32_t processorCount = 0);

} // namespace SimBatchRunner
