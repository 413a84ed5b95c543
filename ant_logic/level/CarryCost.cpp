/*
 * Adds up, colour by colour, what the sources in ColorSourceMeta::All contribute; a colour's total
 * starts at 0 when first seen.
 */
#include "ant_logic/level/CarryCost.h"

#include "ant_logic/level/ColorSourceMeta.h"

namespace CarryCost {

std::map<int, std::int64_t> ByColor(const AntLevelConfig& cfg)
{
    std::map<int, std::int64_t> totals;
    for (const IColorSource* source : ColorSourceMeta::All()) {
        for (const auto& [color, amount] : source->Contributions(cfg)) {
            totals[color] += amount;
        }
    }
    return totals;
}

} // namespace CarryCost
