/*
 * Searches for box swaps that bring the share of deadlocked random-play runs close to a target
 * within a time budget. Tune validates the request, measures what a run costs, gets a plan for
 * that budget and hands over to a TuneRun, whose phases must go in the order baseline, climb,
 * final runs, verdict. They share the current arrangement, its coarse rate, the run count and a
 * working level that coarse readings overwrite. Tune returns no value only when the progress
 * callback cancels; running out of time still gives a result.
 */
#include "ant_logic/simulation/DifficultyTuner.h"

#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/game/Random.h"
#include "ant_logic/simulation/SimBatchRunner.h"
#include "ant_logic/simulation/SimulationGuard.h"
#include "ant_logic/simulation/SteadyStopwatch.h"
#include "ant_logic/simulation/TunePlanner.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace DifficultyTuner {

namespace {

// The errors all name "req" as the parameter, so the message and the actual value have to tell
// which field was refused.
void RequireField(bool ok, const std::string& actual, const char* message)
{
    if (!ok) {
        throw AntLogic::ArgumentOutOfRangeError("req", actual, message);
    }
}

// Inside [0, 1]; NaN is outside.
bool IsRate(float value) { return value >= 0.0f && value <= 1.0f; }

float Distance(float rate, float target) { return std::fabs(rate - target); }

std::string JoinAll(const std::vector<std::string>& notes)
{
    std::string joined;
    for (const std::string& note : notes) {
        joined = JoinNotes(joined, note);
    }
    return joined;
}

// Only deadlocks count as failures; a run that ends in any other way counts towards the total
// alone.
std::int32_t CountDeadlocked(const std::vector<SimRunRecord>& records)
{
    return static_cast<std::int32_t>(std::count_if(
        records.begin(), records.end(), [](const SimRunRecord& r) { return r.Outcome == SimOutcome::Deadlocked; }));
}

} // namespace

// Checks run from the outside in: null pointers first, as the later checks dereference them, then
// the boxes, the request's fields and finally the level's mechanics. The first failure throws, so
// one call reports one problem.
void Validate(const AntLevelConfig* cfg, const TuneRequest* req)
{
    if (cfg == nullptr) {
        throw AntLogic::ArgumentNullError("cfg");
    }
    if (req == nullptr) {
        throw AntLogic::ArgumentNullError("req");
    }
    if (!cfg->boxes || cfg->boxes->empty()) {
        throw AntLogic::ArgumentError("关卡无盒子,无物可调", "cfg");
    }

    const TuneRequest& r = *req;
    RequireField(r.TargetClicks > 0, std::to_string(r.TargetClicks), "目标步数 N 必须 ≥ 1");
    RequireField(IsRate(r.TargetFailureRate), AntLogic::FloatText(r.TargetFailureRate), "目标失败率必须在 [0,1]");
    RequireField(IsRate(r.AuditedFailureRate), AntLogic::FloatText(r.AuditedFailureRate), "审计失败率必须在 [0,1]");
    // Written as a positive test so that NaN is refused too, every comparison with it being false.
    RequireField(r.Tolerance > 0.0f, AntLogic::FloatText(r.Tolerance), "容差必须 > 0");
    RequireField(r.MaxEdits >= 0, std::to_string(r.MaxEdits), "最大改动数必须 ≥ 0");
    RequireField(r.BudgetMs > 0, std::to_string(r.BudgetMs), "预算必须 > 0");
    RequireField(r.PoolDepth > 0, std::to_string(r.PoolDepth), "池深度必须 ≥ 1");
    RequireField(r.CoarseRunsPerCandidate > 0, std::to_string(r.CoarseRunsPerCandidate), "粗评局数必须 ≥ 1");
    RequireField(r.CandidatesPerRound > 0, std::to_string(r.CandidatesPerRound), "每轮候选数必须 ≥ 1");
    RequireField(r.FinalRunsCap > 0, std::to_string(r.FinalRunsCap), "终评局数上限必须 ≥ 1");
    // Both seed sets are cut from one list of FinalRunsCap seeds. With a cap of 50 and 80 coarse
    // runs, SeedPrefix could deliver only 50.
    RequireField(r.FinalRunsCap >= r.CoarseRunsPerCandidate, std::to_string(r.FinalRunsCap),
                 "粗评局数不得超过终评局数(粗评种子 = 终评固定种子集前缀,超出即非前缀)");
    RejectMechanics(*cfg);
}

void RejectMechanics(const AntLevelConfig& cfg)
{
    if (const auto reason = SimulationGuard::MechanicReason(cfg)) {
        throw AntLogic::InvalidOperationError("[DifficultyTuner] v1 难度调整仅支持纯盒子关:检测到" + *reason);
    }
}

