#include "foundation/tools/RewardTools.h"

#include "foundation/tools/StringTools.h"
#include "foundation/tools/TextConvert.h"

#include <string>

namespace RewardTools {

namespace {

std::string RewardError(std::string_view what, std::string_view entry)
{
    constexpr std::size_t kShown = 64;
    std::string message = "reward text: ";
    message += what;
    message += " in entry \"";
    message += entry.substr(0, kShown);
    if (entry.size() > kShown) {
        message += "...";
    }
    message += "\"";
    return message;
}

std::int32_t ReadNumber(std::string_view piece, std::string_view entry, std::string_view what)
{
    const auto value = TextConvert::ParseInteger<std::int32_t>(piece);
    if (!value) {
        throw FlatTextError(RewardError(what, entry));
    }
    return *value;
}

} // namespace

std::optional<std::vector<PropData>> ParseRewards(std::optional<std::string_view> rewarStr)
{
    if (!rewarStr) {
        return std::nullopt;
    }
    std::vector<PropData> rewards;
    for (const std::string_view entry : StringTools::detail::SplitKeepEmpty(*rewarStr, ';')) {
        if (entry.empty()) {
            continue;
        }
        const auto pieces = StringTools::detail::SplitKeepEmpty(entry, ',');
        if (pieces.size() < 2) {
            throw FlatTextError(RewardError("entry without \",\"", entry));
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
