#pragma once

#include "ant_logic/simulation/SimBotView.h"
#include "ant_logic/simulation/SimRunRecord.h"

#include <cstdint>

namespace AntLogic {
class Random;
}

// The simulated player's choice of column.
namespace SimPlayerBot {

// Sequential: the first clickable column. Greedy: uniformly among the clickable columns whose head
// colour already stands in a slot, or among all of them when none does. Random (and any other value):
// uniformly among all. -1 when there is nothing to tap.
std::int32_t Pick(SimPolicy policy, const SimBotView& view, AntLogic::Random& random);

} // namespace SimPlayerBot
