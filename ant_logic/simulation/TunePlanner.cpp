/*
 * Splits a run budget into calibration, one baseline estimate, climbing rounds and final runs. The
 * arguments are checked first; then the runs left after the fixed costs decide how many rounds fit
 * without cutting into the final floor.
 */
#include "ant_logic/simulation/TunePlanner.h"

#include "ant_logic/game/ModelErrors.h"

#include <algorithm>
#include <string>

namespace TunePlanner {

namespace {

void Require(bool ok, const char* param, std::int32_t value, const char* message)
{
    if (!ok) {
        throw AntLogic::ArgumentOutOfRangeError(param, std::to_string(value), message);
    }
}

} // namespace

TunePlan Plan(std::int32_t budgetRuns, std::int32_t maxEdits, std::int32_t coarseRunsPerCandidate,
              std::int32_t candidatesPerRound, std::int32_t finalRunsCap)
{
    Require(budgetRuns > 0, "budgetRuns", budgetRuns, "预算局数必须 > 0");
    Require(maxEdits >= 0, "maxEdits", maxEdits, "最大改动数必须 ≥ 0");
    Require(coarseRunsPerCandidate > 0, "coarseRunsPerCandidate", coarseRunsPerCandidate, "粗评局数必须 ≥ 1");
    Require(candidatesPerRound > 0, "candidatesPerRound", candidatesPerRound, "每轮候选数必须 ≥ 1");
    Require(finalRunsCap > 0, "finalRunsCap", finalRunsCap, "终评局数上限必须 ≥ 1");

    // In 64 bits: a request's fields are outside input and their products may not fit in 32.
    const std::int64_t floor = std::min<std::int64_t>(FinalRunsFloor, finalRunsCap);
    // The single coarse estimate taken off here is the baseline, counted again in TotalRuns.
    const std::int64_t left =
        static_cast<std::int64_t>(budgetRuns) - (static_cast<std::int64_t>(coarseRunsPerCandidate) + CalibrationRuns);
    const std::int64_t perRound = static_cast<std::int64_t>(coarseRunsPerCandidate) * candidatesPerRound;
    // perRound is 64-bit, so the sum below is too.

    TunePlan plan;
    plan.CoarseRunsPerCandidate = coarseRunsPerCandidate;
    plan.CandidatesPerRound = candidatesPerRound;
    // If the floor cannot be kept or no round fits, MaxRounds and FinalRuns both stay 0.
    if (left >= floor) {
        const std::int64_t rounds =
            std::min<std::int64_t>(maxEdits, std::max<std::int64_t>(0, (left - floor) / perRound));
        if (rounds > 0) {
            plan.MaxRounds = static_cast<std::int32_t>(rounds);
            // Runs that do not fill a round go to the final runs, up to the cap. Budget 200, 5
            // edits, 8 runs, 4 candidates and cap 100 leave 189; (189 - 50) / 32 gives 4 rounds,
            // 189 - 128 gives 61 final runs, and the total is 200.
            plan.FinalRuns = static_cast<std::int32_t>(std::min<std::int64_t>(left - perRound * rounds, finalRunsCap));
        }
    }
    plan.TotalRuns = static_cast<std::int32_t>(perRound * plan.MaxRounds + coarseRunsPerCandidate + plan.FinalRuns +
                                               CalibrationRuns);
    return plan;
}

} // namespace TunePlanner
