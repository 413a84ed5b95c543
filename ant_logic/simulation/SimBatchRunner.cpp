#include "ant_logic/simulation/SimBatchRunner.h"

#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/simulation/LevelSimulator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <iterator>
#include <mutex>
#include <thread>

namespace SimBatchRunner {

namespace {

// How often a watcher looks at the finished count. It is not woken per run: a progress bar redrawn a few
// thousand times a second took a processor from the runs.
constexpr std::chrono::milliseconds WatchInterval{25};

// Runs body(i) for every i in [0, count) on up to `threads` threads, each index taken from a shared
// counter. Without a watcher the caller's thread works too; with one it only calls watch(), at most once
// every WatchInterval when runs have finished since its last call, and once more at the end. The first
// error any body throws stops the hand-out of further indices and is rethrown once every thread has
// stopped.
template <class Body>
void ParallelFor(std::int32_t count, std::int32_t threads, const Body& body, const std::function<void()>& watch = {})
{
    std::atomic<std::int32_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr firstError;
    std::mutex lock;
    std::condition_variable finished;
    std::int32_t done = 0;
    std::int32_t working = 0;
    const auto work = [&] {
        while (!failed.load(std::memory_order_relaxed)) {
            const std::int32_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count) {
                break;
            }
            try {
                body(i);
            } catch (...) {
                const std::lock_guard<std::mutex> guard(lock);
                if (!firstError) {
                    firstError = std::current_exception();
                }
                failed.store(true, std::memory_order_relaxed);
            }
            if (watch) {
                const std::lock_guard<std::mutex> guard(lock);
                ++done;
            }
        }
        if (watch) {
            const std::lock_guard<std::mutex> guard(lock);
            --working;
            finished.notify_one();
        }
    };
    const std::int32_t helpers = std::min(threads, count) - (watch ? 0 : 1);
    working = std::max(0, helpers);
    std::vector<std::jthread> pool;
    pool.reserve(static_cast<std::size_t>(std::max(0, helpers)));
    for (std::int32_t t = 0; t < helpers; ++t) {
        pool.emplace_back(work);
    }
    if (watch) {
        std::int32_t seen = 0;
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            finished.wait_for(guard, WatchInterval, [&] { return working == 0; });
            const bool last = working == 0;
            if (done != seen || last) {
                seen = done;
                guard.unlock();
                watch();
                guard.lock();
            }
            if (last) {
                break;
            }
        }
    } else {
        work();
    }
    pool.clear(); // joins
    if (firstError) {
        std::rethrow_exception(firstError);
    }
}

} // namespace

std::int32_t MachineProcessorCount()
{
    return std::max(1, static_cast<std::int32_t>(std::thread::hardware_concurrency()));
}

void PlayQueue(std::int32_t count, std::int32_t processorCount, const std::function<void(std::int32_t)>& play,
               const std::function<void()>& watch)
{
    if (count <= 0) {
        return;
    }
    ParallelFor(count, processorCount > 0 ? processorCount : MachineProcessorCount(), play, watch);
}

BatchRun Run(const AntLevelConfig& cfg, std::span<const std::int32_t> seeds, std::int32_t maxClicks, SimPolicy policy,
             bool greedyContinue, const ProgressCallback& progress, std::int32_t processorCount)
{
    if (seeds.empty()) {
        throw AntLogic::ArgumentOutOfRangeError("seeds", "0", "种子集必须非空");
    }
    const auto total = static_cast<std::int32_t>(seeds.size());
    const std::int32_t processors = processorCount > 0 ? processorCount : MachineProcessorCount();
    const auto play = [&](std::int32_t i) {
        return LevelSimulator::RunOne(cfg, seeds[static_cast<std::size_t>(i)], maxClicks, policy, greedyContinue);
    };

    BatchRun batch;
    if (!progress) {
        // Nothing watches between chunks, so no barrier is needed: each run fills its own record.
        batch.Records.resize(static_cast<std::size_t>(total));
        ParallelFor(total, processors, [&](std::int32_t i) { batch.Records[static_cast<std::size_t>(i)] = play(i); });
        return batch;
    }

    if (!progress(0, total)) {
        batch.StoppedEarly = true;
        return batch;
    }
    batch.Records.reserve(static_cast<std::size_t>(total));
    std::vector<SimRunRecord> chunk;
    for (std::int32_t start = 0; start < total; start += processors) {
        const std::int32_t length = std::min(processors, total - start);
        chunk.assign(static_cast<std::size_t>(length), SimRunRecord{});
        ParallelFor(length, processors, [&](std::int32_t i) { chunk[static_cast<std::size_t>(i)] = play(start + i); });
        std::move(chunk.begin(), chunk.end(), std::back_inserter(batch.Records));
        if (!progress(start + length, total)) {
            batch.StoppedEarly = true;
            return batch;
        }
    }
    return batch;
}

} // namespace SimBatchRunner