// Returns whether to go on. Without a callback the answer is yes, so such a call cannot be
// cancelled.
bool Report(const TuneRequest& req, std::int32_t runsUsed, std::int32_t plannedRuns, const std::string& phase)
{
    if (!req.Progress) {
        return true;
    }
    return req.Progress(TuneProgress{runsUsed, plannedRuns, phase});
}

// An empty side adds no separator, which lets JoinAll start from an empty string.
std::string JoinNotes(const std::string& notes, const std::string& extra)
{
    if (extra.empty()) {
        return notes;
    }
    if (notes.empty()) {
        return extra;
    }
    return notes + ";" + extra;
}

// The count is clamped at both ends: a negative one gives an empty list, and 8 from 5 seeds gives
// all 5.
std::vector<std::int32_t> SeedPrefix(std::span<const std::int32_t> seeds, std::int32_t count)
{
    const auto take = std::min(seeds.size(), static_cast<std::size_t>(std::max(0, count)));
    return std::vector<std::int32_t>(seeds.begin(), seeds.begin() + static_cast<std::ptrdiff_t>(take));
}

AntLevelConfig WithBoxes(const AntLevelConfig& cfg, const BoxMutator::BoxList& boxes)
{
    // Only the fields listed here reach the simulated level; the others keep their defaults. A new
    // level field that affects the simulation must be added here, or the tuned runs will ignore
    // it.
    AntLevelConfig level;
    level.levelId = cfg.levelId;
    level.pixelRows = cfg.pixelRows;
    level.pixelCols = cfg.pixelCols;
    level.pixels = cfg.pixels;
    level.palette = cfg.palette;
    level.boxColumns = cfg.boxColumns;
    level.boxes = boxes;
    return level;
}

BoxMutator::BoxList CloneBoxes(const BoxMutator::BoxList& boxes) { return BoxMutator::CloneAll(boxes); }

// Returns the deadlock share, so 12 deadlocks on 40 seeds give 0.3. The seeds must not be empty,
// as their count is the divisor. The boxes stay in simCfg afterwards, so its owner must set them
// again before using it for another arrangement.
float Coarse(AntLevelConfig& simCfg, const BoxMutator::BoxList& boxes, std::span<const std::int32_t> seeds,
             std::int32_t maxClicks, std::int32_t processorCount)
{
    simCfg.boxes = boxes;
    const BatchRun batch = SimBatchRunner::Run(simCfg, seeds, maxClicks, SimPolicy::Random, false, {}, processorCount);
    return static_cast<float>(CountDeadlocked(batch.Records)) / static_cast<float>(seeds.size());
}

// Two lists get the same key when each column holds the same boxes in the same order, however the
// columns are interleaved in the list. Swapping two identical boxes therefore gives a known key. A
// column 0 with one box of colour 1 and 3 ants, no question mark, ConnectCol 2 and ConnectIdx 0
// reads "0:1/3/0~2-0,;".
std::string ArrangementKey(const BoxMutator::BoxList& boxes)
{
    // The ordered map puts the columns in ascending order, which makes the key independent of
    // which column's record comes first.
    std::map<std::int32_t, std::vector<const AntBoxConfig*>> columns;
    for (const auto& box : boxes) {
        if (box) {
            columns[box->col].push_back(&*box);
        }
    }
    std::string key;
    for (const auto& [col, list] : columns) {
        key += std::to_string(col) + ":";
        for (const AntBoxConfig* box : list) {
            key += std::to_string(box->color) + "/" + std::to_string(box->antCount) + "/" +
                   (box->IsQuestionMark ? "1" : "0") + "~" + std::to_string(box->ConnectCol) + "-" +
                   std::to_string(box->ConnectIdx) + ",";
        }
        key += ";";
    }
    return key;
}

// Reaching the budget exactly already counts as over.
bool OverBudget(IStopwatch& stopwatch, std::int32_t budgetMs)
{
    return stopwatch.ElapsedMilliseconds() >= static_cast<double>(budgetMs);
}

std::optional<BoxMutation> SamplePoolSwap(const BoxMutator::BoxList& boxes, std::int32_t poolDepth,
                                          AntLogic::Random& random)
{
    for (std::int32_t attempt = 0; attempt < MutationResampleLimit; ++attempt) {
        if (auto swap = BoxMutator::TrySwapInPool(&boxes, poolDepth, &random)) {
            return swap;
        }
    }
    return std::nullopt;
}

