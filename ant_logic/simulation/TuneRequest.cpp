/*
 * Turns a tuning outcome into its name; a value the switch does not match, such as 7, becomes "7".
 */
#include "ant_logic/simulation/TuneRequest.h"

std::string ToString(TuneOutcome outcome)
{
    switch (outcome) {
    case TuneOutcome::Hit: return "Hit";
    case TuneOutcome::Closest: return "Closest";
    case TuneOutcome::Vetoed: return "Vetoed";
    case TuneOutcome::AlreadyGood: return "AlreadyGood";
    }
    return std::to_string(static_cast<std::int32_t>(outcome));
}
