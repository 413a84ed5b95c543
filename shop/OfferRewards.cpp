/*
 * Adds a reward text to a running map, all or nothing. The sums are built in a copy that replaces
 * the caller's map only after every entry fits, so several texts can be merged in turn and a
 * failed one leaves no half-added counts.
 */
#include "shop/OfferRewards.h"

#include "foundation/tools/RewardTools.h"

#include "engine/log/Log.h"

#include <limits>
#include <string>

namespace OfferRewards {

bool Merge(std::optional<std::string_view> text, ItemCountMap& rewards, const char* tag)
{
    std::optional<std::vector<PropData>> entries;
    try {
        entries = RewardTools::ParseRewards(text);
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("[") + tag + "] the rewards \"" + std::string(text.value_or("")) +
                             "\" do not read: " + error.what());
        return false;
    }
    if (!entries) {
        return true;
    }
    ItemCountMap merged = rewards;
    for (const PropData& entry : *entries) {
        // The sum is taken in 64 bits so it can be tested before narrowing: 2147483647 plus 1
        // gives 2147483648 here and is refused.
        const std::int64_t sum =
            static_cast<std::int64_t>(merged[static_cast<std::int32_t>(entry.propsId)]) + entry.count;
        if (sum < 0 || sum > std::numeric_limits<std::int32_t>::max()) {
            engine::Log::Warning(std::string("[") + tag + "] the rewards \"" + std::string(*text) +
                                 "\" add up past a count");
            return false;
        }
        merged[static_cast<std::int32_t>(entry.propsId)] = static_cast<std::int32_t>(sum);
    }
    rewards = std::move(merged);
    return true;
}

} // namespace OfferRewards