namespace {

// Calibration: what one run costs here turns the wall-clock budget into a run budget.
std::int32_t CalibratedRunBudget(const AntLevelConfig& cfg, const TuneRequest& req, IStopwatch& stopwatch,
                                 double& msPerRun)
{
    // This restart is also the zero point for the later OverBudget checks, so the time spent on
    // calibration comes out of the same budget.
    stopwatch.Restart();
    for (const std::int32_t seed : LevelSimulator::DeriveSeeds(req.MasterSeed, TunePlanner::CalibrationRuns)) {
        LevelSimulator::RunOne(cfg, seed, req.TargetClicks, SimPolicy::Random, false);
    }
    msPerRun = stopwatch.ElapsedMilliseconds() / TunePlanner::CalibrationRuns;
    // A run is priced at no less than 1 ms, and at least one run is granted. With 2000 ms, runs of
    // 8 ms give 250, runs of 0.4 ms give 2000, and runs of 5000 ms give 1.
    const double affordable = std::max(1.0, static_cast<double>(req.BudgetMs) / std::max(1.0, msPerRun));
    return static_cast<std::int32_t>(std::min(affordable, 2147483647.0));
}

// An arrangement of the climb with its coarse failure rate and the swap that made it.
struct Candidate {
    float Rate;
    std::string Description;
    BoxMutator::BoxList Boxes;
};

// One tuning call from the baseline on: the arrangement being climbed, the coarse readings taken so far
// (by arrangement), the runs spent and the planned total that progress reports name. Each phase
// returns false when the progress callback cancels.
struct TuneRun {
    // The request and the stopwatch are held by reference and must outlive this object. Tune fills
    // the members by position, so their order here must match its initializer.
    const TuneRequest& req;
    IStopwatch& stopwatch;
    std::int32_t processors = 0;
    std::int32_t plannedTotal = 0;
    std::int32_t runsUsed = 0;
    std::vector<std::int32_t> coarseSeeds;
    AntLogic::Random sampler;
    // A scratch level: Coarse leaves the boxes of the last candidate in it, whether or not that
    // candidate was accepted.
    AntLevelConfig working;
    BoxMutator::BoxList current;
    float currentRate = 0.0f;
    std::vector<std::string> edits{};
    // Holds rejected arrangements as well as accepted ones, so none is simulated twice and the
    // climb cannot return to an earlier one.
    std::unordered_map<std::string, float> cache{};

    float Target() const { return req.TargetFailureRate; }
    std::int32_t CoarseCount() const { return static_cast<std::int32_t>(coarseSeeds.size()); }

    bool Baseline()
    {
        currentRate = Coarse(working, current, coarseSeeds, req.TargetClicks, processors);
        // With the starting arrangement recorded, a swap of two identical boxes is recognised as
        // nothing new.
        cache.emplace(ArrangementKey(current), currentRate);
        runsUsed += CoarseCount();
        return Report(req, runsUsed, plannedTotal, "基线粗评");
    }

    // The best new swap of one round by coarse reading, none when no candidate was new.
    bool BestOfRound(std::optional<Candidate>& best)
    {
        // Attempts that yield no swap or a known arrangement use up their turn as well, so a round
        // may simulate fewer candidates than CandidatesPerRound.
        for (std::int32_t attempt = 0; attempt < req.CandidatesPerRound; ++attempt) {
            // Running out of time ends the round but is no cancellation: the best candidate so far
            // can still be accepted.
            if (OverBudget(stopwatch, req.BudgetMs)) {
                break;
            }
            const std::optional<BoxMutation> swap = SamplePoolSwap(current, req.PoolDepth, sampler);
            if (!swap) {
                continue;
            }
            // Each candidate is one swap away from the current arrangement, not from the previous
            // candidate.
            BoxMutator::BoxList candidate = BoxMutator::Apply(current, *swap);
            std::string key = ArrangementKey(candidate);
            if (cache.contains(key)) {
                continue;
            }
            const float rate = Coarse(working, candidate, coarseSeeds, req.TargetClicks, processors);
            cache.emplace(std::move(key), rate);
            runsUsed += CoarseCount();
            if (!Report(req, runsUsed, plannedTotal, "爬坡粗评")) {
                return false;
            }
            // On a tie the earlier candidate stays. With a target of 0.5, a rate of 0.25 followed
            // by 0.75 keeps the first.
            if (!best || Distance(rate, Target()) < Distance(best->Rate, Target())) {
                best = Candidate{rate, swap->Describe(), std::move(candidate)};
            }
        }
        return true;
    }

