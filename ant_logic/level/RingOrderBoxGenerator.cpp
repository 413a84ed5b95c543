/*
 * Collects ants per colour and picture ring, then cuts them into boxes dealt over the columns in
 * turn. Generate groups rings into layers, folds inner layers into their outer neighbour while the
 * estimated box count is too high, and runs SplitOnTiers on what remains. Estimate uses that same
 * split, so the estimated count equals the number of boxes finally made. TierList must run before
 * SplitOnTiers, whose searches rely on a sorted, non-empty list; SplitByRange does this for
 * outside callers.
 */
#include "ant_logic/level/RingOrderBoxGenerator.h"

#include "ant_logic/game/ModelErrors.h"

#include <algorithm>
#include <map>
#include <string>

namespace RingOrderBoxGenerator {

namespace {

using ColorTotals = std::map<int, std::int64_t>;

bool IsTier(const std::vector<int>& tiers, std::int64_t v)
{
    // Both sides are widened to 64 bits, so a rest beyond the int range is compared as it is and
    // not narrowed.
    return std::binary_search(tiers.begin(), tiers.end(), v, [](auto a, auto b) {
        return static_cast<std::int64_t>(a) < static_cast<std::int64_t>(b);
    });
}

// The split on a tier list that is already sorted, distinct and at least 1.
std::vector<int> SplitOnTiers(std::int64_t c, const std::vector<int>& tiers)
{
    std::vector<int> out;
    if (c < 1) {
        return out;
    }
    const std::int64_t lo = tiers.front();
    const std::int64_t hi = tiers.back();
    std::int64_t r = c;
    // With tiers 5 to 30 in steps of 5, 37 takes 5 first, because 30 would leave 7, which is
    // neither a tier nor below 5; 32 then gives 30 and the final 2.
    while (r > hi) {
        // Every tier is below r here; the smallest one always qualifies or leaves more than hi, so the
        // fallback only guards the loop's progress.
        std::int64_t take = hi;
        for (auto it = tiers.rbegin(); it != tiers.rend(); ++it) {
            const std::int64_t rest = r - *it;
            if (rest > hi || IsTier(tiers, rest) || rest < lo) {
                take = *it;
                break;
            }
        }
        out.push_back(static_cast<int>(take));
        r -= take;
    }
    if (IsTier(tiers, r) || r < lo) {
        out.push_back(static_cast<int>(r));
        return out;
    }
    // The largest tier that leaves less than lo.
    for (auto it = tiers.rbegin(); it != tiers.rend(); ++it) {
        // With the same tiers, 17 becomes 15 and 2.
        if (*it < r && *it > r - lo) {
            out.push_back(*it);
            out.push_back(static_cast<int>(r - *it));
            return out;
        }
    }
    // A gap in the list can leave no such tier: with tiers 5 and 20, 17 stays one box.
    out.push_back(static_cast<int>(r));
    return out;
}

std::string Text(int v) { return std::to_string(v); }

// Distance of a cell to the nearest edge; a cell outside the grid counts as the outer ring.
std::int64_t RingOf(const AntLevelConfig& cfg, std::int64_t r, std::int64_t c)
{
    // In a grid of 10 rows and 8 columns, cell (3, 6) gives min(3, 6, 6, 1) = 1; a negative result
    // for an outside cell is raised to 0 below.
    const std::int64_t ring =
        std::min({r, std::int64_t{cfg.pixelRows} - 1 - r, c, std::int64_t{cfg.pixelCols} - 1 - c});
    return std::max<std::int64_t>(ring, 0);
}

std::size_t Estimate(const ColorTotals& layer, const std::vector<int>& tiers)
{
    std::size_t n = 0;
    for (const auto& [color, ants] : layer) {
        n += SplitOnTiers(ants, tiers).size();
    }
    return n;
}

} // namespace

std::vector<int> TierList(std::span<const int> range)
{
    std::vector<int> tiers(range.begin(), range.end());
    // Sorting comes first because unique drops adjacent duplicates only.
    std::sort(tiers.begin(), tiers.end());
    tiers.erase(std::unique(tiers.begin(), tiers.end()), tiers.end());
    return tiers;
}

std::vector<int> SplitByRange(std::int64_t c, std::span<const int> range)
{
    const std::vector<int> tiers = TierList(range);
    if (tiers.empty()) {
        throw AntLogic::ArgumentError("AntRange 不能为空", "range");
    }
    if (tiers.front() < 1) {
        throw AntLogic::ArgumentError("AntRange 档位必须 ≥ 1", "range");
    }
    return SplitOnTiers(c, tiers);
}

std::vector<AntBoxConfig> Generate(const AntLevelConfig& cfg, const Params& p)
{
    if (p.BoxColumns < 1) {
        throw AntLogic::ArgumentOutOfRangeError("p", Text(p.BoxColumns), "BoxColumns 必须 ≥ 1");
    }
    if (p.AntRange.empty()) {
        throw AntLogic::ArgumentError("AntRange 不能为空", "p");
    }
    if (p.LayerCount < 1) {
        throw AntLogic::ArgumentOutOfRangeError("p", Text(p.LayerCount), "LayerCount 必须 ≥ 1");
    }
    const std::vector<int> tiers = TierList(p.AntRange);
    if (tiers.front() < 1) {
        throw AntLogic::ArgumentError("AntRange 档位必须 ≥ 1", "p");
    }

    // Layer number -> colour -> ants; only layers that receive a colour exist, outermost first.
    std::map<std::int64_t, ColorTotals> byLayer;
    if (cfg.pixels) {
        for (const auto& pixel : *cfg.pixels) {
            if (pixel && pixel->color != 0) {
                // With LayerCount 3, rings 0 to 2 form layer 0 and rings 3 to 5 form layer 1.
                byLayer[RingOf(cfg, pixel->r, pixel->c) / p.LayerCount][pixel->color] += 1;
            }
        }
    }
    if (cfg.bigBlocks) {
        for (const auto& block : *cfg.bigBlocks) {
            if (!block || block->color == 0 || !block->cells || block->cells->empty()) {
                continue;
            }
            // A block counts whole, with its hp as ants, in the layer of its outermost cell.
            std::int64_t ring = RingOf(cfg, block->cells->front().r, block->cells->front().c);
            for (const PixelRef& cell : *block->cells) {
                ring = std::min(ring, RingOf(cfg, cell.r, cell.c));
            }
            byLayer[ring / p.LayerCount][block->color] += block->hp;
        }
    }

    std::vector<ColorTotals> layers;
    std::vector<std::size_t> estimates;
    for (auto& [layer, totals] : byLayer) {
        estimates.push_back(Estimate(totals, tiers));
        layers.push_back(std::move(totals));
    }
    std::size_t sum = 0;
    for (const std::size_t e : estimates) {
        sum += e;
    }
    // Merge the innermost layer outward while there are too many boxes.
    while (layers.size() >= 2 && static_cast<std::int64_t>(sum) > p.MaxBoxes) {
        ColorTotals inner = std::move(layers.back());
        layers.pop_back();
        sum -= estimates.back();
        estimates.pop_back();
        for (const auto& [color, ants] : inner) {
            layers.back()[color] += ants;
        }
        sum -= estimates.back();
        // The merged layer is split afresh because box counts do not simply add up: 12 (10 + 2)
        // and 8 (5 + 3) of one colour make four boxes, but together 20 makes one.
        estimates.back() = Estimate(layers.back(), tiers);
        sum += estimates.back();
    }

    std::vector<AntBoxConfig> out;
    // Runs on across layers, so with 3 columns boxes 0, 3 and 6 land in column 0 and the outermost
    // colours stay in front.
    std::int64_t i = 0;
    for (const ColorTotals& layer : layers) {
        for (const auto& [color, ants] : layer) {
            for (const int count : SplitOnTiers(ants, tiers)) {
                AntBoxConfig box;
                box.col = static_cast<int>(i % p.BoxColumns);
                box.antCount = count;
                box.color = color;
                out.push_back(box);
                ++i;
            }
        }
    }
    // Column 0's boxes first, each column front first.
    std::stable_sort(out.begin(), out.end(),
                     [](const AntBoxConfig& a, const AntBoxConfig& b) { return a.col < b.col; });
    return out;
}

} // namespace RingOrderBoxGenerator
