/*
 * Plays a record with a bot from a seed to an outcome, and folds many such plays into rates.
 * RunBatch derives the seeds, queues a RunOne for each policy and seed, and hands each policy's
 * records to Aggregate. RunOne drives a RunSession tick by tick through a tapping phase, a
 * settling phase and, for a frozen run on request, a greedy continuation. The outcome is stored
 * before that continuation, so failure and win rates describe the budgeted play, and only the
 * post-budget clear rate looks at the final outcome.
 */
#include "ant_logic/simulation/LevelSimulator.h"

#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/simulation/HeadlessLevelBuilder.h"
#include "ant_logic/simulation/RunSession.h"
#include "ant_logic/simulation/SimBatchRunner.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>

namespace LevelSimulator {

namespace {

// Each xor-shift and each multiplication by an odd constant can be undone modulo 2^32, so two
// different inputs never give the same result; 0 stays 0.
std::uint32_t Fmix(std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// Keeps the bit pattern: 0xFFFFFFFF becomes -1.
std::int32_t AsSigned(std::uint32_t v) { return static_cast<std::int32_t>(v); }

} // namespace

std::int32_t MixRound(std::uint32_t z) { return AsSigned(Fmix(z)); }

// The addition is done unsigned so that it wraps around instead of overflowing.
std::int32_t Mix(std::int32_t seed) { return MixRound(static_cast<std::uint32_t>(seed) + 0x9E3779B9u); }

std::vector<std::int32_t> DeriveSeeds(std::int32_t masterSeed, std::int32_t count)
{
    std::vector<std::int32_t> seeds;
    // A negative count would turn into a huge size in the reserve below.
    if (count <= 0) {
        return seeds;
    }
    seeds.reserve(static_cast<std::size_t>(count));
    const std::uint32_t base = static_cast<std::uint32_t>(masterSeed) * 0x9E3779B1u + 0x3C6EF372u;
    for (std::int32_t i = 0; i < count; ++i) {
        // The step between elements is odd and Fmix is reversible, so the seeds of one batch all
        // differ.
        seeds.push_back(AsSigned(Fmix(base + static_cast<std::uint32_t>(i) * 0x9E3779B9u)));
    }
    return seeds;
}

SimRunRecord RunOne(const AntLevelConfig& cfg, std::int32_t seed, std::int32_t maxClicks, SimPolicy policy,
                    bool greedyContinue)
{
    std::string error;
    std::unique_ptr<HeadlessLevelRuntime> runtime = HeadlessLevelBuilder::Build(cfg, seed, error);
    if (!runtime) {
        throw AntLogic::InvalidOperationError("[LevelSimulator] 关卡建构失败:" + error +
                                              "(读数无意义,调用方应先守卫关卡合法性)");
    }
    RunSession session(std::move(runtime), seed);
    const AntGameController& engine = *session.Runtime().Controller;
    const BoxQueue& queue = session.Runtime().Queue;
    SimBotView view;

    // Main phase: tap with the policy while the budget lasts.
    while (session.SimTicksTotal() < MaxSimTicks) {
        session.Advance();
        // Tested after the tick and before a tap, so a budget of 0 or less still plays one tick
        // but taps nothing.
        if (engine.IsLevelOver() || session.Clicks() >= maxClicks) {
            break;
        }
        // Waits for a free slot or the end of the level. The frozen test below is not reached
        // meanwhile, so the tick cap bounds the wait.
        if (engine.IsSlotsFull()) {
            continue;
        }
        session.BuildView(view);
        // Without a tappable column the run keeps ticking, since one may open up, until the queue
        // has no box left or the session is frozen.
        if (!view.ClickableColumns.empty()) {
            session.TryClick(policy, view);
        } else if (!queue.HasAnyBox() || session.IsFrozen()) {
            break;
        }
    }

    // Settling: no more taps.
    while (!engine.IsLevelOver() && !session.IsFrozen() && session.SimTicksTotal() < MaxSimTicks) {
        session.Advance();
    }

    SimRunRecord record;
    // A run stopped by the tick cap is recorded as Frozen too, because its level is not over.
    record.Outcome = session.CurrentOutcome();
    // Taken before the greedy continuation, so TotalClicks leaves out the taps made there, while
    // SimTicks and ClickLog include them.
    const std::int32_t clicks = session.Clicks();

    record.FinalOutcome = record.Outcome;
    if (record.Outcome == SimOutcome::Frozen && greedyContinue) {
        while (session.SimTicksTotal() <= MaxSimTicks - 1 && !engine.IsLevelOver()) {
            session.Advance();
            if (!engine.IsSlotsFull()) {
                session.BuildView(view);
                if (!view.ClickableColumns.empty()) {
                    session.TryClick(SimPolicy::Greedy, view);
                }
            }
            // Must follow the tap: a successful tap resets the spawn timer, whereas a test placed
            // before it could end a session that came in frozen before its first greedy tap.
            if (session.IsFrozen()) {
                break;
            }
        }
        record.FinalOutcome = session.CurrentOutcome();
    }

    record.WonWithinN = record.Outcome == SimOutcome::Won;
    record.DeathClicks = record.Outcome == SimOutcome::Deadlocked ? clicks : -1;
    record.TotalClicks = clicks;
    record.SimTicks = session.SimTicksTotal();
    record.ClickLog = session.TakeClickLog();
    return record;
}

SimBatchResult Aggregate(std::vector<SimRunRecord> runs, std::int32_t maxClicks)
{
    SimBatchResult result;
    result.DeathClickHistogram.assign(static_cast<std::size_t>(std::max(0, maxClicks) + 1), 0);
    std::int32_t failures = 0;
    std::int32_t wins = 0;
    std::int32_t survivors = 0;
    std::int32_t survivorsWon = 0;
    for (const SimRunRecord& run : runs) {
        if (run.Outcome == SimOutcome::Deadlocked) {
            ++failures;
            // Keeps the index inside the histogram; a death outside the range still counts as a
            // failure.
            if (run.DeathClicks >= 0 && run.DeathClicks <= maxClicks) {
                ++result.DeathClickHistogram[static_cast<std::size_t>(run.DeathClicks)];
            }
        } else {
            ++survivors;
            if (run.FinalOutcome == SimOutcome::Won) {
                ++survivorsWon;
            }
        }
        if (run.WonWithinN) {
            ++wins;
        }
    }
    result.RunCount = static_cast<std::int32_t>(runs.size());
    const float count = static_cast<float>(result.RunCount);
    // Needs at least one run, which RunBatch ensures. Example: of 4 runs, 1 deadlocks, 1 wins and
    // 2 freeze, one of which is cleared later. Failure and win rates are 0.25 each, and the clear
    // rate is 2 of 3 survivors.
    result.FailureRate = static_cast<float>(failures) / count;
    result.WinWithinNRate = static_cast<float>(wins) / count;
    result.PostNClearRate = survivors > 0 ? static_cast<float>(survivorsWon) / static_cast<float>(survivors) : 0.0f;
    result.Runs = std::move(runs);
    return result;
}

std::map<SimPolicy, SimBatchResult> RunBatch(const AntLevelConfig& cfg, std::int32_t masterSeed, std::int32_t runCount,
                                             std::int32_t maxClicks, const std::vector<SimPolicy>& policies,
                                             const BatchProgress& progress, std::int32_t processorCount)
{
    if (runCount <= 0) {
        throw AntLogic::ArgumentOutOfRangeError("runCount", std::to_string(runCount), "采样局数必须 > 0");
    }
    const std::vector<SimPolicy> order =
        policies.empty() ? std::vector<SimPolicy>(DefaultPolicies.begin(), DefaultPolicies.end()) : policies;
    const std::vector<std::int32_t> seeds = DeriveSeeds(masterSeed, runCount);

    // Every policy's runs go into one queue, policy by policy and each in seed order, so that the
    // processors never wait at the end of a policy; each run fills its own slot.
    struct Job {
        std::size_t Policy;
        // An index into seeds and into the policy's records, not a seed value.
        std::int32_t Seed;
    };
    std::vector<Job> jobs;
    std::vector<std::vector<SimRunRecord>> records(order.size());
    for (std::size_t p = 0; p < order.size(); ++p) {
        // The sequential bot draws nothing, so every seed would play the same run.
        const std::int32_t count = order[p] == SimPolicy::Sequential ? 1 : runCount;
        // Sized before the queue starts, so that the runs write to separate elements of vectors
        // that no longer move.
        records[p].resize(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            jobs.push_back(Job{p, i});
        }
    }
    std::vector<std::atomic<std::int32_t>> done(order.size());
    std::vector<std::int32_t> reported(order.size(), 0);
    std::function<void()> watch;
    if (progress) {
        watch = [&] {
            for (std::size_t p = 0; p < order.size(); ++p) {
                const std::int32_t now = done[p].load();
                if (now != reported[p]) {
                    progress(order[p], now, static_cast<std::int32_t>(records[p].size()));
                    reported[p] = now;
                }
            }
        };
        progress(order.front(), 0, static_cast<std::int32_t>(records.front().size()));
    }
    SimBatchRunner::PlayQueue(
        static_cast<std::int32_t>(jobs.size()), processorCount,
        [&](std::int32_t i) {
            const Job& job = jobs[static_cast<std::size_t>(i)];
            records[job.Policy][static_cast<std::size_t>(job.Seed)] =
                RunOne(cfg, seeds[static_cast<std::size_t>(job.Seed)], maxClicks, order[job.Policy], true);
            // Counted only after the record is stored, so a reported count covers finished runs.
            done[job.Policy].fetch_add(1);
        },
        watch);

    std::map<SimPolicy, SimBatchResult> results;
    for (std::size_t p = 0; p < order.size(); ++p) {
        // A policy listed twice is played twice from the same seeds, and its later aggregate
        // replaces the earlier one.
        results[order[p]] = Aggregate(std::move(records[p]), maxClicks);
    }
    return results;
}

} // namespace LevelSimulator
