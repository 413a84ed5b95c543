/*
 * Turns a level's ant totals per colour into boxes in two stages. Generate first gets each
 * colour's pieces from RingOrderBoxGenerator::SplitByRange, then repeatedly replaces one randomly
 * drawn piece by two smaller tiers, so a colour's sum stays the same while the count grows by one.
 * AssignRandomColumns then draws the columns from the same AntLogic::Random, so the order and
 * number of draws are part of the result: an extra draw in between changes the boxes that a seed
 * gives.
 */
#include "ant_logic/level/RandomBoxGenerator.h"

#include "ant_logic/game/ModelErrors.h"
#include "ant_logic/game/Random.h"
#include "ant_logic/level/CarryCost.h"
#include "ant_logic/level/RingOrderBoxGenerator.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

namespace RandomBoxGenerator {

namespace {

// One colour's pieces, in list order.
struct ColorPieces {
    int Color = 0;
    std::vector<int> Pieces;
};

// A piece that may be split: its colour's place in the list and its value.
struct Candidate {
    std::size_t ColorIndex = 0;
    int Value = 0;
};

// For every tier v: the tiers a < v, ascending, whose rest v - a is a tier too (none: v is never split).
std::map<int, std::vector<int>> SplitOptions(const std::vector<int>& tiers)
{
    // With tiers 5, 10, 15 this gives 10 -> {5} and 15 -> {5, 10}; 5 gets no key. binary_search
    // needs the ascending order that TierList gives.
    std::map<int, std::vector<int>> options;
    for (const int v : tiers) {
        for (const int a : tiers) {
            if (a < v && std::binary_search(tiers.begin(), tiers.end(), v - a)) {
                options[v].push_back(a);
            }
        }
    }
    return options;
}

} // namespace

std::vector<AntBoxConfig> Generate(const AntLevelConfig& cfg, const Params& p)
{
    if (p.BoxColumns < 1) {
        throw AntLogic::ArgumentOutOfRangeError("p", std::to_string(p.BoxColumns), "BoxColumns 必须 ≥ 1");
    }
    if (p.AntRange.empty()) {
        throw AntLogic::ArgumentError("AntRange 不能为空", "p");
    }
    if (p.MaxBoxes < 1) {
        throw AntLogic::ArgumentOutOfRangeError("p", std::to_string(p.MaxBoxes), "MaxBoxes 必须 ≥ 1");
    }
    const std::vector<int> tiers = RingOrderBoxGenerator::TierList(p.AntRange);
    if (tiers.front() < 1) {
        throw AntLogic::ArgumentError("AntRange 档位必须 ≥ 1", "p");
    }

    AntLogic::Random rng(static_cast<std::uint32_t>(p.Seed));

    std::vector<ColorPieces> colors;
    std::int64_t n = 0;
    for (const auto& [color, ants] : CarryCost::ByColor(cfg)) {
        colors.push_back(ColorPieces{color, RingOrderBoxGenerator::SplitByRange(ants, tiers)});
        n += static_cast<std::int64_t>(colors.back().Pieces.size());
    }

    const std::map<int, std::vector<int>> options = SplitOptions(tiers);
    std::vector<Candidate> candidates;
    // Each pass adds one piece, so MaxBoxes stops the splitting but does not cut down a first
    // split that is already larger.
    while (n < p.MaxBoxes) {
        // Every occurrence counts, so a value held by several pieces is drawn more often.
        candidates.clear();
        for (std::size_t ci = 0; ci < colors.size(); ++ci) {
            for (const int v : colors[ci].Pieces) {
                // A remainder that is not a tier has no key here, so it stays whole.
                if (options.contains(v)) {
                    candidates.push_back(Candidate{ci, v});
                }
            }
        }
        if (candidates.empty()) {
            break;
        }
        const Candidate pick = candidates[static_cast<std::size_t>(rng.Next(static_cast<int>(candidates.size())))];
        const std::vector<int>& ways = options.at(pick.Value);
        const int d = ways[static_cast<std::size_t>(rng.Next(static_cast<int>(ways.size())))];
        std::vector<int>& pieces = colors[pick.ColorIndex].Pieces;
        // Equal values are interchangeable, so removing the first match is enough; 30 drawn with d
        // = 10 is replaced by 10 and 20 at the end of the list.
        pieces.erase(std::find(pieces.begin(), pieces.end(), pick.Value));
        pieces.push_back(d);
        pieces.push_back(pick.Value - d);
        ++n;
    }

    std::vector<AntBoxConfig> boxes;
    boxes.reserve(static_cast<std::size_t>(n));
    for (const ColorPieces& color : colors) {
        for (const int count : color.Pieces) {
            AntBoxConfig box;
            box.antCount = count;
            box.color = color.Color;
            boxes.push_back(box);
        }
    }
    return AssignRandomColumns(std::move(boxes), p.BoxColumns, rng);
}

std::vector<AntBoxConfig> AssignRandomColumns(std::vector<AntBoxConfig> boxes, int boxColumns, AntLogic::Random& rng)
{
    // Columns are drawn before sorting, so the draws follow the incoming order; boxes A, B, C with
    // columns 2, 0, 2 come back as B, A, C.
    for (AntBoxConfig& box : boxes) {
        box.col = rng.Next(boxColumns);
    }
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const AntBoxConfig& a, const AntBoxConfig& b) { return a.col < b.col; });
    return boxes;
}

} // namespace RandomBoxGenerator
