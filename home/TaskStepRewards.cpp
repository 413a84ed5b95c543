/*
 * Turns reward text into item counts, summing into a map that the caller may already have filled.
 * Read is AddTo on an empty map, so both follow the same rules. For example, "1:5#2:3#1:4" gives 9
 * of id 1 and 3 of id 2.
 */
#include "home/TaskStepRewards.h"

#include "engine/log/Log.h"
#include "foundation/tools/TextConvert.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

std::optional<std::int32_t> Number(std::string_view text) { return TextConvert::ParseInteger<std::int32_t>(text); }

} // namespace

ItemCountMap TaskStepRewards::Read(std::string_view reward)
{
    ItemCountMap result;
    AddTo(result, reward);
    return result;
}

void TaskStepRewards::AddTo(ItemCountMap& sum, std::string_view reward)
{
    // Without this return the loop would run once on an empty entry and log a warning.
    if (reward.empty()) {
        return;
    }
    std::size_t start = 0;
    // The bound includes the size itself, so text ending in "#" yields one last empty entry, which
    // is warned about and skipped.
    while (start <= reward.size()) {
        const std::size_t end = std::min(reward.find('#', start), reward.size());
        const std::string_view entry = reward.substr(start, end - start);
        start = end + 1;
        const std::size_t colon = entry.find(':');
        const std::optional<std::int32_t> id =
            colon == std::string_view::npos ? std::nullopt : Number(entry.substr(0, colon));
        const std::optional<std::int32_t> count =
            colon == std::string_view::npos ? std::nullopt : Number(entry.substr(colon + 1));
        if (!id || !count) {
            engine::Log::Warning("[Task] skipped reward entry \"" + std::string(entry) + "\" of \"" +
                                 std::string(reward) + "\"");
            continue;
        }
        auto it = sum.find(*id);
        if (it == sum.end()) {
            sum[*id] = *count;
        } else {
            // The sum is taken in 64 bits and clamped, because a 32-bit signed overflow would be
            // undefined behaviour.
            const std::int64_t total = static_cast<std::int64_t>(it->second) + *count;
            it->second = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                total, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        }
    }
}
