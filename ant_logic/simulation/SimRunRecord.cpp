/*
 * Turns run outcomes and policies into text.
 */
#include "ant_logic/simulation/SimRunRecord.h"

std::string ToString(SimOutcome outcome)
{
    switch (outcome) {
    case SimOutcome::Won: return "Won";
    case SimOutcome::Deadlocked: return "Deadlocked";
    case SimOutcome::Frozen: return "Frozen";
    }
    // Reached only by a value cast from outside the enumeration, so 7 gives "7". Without a default
    // case, compilers can warn when a new enumerator is not handled.
    return std::to_string(static_cast<std::int32_t>(outcome));
}

std::string ToString(SimPolicy policy)
{
    switch (policy) {
    case SimPolicy::Random: return "Random";
    case SimPolicy::Greedy: return "Greedy";
    case SimPolicy::Sequential: return "Sequential";
    }
    return std::to_string(static_cast<std::int32_t>(policy));
}