    // Climb: accept a round's best swap only when it strictly improves on the current arrangement.
    bool Climb(std::int32_t maxRounds)
    {
        // The counter moves only after an accepted swap, and any round without one ends the climb,
        // so there are at most maxRounds edits.
        for (std::int32_t round = 0; round < maxRounds;) {
            std::optional<Candidate> best;
            if (!BestOfRound(best)) {
                return false;
            }
            // An equal distance is not accepted either, so the gap to the target shrinks with each
            // edit.
            if (!best || Distance(best->Rate, Target()) >= Distance(currentRate, Target())) {
                break;
            }
            currentRate = best->Rate;
            current = std::move(best->Boxes);
            edits.push_back(std::move(best->Description));
            // The verdict allows the full tolerance on the final runs. Stopping at half of it
            // leaves room for the coarse reading to be off: with 0.1, the climb goes on until it
            // is within 0.05.
            if (Distance(currentRate, Target()) <= req.Tolerance / 2.0f) {
                break;
            }
            ++round;
        }
        return true;
    }

    // The working arrangement's runs on the final seeds, cut short by the wall clock if need be (a note
    // then says so).
    bool FinalRuns(const std::vector<std::int32_t>& finalSeeds, std::vector<SimRunRecord>& records,
                   std::vector<std::string>& notes)
    {
        // A stopped batch looks the same whether time ran out or the caller cancelled. This flag
        // tells the two apart.
        bool budgetStop = false;
        const auto progress = [&](std::int32_t done, std::int32_t) {
            // Time is checked first, so once it has run out the caller's callback is no longer
            // asked.
            if (OverBudget(stopwatch, req.BudgetMs)) {
                budgetStop = true;
                return false;
            }
            // The finished runs are added for display only; runsUsed itself grows once, after the
            // batch.
            return Report(req, runsUsed + done, plannedTotal, "终评");
        };
        BatchRun batch =
            SimBatchRunner::Run(working, finalSeeds, req.TargetClicks, SimPolicy::Random, false, progress, processors);
        if (batch.StoppedEarly && !budgetStop) {
            return false;
        }
        // After a stop by the clock these are the runs completed so far, and the verdict is based
        // on them.
        records = std::move(batch.Records);
        runsUsed += static_cast<std::int32_t>(records.size());
        if (budgetStop) {
            notes.push_back(AntLogic::Format("终评被墙钟打断,以已完成 {0} 局归档", records.size()));
        }
        return true;
    }

    // The outcome from the final records: the closest candidate without any or off the target, else
    // the greedy run on verifySeed decides between a hit and a veto.
    bool Verdict(const std::vector<SimRunRecord>& records, std::int32_t verifySeed, TuneResult& result,
                 std::string& verdictNote)
    {
        // No records means that no final run was planned or that time ran out before one finished.
        // The coarse rate then stands in, and FromCoarseOnly marks it as such.
        if (records.empty()) {
            result.Outcome = TuneOutcome::Closest;
            result.Boxes = current;
            result.FinalW = currentRate;
            result.FromCoarseOnly = true;
            verdictNote = "终评零局(墙钟),读数 = 粗评;池内换排可达极限,返回最接近候选";
            return true;
        }
        const auto finalRuns = static_cast<std::int32_t>(records.size());
        const float w = static_cast<float>(CountDeadlocked(records)) / static_cast<float>(finalRuns);
        result.FinalW = w;
        result.FinalRuns = finalRuns;
        // With 21 deadlocks in 50 runs, w is 0.42. Against a target of 0.5 that passes a tolerance
        // of 0.1 but not one of 0.05.
        if (Distance(w, Target()) > req.Tolerance) {
            result.Outcome = TuneOutcome::Closest;
            result.Boxes = current;
            verdictNote = AntLogic::Format("池内换排可达极限:|{0:F2}−{1:F2}| > {2:F2},返回最接近候选", w, Target(),
                                           req.Tolerance);
            return true;
        }
        // A rate on target does not show that the level can be won, so one greedy run has to win
        // it before the arrangement counts as a hit.
        SimRunRecord verify = LevelSimulator::RunOne(working, verifySeed, req.TargetClicks, SimPolicy::Greedy, true);
        runsUsed += 1;
        if (!Report(req, runsUsed, plannedTotal, "验证")) {
            return false;
        }
        // A veto leaves the result's boxes unset, so there is no arrangement to write back; the
        // click log is still filled in below.
        if (verify.FinalOutcome != SimOutcome::Won) {
            result.Outcome = TuneOutcome::Vetoed;
            verdictNote =
                AntLogic::Format("贪心验证局未通关(终态 {0}),否决不写回;可换搜索 seed 重试或手调", verify.FinalOutcome);
        } else {
            result.Outcome = TuneOutcome::Hit;
            result.Boxes = current;
        }
        result.VerificationClickLog = std::move(verify.ClickLog);
        return true;
    }
};

} // namespace

