#pragma once

#include "ant_logic/level/AntLevelConfig.h"
#include "ant_logic/simulation/LevelSimulator.h"
#include "ant_logic/simulation/SimRunRecord.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// How a tuning call ended.
enum class TuneOutcome : std::int32_t {
    // Within tolerance and verified.
    Hit = 0,
    // The best arrangement found, or no result at all.
    Closest = 1,
    // Within tolerance, but the greedy verification run did not clear the level.
    Vetoed = 2,
    // The audited rate is already within tolerance.
    AlreadyGood = 3,
};

// The name ("Hit", ...), or the number for a value outside the enumeration.
std::string ToString(TuneOutcome outcome);

// Where a tuning call stands: runs used so far, runs planned, and the phase ("标定", "基线粗评",
// "爬坡粗评", "终评" or "验证").
struct TuneProgress {
    std::int32_t RunsUsed = 0;
    std::int32_t PlannedRuns = 0;
    std::string Phase;
};

// What the designer asks of the tuner: the failure rate wanted after TargetClicks taps, within
// Tolerance, in at most MaxEdits swaps and BudgetMs of wall-clock time.
struct TuneRequest {
    std::int32_t TargetClicks = LevelSimulator::DefaultN;
    float TargetFailureRate = 0;
    float Tolerance = 0.1f;
    std::int32_t MaxEdits = 2;
    std::int32_t BudgetMs = 20000;
    std::int32_t SearchSeed = 0;
    std::int32_t PoolDepth = 4;
    std::int32_t CoarseRunsPerCandidate = 8;
    std::int32_t CandidatesPerRound = 4;
    std::int32_t FinalRunsCap = 100;
    float AuditedFailureRate = 0;
    std::int32_t MasterSeed = LevelSimulator::DefaultMasterSeed;
    // Called on the calling thread; false cancels the call.
    std::function<bool(const TuneProgress&)> Progress;
};

// What a tuning call found. Boxes is a new list for the caller to write back, or none.
struct TuneResult {
    TuneOutcome Outcome = TuneOutcome::Closest;
    std::optional<std::vector<std::optional<AntBoxConfig>>> Boxes;
    float FinalW = 0;
    std::int32_t FinalRuns = 0;
    bool FromCoarseOnly = false;
    std::vector<std::string> Edits;
    std::string Notes;
    std::int32_t RunsUsed = 0;
    std::optional<std::vector<SimClick>> VerificationClickLog;
};
