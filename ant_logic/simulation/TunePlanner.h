#pragma once

#include <cstdint>

// How a tuning call spends its run budget: runs per coarse estimate, candidates per round, rounds of
// climbing, final runs, and the total with the calibration and the baseline.
struct TunePlan {
    std::int32_t CoarseRunsPerCandidate = 0;
    std::int32_t CandidatesPerRound = 0;
    std::int32_t MaxRounds = 0;
    std::int32_t FinalRuns = 0;
    std::int32_t TotalRuns = 0;
};

// Turns a run budget into a plan that never climbs unless enough final runs remain after the climb.
namespace TunePlanner {

inline constexpr std::int32_t CalibrationRuns = 3;
inline constexpr std::int32_t CoarseRunsPerCandidate = 8;
inline constexpr std::int32_t CandidatesPerRound = 4;
inline constexpr std::int32_t FinalRunsCap = 100;
inline constexpr std::int32_t FinalRunsFloor = 50;

// Throws an argument-out-of-range error naming the first bad argument, in parameter order.
TunePlan Plan(std::int32_t budgetRuns, std::int32_t maxEdits, std::int32_t coarseRunsPerCandidate,
              std::int32_t candidatesPerRound, std::int32_t finalRunsCap);

} // namespace TunePlanner
