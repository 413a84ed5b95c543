#pragma once

#include "ant_logic/level/AntLevelConfig.h"

#include <cstdint>
#include <span>
#include <vector>

// Deterministic boxes from a finished picture: the front boxes of every column carry the colours of the
// picture's outer rings, later boxes the colours further in. Also the tier split both box generators use.
namespace RingOrderBoxGenerator {

// What the ring-order generator makes.
struct Params {
    int BoxColumns = 3;                               // boxes are dealt to columns 0 .. BoxColumns - 1 in turn
    int MaxBoxes = 20;                                // box count above which inner layers merge outward
    std::vector<int> AntRange{5, 10, 15, 20, 25, 30}; // allowed ant counts of one box
    int LayerCount = 3;                               // consecutive rings that form one layer
};

// The tier list of an ant range: duplicates removed, ascending.
std::vector<int> TierList(std::span<const int> range);

// The ant counts of boxes that carry exactly c ants between them, every one but the last a tier; empty
// when c < 1. The range is read as its tier list; an empty range or a tier below 1 throws
// AntLogic::ArgumentError (parameter "range").
std::vector<int> SplitByRange(std::int64_t c, std::span<const int> range);

// New boxes (col, antCount and color set, every other field at its default) for the record's pixels and
// big blocks, ring layer by ring layer, outermost first, grouped by column. Reads the record only and
// draws no random numbers. Bad parameters throw AntLogic::ArgumentError or
// AntLogic::ArgumentOutOfRangeError (parameter "p") before anything is computed.
std::vector<AntBoxConfig> Generate(const AntLevelConfig& cfg, const Params& p);

} // namespace RingOrderBoxGenerator