std::optional<TuneResult> Tune(const AntLevelConfig& cfg, const TuneRequest& req, const TuneEnvironment& env)
{
    Validate(&cfg, &req);
    const float target = req.TargetFailureRate;

    // The audited rate is trusted here without simulating anything, and the result carries no
    // boxes.
    if (Distance(req.AuditedFailureRate, target) <= req.Tolerance) {
        TuneResult result;
        result.Outcome = TuneOutcome::AlreadyGood;
        result.FinalW = req.AuditedFailureRate;
        result.FromCoarseOnly = true;
        result.Notes = "当前配置已在目标容差内(审计读数),无需改动";
        return result;
    }

    SteadyStopwatch systemStopwatch;
    // A caller can supply its own clock, which makes the time limits controllable; the local one
    // must live as long as the reference.
    IStopwatch& stopwatch = env.Stopwatch != nullptr ? *env.Stopwatch : systemStopwatch;
    double msPerRun = 0.0;
    const std::int32_t budgetRuns = CalibratedRunBudget(cfg, req, stopwatch, msPerRun);
    const TunePlan plan = TunePlanner::Plan(budgetRuns, req.MaxEdits, req.CoarseRunsPerCandidate,
                                            req.CandidatesPerRound, req.FinalRunsCap);
    // The extra run is the greedy verification, which the plan's total does not include.
    const std::int32_t plannedTotal = plan.TotalRuns + 1;
    std::vector<std::string> notes;
    notes.push_back(AntLogic::Format("本机标定 {0:F1}ms/局 → 局数预算 {1},计划:爬坡≤{2}轮 终评{3}局", msPerRun,
                                     budgetRuns, plan.MaxRounds, plan.FinalRuns));
    // Calibration runs count as used, so progress does not start from zero.
    const std::int32_t runsUsed = TunePlanner::CalibrationRuns;
    if (!Report(req, runsUsed, plannedTotal, "标定")) {
        return std::nullopt;
    }

    // Without a climb there would be nothing new to evaluate, so the result gives back the audited
    // rate and no boxes.
    if (plan.MaxRounds == 0) {
        TuneResult result;
        result.Outcome = TuneOutcome::Closest;
        result.FromCoarseOnly = true;
        result.FinalW = req.AuditedFailureRate;
        result.RunsUsed = runsUsed;
        result.Notes = JoinNotes(JoinAll(notes), "预算不足以爬坡(无爬坡即无终评对象,不空跑;读数回传审计值)");
        return result;
    }

    // Every candidate is judged on the same runs: the coarse seeds are a prefix of the final ones.
    AntLogic::Random sampler(static_cast<std::uint32_t>(LevelSimulator::DeriveSeeds(req.SearchSeed, 1)[0]));
    // One list is derived at full length and later cut to the planned size, so the number of final
    // runs does not change which seeds come first.
    const std::vector<std::int32_t> master = LevelSimulator::DeriveSeeds(req.MasterSeed, req.FinalRunsCap);
    TuneRun run{req,
                stopwatch,
                env.ProcessorCount,
                plannedTotal,
                runsUsed,
                SeedPrefix(master, req.CoarseRunsPerCandidate),
                sampler,
                WithBoxes(cfg, *cfg.boxes),
                CloneBoxes(*cfg.boxes)};
    if (!run.Baseline()) {
        return std::nullopt;
    }
    // A baseline already within half the tolerance skips the climb, and the unchanged arrangement
    // goes to the final runs.
    if (Distance(run.currentRate, target) > req.Tolerance / 2.0f && !run.Climb(plan.MaxRounds)) {
        return std::nullopt;
    }

    // Final evaluation on the final seeds, then the verdict.
    run.working.boxes = run.current;
    std::vector<SimRunRecord> records;
    // With no final runs planned, the records stay empty and the verdict falls back on the coarse
    // rate.
    if (plan.FinalRuns >= 1 && !run.FinalRuns(SeedPrefix(master, plan.FinalRuns), records, notes)) {
        return std::nullopt;
    }
    TuneResult result;
    result.Edits = run.edits;
    std::string verdictNote;
    // The verification reuses the first master seed, which exists because Validate requires
    // FinalRunsCap to be at least 1.
    if (!run.Verdict(records, master[0], result, verdictNote)) {
        return std::nullopt;
    }
    result.Notes = JoinNotes(JoinAll(notes), verdictNote);
    result.RunsUsed = run.runsUsed;
    return result;
}

} // namespace DifficultyTuner
