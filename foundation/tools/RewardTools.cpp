/*
 * Turns a reward text into item records: the text is cut at semicolons, each entry at its commas,
 * and the first two pieces become id and count. One bad entry throws out of the whole parse, so no
 * partial list is returned.
 */
#include "foundation/tools/RewardTools.h"

#include "foundation/tools/StringTools.h"
#include "foundation/tools/TextConvert.h"

#include <string>

namespace RewardTools {

namespace {

// Reports the whole entry rather than the failing piece, so the message shows where in the text it
// went wrong.
std::int32_t ReadNumber(std::string_view piece, std::string_view entry, std::string_view what)
{
    const auto value = TextConvert::ParseInteger<std::int32_t>(piece);
    if (!value) {
        throw FlatTextError::About("reward text", what, entry);
    }
    return *value;
}

} // namespace

std::optional<std::vector<PropData>> ParseRewards(std::optional<std::string_view> rewarStr)
{
    // Absent and empty differ: an empty text splits into one empty entry, which is skipped, and
    // gives a present list of size 0.
    if (!rewarStr) {
        return std::nullopt;
    }
    std::vector<PropData> rewards;
    for (const std::string_view entry : StringTools::detail::SplitKeepEmpty(*rewarStr, ';')) {
        if (entry.empty()) {
            continue;
        }
        const auto pieces = StringTools::detail::SplitKeepEmpty(entry, ',');
        // Pieces past the second are ignored: "5,1,9" gives item 5, count 1.
        if (pieces.size() < 2) {
            throw FlatTextError::About("reward text", "entry without \",\"", entry);
        }
        const std::int32_t id = ReadNumber(pieces[0], entry, "bad item id");
        const std::int32_t count = ReadNumber(pieces[1], entry, "bad count");
        rewards.emplace_back(id, count);
    }
    return rewards;
}

std::optional<std::vector<PropData>> ParseRewardData(std::optional<std::string_view> rewards)
{
    return ParseRewards(rewards);
}

} // namespace RewardTools
