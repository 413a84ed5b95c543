#pragma once

#include "ant_logic/level/AntLevelConfig.h"

#include <vector>

namespace AntLogic {
class Random;
}

// Random boxes for a finished level: every colour's ants (all colour sources) split into tiers, pieces
// split further at random up to a box count, and each box given a random column.
namespace RandomBoxGenerator {

// What the random generator makes.
struct Params {
    int BoxColumns = 3;                               // every box gets a column in 0 .. BoxColumns - 1
    int MaxBoxes = 20;                                // box count up to which pieces are split further
    std::vector<int> AntRange{5, 10, 15, 20, 25, 30}; // allowed ant counts of one box
    int Seed = 0;                                     // seed of the call's own generator
};

// New boxes (col, antCount and color set, every other field at its default) whose ants of every colour add
// up to CarryCost::ByColor; the same record, parameters and seed give the same boxes. The generator is
// AntLogic::Random seeded with the seed's 32-bit pattern. Bad parameters throw AntLogic::ArgumentError or
// AntLogic::ArgumentOutOfRangeError (parameter "p") before anything is computed.
std::vector<AntBoxConfig> Generate(const AntLevelConfig& cfg, const Params& p);

// Gives every box, in order, the column Next(boxColumns) and returns them grouped by column (column 0's
// boxes first, each column in the boxes' order).
std::vector<AntBoxConfig> AssignRandomColumns(std::vector<AntBoxConfig> boxes, int boxColumns, AntLogic::Random& rng);

} // namespace RandomBoxGenerator
