#pragma once

#include "ant_logic/simulation/SimRunRecord.h"

#include <cstdint>
#include <vector>

// The aggregate of one policy's runs.
struct SimBatchResult {
    std::int32_t RunCount = 0;
    // Deadlocked runs / runs.
    float FailureRate = 0;
    // Runs whose Outcome is Won / runs.
    float WinWithinNRate = 0;
    // Of the runs that did not deadlock, the share whose FinalOutcome is Won; 0 when all deadlocked.
    float PostNClearRate = 0;
    // Deadlocked runs by their tap count; maxClicks + 1 entries.
    std::vector<std::int32_t> DeathClickHistogram;
    std::vector<SimRunRecord> Runs;

    // The clamped Wilson 95 % half width of FailureRate; throws for an empty batch.
    float FailureRateCi95Half() const;
};
