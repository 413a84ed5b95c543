#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How a simulated run ended: won, deadlocked, or frozen (not over, with no ant moving and no ant leaving
// a box for a while).
enum class SimOutcome : std::int32_t { Won = 0, Deadlocked = 1, Frozen = 2 };

// How the bot chooses the column it taps.
enum class SimPolicy : std::int32_t { Random = 0, Greedy = 1, Sequential = 2 };

// The name ("Won", "Random", ...), or the number for a value outside the enumeration.
std::string ToString(SimOutcome outcome);
std::string ToString(SimPolicy policy);

// One logged tap: its 1-based place in the log, the column, and the game time of the tap.
struct SimClick {
    std::int32_t Step = 0;
    std::int32_t Column = 0;
    float Time = 0;
};

// The result of one simulated run.
struct SimRunRecord {
    // Every successful tap, the greedy continuation's included.
    std::vector<SimClick> ClickLog;
    // The outcome when the tap budget was used up or the run otherwise stopped.
    SimOutcome Outcome = SimOutcome::Frozen;
    // The outcome after the greedy continuation; Outcome when none ran.
    SimOutcome FinalOutcome = SimOutcome::Frozen;
    bool WonWithinN = false;
    // The tap count of a deadlocked run, else -1.
    std::int32_t DeathClicks = -1;
    // Successful taps before the continuation.
    std::int32_t TotalClicks = 0;
    // Ticks simulated in all, the continuation's included.
    std::int32_t SimTicks = 0;
};
